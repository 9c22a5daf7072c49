#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace codecs {

// Reads a PICT picture (version 1 or 2; direct 16- and 32-bit pixels, indexed 1/2/4/8-bit pixels,
// packed or not). Returns an opaque QImage::Format_RGB32 image, or a null image with *error set
// when the data is broken, hostile or larger than the picture size cap. Never reads past the data.
QImage readPict(QByteArrayView data, QString* error = nullptr);

// Writes a version 2 PICT file (with its 512-byte header) holding one DirectBitsRect opcode of
// 32-bit pixels packed with PackBits. Returns an empty array for a null image.
QByteArray writePict(const QImage& image);

} // namespace codecs
