#pragma once

#include "platform/missingpixels.h"

#include <QByteArrayView>

namespace platform {

// The pixels of a GIF file's first picture that its compressed data does not reach (a file cut off
// part way, which Qt's reader takes, leaving those pixels black or clear). Nothing for a complete
// file, or data whose layout is not a GIF's.
MissingPixels gifPixelsMissing(QByteArrayView data);

} // namespace platform
