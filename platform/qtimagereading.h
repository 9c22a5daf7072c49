#pragma once

#include <QByteArrayView>
#include <QImage>

class QImageReader;

namespace platform {

// Reads the picture of reader, which reads data, so that pixels the file never reaches (a file cut
// off part way, which Qt's BMP, GIF and JPEG readers take without complaint) come out white rather
// than as whatever the memory held before or the reader's own fill. Where the size and format are
// known beforehand the reader fills a buffer in huge pages in place (see newImageBuffer). False when
// the reader fails.
bool readImageLeavingGapsWhite(QImageReader& reader, QByteArrayView data, QImage* image);

} // namespace platform
