#pragma once

#include "platform/missingpixels.h"

#include <QByteArrayView>

namespace platform {

// The rows of an uncompressed BMP file that its data does not reach in full (a file cut off part
// way, which Qt's reader takes without complaint, leaving those rows as it found them). Nothing
// for a complete file, a compressed one, or data that is no BMP.
MissingPixels bmpRowsMissing(QByteArrayView data);

} // namespace platform
