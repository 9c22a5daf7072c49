#pragma once

#include <QImage>

class QIODevice;

namespace platform::tiff {

// Writes the image into device, from its current position on, as a little-endian TIFF file laid
// out as Qt's TIFF writer lays out an opaque picture: uncompressed 8-bit RGB in strips of about
// 4 MB, top row first, with the image's resolution (per centimetre when it is a whole number of
// dots per centimetre, else per inch). The device must allow seeking. True only when every byte
// and every seek was accepted; a null image, a picture too large for the format or a device that
// refused anything gives false, and what was written is then to be thrown away.
bool write(const QImage& image, QIODevice& device);

} // namespace platform::tiff
