#pragma once

#include "platform/missingpixels.h"

#include <QByteArrayView>

namespace platform {

// The pixels of a BMP file that its data does not reach (a file cut off part way, which Qt's reader
// takes without complaint, leaving them as it found them, clearing them to palette index 0, or
// painting the last run of a run-length file in a colour it never read): whole rows of an
// uncompressed file, everything after the last whole code of a run-length one. Nothing for a
// complete file, another compression, or data that is no BMP.
MissingPixels bmpRowsMissing(QByteArrayView data);

} // namespace platform
