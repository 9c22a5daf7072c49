#pragma once

#include <QImage>

class QImageReader;

namespace platform {

// Reads the picture of reader so that pixels the file never reaches (a file cut off part way,
// which some of Qt's readers take without complaint) come out white rather than as whatever the
// memory held before. Where the size and format are known beforehand the reader fills a buffer in
// huge pages in place (see newImageBuffer). False when the reader fails.
bool readImageLeavingGapsWhite(QImageReader& reader, QImage* image);

} // namespace platform
