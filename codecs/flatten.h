#pragma once

#include <QImage>

#include <cstddef>

namespace codecs {

// An image whose pixels are laid out as QImage::Format_ARGB32 (colour not premultiplied), in place:
// every pixel composited over white, alpha made opaque, the format set to QImage::Format_RGB32.
void flattenOverWhite(QImage& image);

// Pixels that carry their alpha in the top byte (colour straight, or premultiplied), in place: made
// opaque by compositing over white, or left as they are when every alpha is zero, as writers that
// leave the alpha bits unused store them. The format stays as it is.
void flattenUsedAlphaOverWhite(QImage& image, bool premultiplied);

// Pixels as libtiff's RGBA raster packs them (red in the low byte, alpha in the high one, colour
// premultiplied), in place: composited over white into QImage::Format_RGB32 pixels.
void premultipliedAbgrOverWhite(quint32* pixels, size_t count);

} // namespace codecs
