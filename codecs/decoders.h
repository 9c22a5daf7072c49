#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace codecs {

// Our own readers of the formats Qt cannot read. Each returns an opaque QImage::Format_RGB32
// image, or a null image with *error set; every length and offset is checked against the data,
// and nothing larger than the picture size cap is allocated.
QImage readPhotoshop(QByteArrayView data, QString* error = nullptr);
QImage readTarga(QByteArrayView data, QString* error = nullptr);
QImage readQuickTimeImage(QByteArrayView data, QString* error = nullptr);

} // namespace codecs
