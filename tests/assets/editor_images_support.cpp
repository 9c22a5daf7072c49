/*
 * Gives the asset tests the folder paths under TESSIVAR_RESOURCES_DIR, a cache of editor pictures
 * decoded by codecs::readPict, and the table of expected names with their layout sizes.
 * editorImage and expectedImages each keep their data in a function-local static filled on first
 * use. Tests may therefore call them in any order, and every later call returns the same objects.
 */
#include "editor_images_support.h"

#include "codecs/pict.h"

#include <QDir>
#include <QFile>

#include <map>

namespace assets_test {

QString editorImagesFolder() {
    return QDir(TESSIVAR_RESOURCES_DIR).filePath("Editor Images");
}
QString cursorsFolder() {
    return QDir(TESSIVAR_RESOURCES_DIR).filePath("Cursors");
}

const QImage& editorImage(const QString& fileName) {
    // std::map never moves its nodes on insertion, so references handed out earlier stay valid
    // while more names are added.
    static std::map<QString, QImage> decoded;
    auto found = decoded.find(fileName);
    if (found == decoded.end()) {
        QFile file(QDir(editorImagesFolder()).filePath(fileName));
        QImage image;
        // When the file cannot be opened, image stays null and that null result is cached as well,
        // so later calls for the name don't try again.
        if (file.open(QIODevice::ReadOnly))
            image = codecs::readPict(file.readAll());
        // Every cached picture is converted to RGB32 whatever depth the file had, so callers can
        // read scan lines as QRgb values and compare images of one format.
        found = decoded.emplace(fileName, image.convertToFormat(QImage::Format_RGB32)).first;
    }
    return found->second;
}

const std::vector<ExpectedImage>& expectedImages() {
    // Built once by an immediately invoked lambda; the first 34 entries are fixed names and the
    // rest are appended below.
    static const std::vector<ExpectedImage> images = [] {
        std::vector<ExpectedImage> list = {
            {"eyedropperToolSelected.pct", 23, 25},
            {"eyedropperToolUnselected.pct", 23, 25},
            {"handToolSelected.pct", 23, 25},
            {"handToolUnselected.pct", 23, 25},
            {"lineToolSelected.pct", 23, 25},
            {"lineToolUnselected.pct", 23, 25},
            {"marqueeToolSelected.pct", 27, 25},
            {"marqueeToolUnselected.pct", 27, 25},
            {"moveFloatToolSelected.pct", 23, 25},
            {"moveFloatToolUnselected.pct", 23, 25},
            {"PaintBucketToolSelected.pct", 23, 25},
            {"PaintBucketToolUnselected.pct", 23, 25},
            {"PencilToolSelected.pct", 23, 25},
            {"PencilToolUnselected.pct", 23, 25},
            {"RectangleToolSelected.pct", 23, 25},
            {"RectangleToolUnselected.pct", 23, 25},
            {"OvalToolSelected.pct", 23, 25},
            {"OvalToolUnselected.pct", 23, 25},
            {"ZoomToolSelected.pct", 26, 25},
            {"ZoomToolUnselected.pct", 26, 25},
            {"arrowButtonsUp.pct", 22, 25},
            {"arrowButtonsDisabled.pct", 22, 25},
            {"arrowButtonsTopPressed.pct", 22, 25},
            {"arrowButtonsBottomPressed.pct", 22, 25},
            {"arrowButtonsTopPressedBottomDisabled.pct", 22, 25},
            {"arrowButtonsBottomPressedTopDisabled.pct", 22, 25},
            {"arrowButtonsUpDisabled.pct", 22, 25},
            {"ArrowButtonsDownDisabled.pct", 22, 25},
            {"numericControlUp.pct", 27, 25},
            {"numericControlDown.pct", 27, 25},
            {"numericControlDisabled.pct", 27, 25},
            {"lockBracket.pct", 22, 32},
            {"AppIcon64.pct", 64, 64},
            {"AppMask64.pct", 64, 64},
        };
        // The palette's height is ours to choose; its width is the palette canvas's.
        list.push_back({"colorPalette.pct", 56, -1});
        // Nine anchor positions, each with an enabled and a disabled picture: 18 names, all 70 by
        // 70.
        for (int n = 1; n <= 9; ++n) {
            list.push_back({QString("CropAnchor%1.pct").arg(n), 70, 70});
            list.push_back({QString("CropAnchorDisabled%1.pct").arg(n), 70, 70});
        }
        for (int n = 1; n <= 8; ++n)
            list.push_back({QString("MarchingAnts%1.pct").arg(n), 64, 64});
        // 34 fixed names, the palette, 18 anchors and 8 ant frames make 61, the count the folder
        // test asserts.
        return list;
    }();
    return images;
}

} // namespace assets_test
