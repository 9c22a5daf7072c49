#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace codecs {

// Our own readers. Each returns an opaque QImage::Format_RGB32
// image, or a null image with *error set; every length and offset is checked against the data,
// and nothing larger than the picture size cap is allocated.
QImage readPhotoshop(QByteArrayView data, QString* error = nullptr);
QImage readTarga(QByteArrayView data, QString* error = nullptr);
QImage readQuickTimeImage(QByteArrayView data, QString* error = nullptr);
bool hasBmpSignature(QByteArrayView data);
QImage readBmp(QByteArrayView data, QString* error = nullptr);

// Readers on the formats' own libraries (libpng, libtiff), preferred to Qt's for the files whose
// signature they know; opaque QImage::Format_RGB32 images, transparency flattened over white.
bool hasPngSignature(QByteArrayView data);
QImage readPng(QByteArrayView data, QString* error = nullptr);
bool hasTiffSignature(QByteArrayView data);
QImage readTiff(QByteArrayView data, QString* error = nullptr);

} // namespace codecs
