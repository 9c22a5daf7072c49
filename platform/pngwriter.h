#pragma once

#include <QByteArray>
#include <QImage>

namespace platform::png {

// The image as a PNG file: 8-bit RGB, each row filtered with the filter that leaves the smallest
// sum of magnitudes (as libpng chooses), one zlib stream deflated in pieces on all cores (each
// piece primed with the 32 KB before it and ended on a flush, the way parallel gzip tools do), so
// the file is as small as a serial write's and any PNG reader takes it. For gamma > 0 (and finite)
// a gAMA chunk holds 1 / gamma. An empty array for a null image or when memory runs out.
QByteArray encode(const QImage& image, double gamma);

} // namespace platform::png
