/*
 * Loads the editor's interface pictures from the "Editor Images" folder inside the resources
 * folder into the TessivarImages globals, and builds the marching-ants strips from their frames. A
 * Loader wraps that folder and records the first file that fails. After a failure every further
 * load returns null, so one bad file leaves the remaining pictures empty and loadEditorImages
 * reports just that name. The palette and the application icon are redrawn into fresh 32-bit
 * pictures, and reset drops every picture again.
 */
#include "session/tessivarimages.h"

#include "platform/folderitem.h"
#include "platform/graphics.h"
#include "session/tessivarmodule.h"

#include <QString>

namespace TessivarImages {

namespace {

// Length in pixels of each generated strip; horizontal strips are this wide and one pixel high,
// vertical strips the reverse.
constexpr int kStripLength = 4095;
// Distance between copies of a frame along a strip. With copies placed at 1, 65, 129 and so on up
// to 4033, each strip holds 64 copies.
constexpr int kTileStep = 64;

// Loads pictures from the editor images folder, remembering the first that could not be read.
class Loader {
public:
    explicit Loader(platform::FolderItem folder) : folder_(std::move(folder)) {}

    // Once a name has failed, load returns null without touching the folder, so missing_ always
    // keeps the first failure and never a later one.
    PicturePtr load(const QString& name) {
        if (!missing_.isEmpty())
            return nullptr;
        PicturePtr picture = folder_.child(name).openAsPicture();
        if (!picture)
            missing_ = name;
        return picture;
    }
    const QString& missing() const { return missing_; }

private:
    platform::FolderItem folder_;
    QString missing_;
};

// A 32-bit copy the program can paint into and save, whatever depth the file had.
PicturePtr copyAt32Bits(const PicturePtr& source, int width, int height) {
    // Drawing the source at the origin converts it to the new depth. A null source gives a blank
    // picture of the requested size, and a failed create returns null.
    PicturePtr copy = platform::Picture::create(width, height, 32);
    if (copy && source)
        copy->graphics().drawPicture(*source, 0, 0);
    return copy;
}

} // namespace

bool loadEditorImages(QString* missing) {
    const platform::FolderItem resources = TessivarModule::getResourcesFolder();
    // When there are no resources the Loader gets a null folder; the early return below means that
    // loader is never used.
    Loader loader(resources.isNull() ? platform::FolderItem() : resources.child("Editor Images"));
    if (resources.isNull()) {
        if (missing)
            *missing = "the Resources folder";
        return false;
    }

    ArrowButtonsTopPressed = loader.load("arrowButtonsTopPressed.pct");
    ArrowButtonsBottomPressed = loader.load("arrowButtonsBottomPressed.pct");
    arrowButtonsTopPressedBottomDisabled = loader.load("arrowButtonsTopPressedBottomDisabled.pct");
    arrowButtonsBottomPressedTopDisabled = loader.load("arrowButtonsBottomPressedTopDisabled.pct");
    ArrowButtonsUpDisabled = loader.load("arrowButtonsUpDisabled.pct");
    ArrowButtonsDownDisabled = loader.load("ArrowButtonsDownDisabled.pct");
    numericControlUp = loader.load("numericControlUp.pct");
    numericControlDown = loader.load("numericControlDown.pct");
    numericControlDisabled = loader.load("numericControlDisabled.pct");
    arrowButtonsUp = loader.load("arrowButtonsUp.pct");
    arrowButtonsDisabled = loader.load("arrowButtonsDisabled.pct");

    // The palette is copied at its own size, so later painting into colorPalette works on 32-bit
    // pixels whatever depth the file had.
    if (const PicturePtr palette = loader.load("colorPalette.pct"))
        colorPalette = copyAt32Bits(palette, palette->width(), palette->height());

    // Only indices 1 to 9 are filled; element 0 of both arrays stays null.
    for (int n = 1; n <= 9; ++n)
        cropAnchorPictures[n] = loader.load(QString("CropAnchor%1.pct").arg(n));
    for (int n = 1; n <= 9; ++n)
        cropAnchorPicturesDisabled[n] = loader.load(QString("CropAnchorDisabled%1.pct").arg(n));

    eyedropperToolSelected = loader.load("eyedropperToolSelected.pct");
    eyedropperToolUnselected = loader.load("eyedropperToolUnselected.pct");
    handToolSelected = loader.load("handToolSelected.pct");
    handToolUnselected = loader.load("handToolUnselected.pct");
    lineToolSelected = loader.load("lineToolSelected.pct");
    lineToolUnselected = loader.load("lineToolUnselected.pct");

    for (int n = 1; n <= 8; ++n)
        marchingAnts[n] = loader.load(QString("MarchingAnts%1.pct").arg(n));
    // Reached only when every load so far has succeeded, so frames 1 to 8 are all present when the
    // strips are built.
    if (loader.missing().isEmpty())
        generateMarchingAntsPictures();

    marqueeToolSelected = loader.load("marqueeToolSelected.pct");
    marqueeToolUnselected = loader.load("marqueeToolUnselected.pct");
    MoveFloatToolSelected = loader.load("moveFloatToolSelected.pct");
    MoveFloatToolUnselected = loader.load("moveFloatToolUnselected.pct");
    PaintBucketToolSelected = loader.load("PaintBucketToolSelected.pct");
    PaintBucketToolUnselected = loader.load("PaintBucketToolUnselected.pct");
    PencilToolSelected = loader.load("PencilToolSelected.pct");
    PencilToolUnselected = loader.load("PencilToolUnselected.pct");
    RectangleToolSelected = loader.load("RectangleToolSelected.pct");
    RectangleToolUnselected = loader.load("RectangleToolUnselected.pct");
    OvalToolSelected = loader.load("OvalToolSelected.pct");
    OvalToolUnselected = loader.load("OvalToolUnselected.pct");
    zoomToolSelected = loader.load("ZoomToolSelected.pct");
    zoomToolUnselected = loader.load("ZoomToolUnselected.pct");
    lockBracket = loader.load("lockBracket.pct");

    // Both pictures must load. The mask picture is then drawn into what mask(true) returns for the
    // 64 by 64 copy.
    const PicturePtr icon = loader.load("AppIcon64.pct");
    const PicturePtr iconMask = loader.load("AppMask64.pct");
    if (icon && iconMask) {
        appIcon64 = copyAt32Bits(icon, 64, 64);
        if (appIcon64)
            appIcon64->mask(true)->graphics().drawPicture(*iconMask, 0, 0);
    }

    // Empty when every file loaded, otherwise the first file that failed.
    if (missing)
        *missing = loader.missing();
    return loader.missing().isEmpty();
}

// For each of the 8 frames, a fresh 1-bit horizontal strip and vertical strip are created first,
// even when the frame is missing. After a call, both strip arrays therefore hold pictures at 1 to
// 8, and a missing frame leaves its strips blank.
void generateMarchingAntsPictures() {
    for (int f = 1; f <= 8; ++f) {
        marchingAntsPicturesHorizontal[f] = platform::Picture::create(kStripLength, 1, 1);
        marchingAntsPicturesVertical[f] = platform::Picture::create(1, kStripLength, 1);
        const PicturePtr& frame = marchingAnts[f];
        if (!frame)
            continue;
        // t runs 1, 65, 129 … 4033, which is 64 placements; the horizontal strip gets the frame at
        // x = t and the vertical strip at y = t.
        for (int t = 1; t <= kStripLength; t += kTileStep) {
            marchingAntsPicturesHorizontal[f]->graphics().drawPicture(*frame, t, 0);
            marchingAntsPicturesVertical[f]->graphics().drawPicture(*frame, 0, t);
        }
    }
}

// Drops each single picture, then empties the whole arrays, element 0 included.
void reset() {
    for (PicturePtr* picture : {&eyedropperToolSelected,
                                &eyedropperToolUnselected,
                                &handToolSelected,
                                &handToolUnselected,
                                &lineToolSelected,
                                &lineToolUnselected,
                                &marqueeToolSelected,
                                &marqueeToolUnselected,
                                &MoveFloatToolSelected,
                                &MoveFloatToolUnselected,
                                &PaintBucketToolSelected,
                                &PaintBucketToolUnselected,
                                &PencilToolSelected,
                                &PencilToolUnselected,
                                &RectangleToolSelected,
                                &RectangleToolUnselected,
                                &OvalToolSelected,
                                &OvalToolUnselected,
                                &zoomToolSelected,
                                &zoomToolUnselected,
                                &arrowButtonsUp,
                                &arrowButtonsDisabled,
                                &ArrowButtonsTopPressed,
                                &ArrowButtonsBottomPressed,
                                &arrowButtonsTopPressedBottomDisabled,
                                &arrowButtonsBottomPressedTopDisabled,
                                &ArrowButtonsUpDisabled,
                                &ArrowButtonsDownDisabled,
                                &numericControlUp,
                                &numericControlDown,
                                &numericControlDisabled,
                                &colorPalette,
                                &lockBracket,
                                &appIcon64})
        picture->reset();
    cropAnchorPictures.fill(nullptr);
    cropAnchorPicturesDisabled.fill(nullptr);
    marchingAnts.fill(nullptr);
    marchingAntsPicturesHorizontal.fill(nullptr);
    marchingAntsPicturesVertical.fill(nullptr);
}

} // namespace TessivarImages
