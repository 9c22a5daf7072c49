#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace assets_test {

// The folder the build draws the editor pictures into.
QString editorImagesFolder();
QString cursorsFolder();

// A picture of the editor images decoded with our PICT reader (a null image when it cannot be read).
// Decoded once per test program.
const QImage& editorImage(const QString& fileName);

struct ExpectedImage {
    QString fileName;
    int width;
    int height;
};

// All 61 pictures by their exact names, with the sizes the windows lay them out at (height -1: ours
// to choose).
const std::vector<ExpectedImage>& expectedImages();

} // namespace assets_test
