#pragma once

#include "platform/missingpixels.h"

#include <QByteArrayView>

namespace platform {

// The rows of a JPEG file's picture that its data does not reach (a file cut off part way, whose
// remaining blocks the JPEG library decodes as flat grey): everything from the band of blocks in
// which the data ran out. Nothing for a complete file, for one cut off after its first scan (a
// progressive file then still shows every row, only coarser), or for data that is no JPEG.
MissingPixels jpegRowsMissing(QByteArrayView data);

} // namespace platform
