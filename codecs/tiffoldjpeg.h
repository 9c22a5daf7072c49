#pragma once

#include <QByteArrayView>
#include <QImage>

#include <tiffio.h>

#include <cstdint>

namespace codecs {

// Of an old-style JPEG picture whose directory points at a whole JPEG stream, that stream decoded as
// a JPEG file, as JPEG readers show it: libtiff's own decoding repeats each chroma sample over its
// block where a JPEG decoder blends them. A null image when the directory points at no stream, or
// the stream does not decode to a picture of the given size (one holding only the tables, for one).
QImage readOldJpegStream(TIFF* tiff, QByteArrayView file, uint32_t width, uint32_t height);

} // namespace codecs
