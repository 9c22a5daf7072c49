#pragma once

#include <QByteArrayView>
#include <QImage>

class QImageReader;

namespace platform {

// Reads the picture of reader, which reads data, so that pixels the file never reaches (a file cut
// off part way, which Qt's GIF and JPEG readers take without complaint, or the part of a GIF's
// screen its first picture does not cover) come out white rather than as whatever the memory held
// before or the reader's own fill. A GIF whose first picture holds no pixels is refused. Where the size and format are
// known beforehand the reader fills a buffer in huge pages in place (see newImageBuffer). False when
// the reader fails.
bool readImageLeavingGapsWhite(QImageReader& reader, QByteArrayView data, QImage* image);

} // namespace platform
