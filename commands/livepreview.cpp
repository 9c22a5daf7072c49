#include "commands/livepreview.h"

#include "commands/imagemath.h"
#include "commands/pixelblend.h"
#include "platform/text.h"

#include <utility>

namespace commands {

namespace {

using Preview = PaintingWindow::ImageCommandPreview;

// Pixels only read: the const access never copies pixels shared with the history.
const QImage& pixelsOf(const platform::PicturePtr& picture) {
    return std::as_const(*picture).image();
}

QRect pictureRect(const PaintingWindow& window) {
    return QRect(0, 0, window.p->width(), window.p->height());
}

QRect selectionRect(const PaintingWindow& window) {
    return QRect(window.selectionLeft, window.selectionTop, window.selectionWidth, window.selectionHeight);
}

// Puts a copy of a floating selection picture in its place, for the preview to write into.
bool takeWorkingSelection(PaintingWindow& window, Preview& preview) {
    preview.floating = selectionFloats(window);
    if (!preview.floating)
        return true;
    preview.shownSelection = window.selectionPicture;
    preview.workingSelection = window.selectionPicture->clone();
    if (!preview.workingSelection)
        return false;
    window.selectionPicture = preview.workingSelection;
    return true;
}

// The floating picture shows what p now holds under it, where `written` (picture coordinates) lies.
void floatFollowsPicture(PaintingWindow& window, const Preview& preview, QRect written) {
    if (!preview.workingSelection)
        return;
    const QRect rect(window.selectionLeft, window.selectionTop, preview.workingSelection->width(),
                     preview.workingSelection->height());
    const QRect part = written & rect & pictureRect(window);
    copyArea(pixelsOf(window.p), part, preview.workingSelection->image(), part.topLeft() - rect.topLeft());
}

// Before a step writes the whole of p: p gets pixels of its own without copying the ones about to be
// overwritten (they may still be shared with what was shown or with the history).
void aboutToWriteWholePicture(PaintingWindow& window) {
    window.p->imageToOverwrite();
}

void redraw(PaintingWindow& window) {
    window.updateCanvas();
    window.updateMarqueeOnCanvas();
}

} // namespace

bool selectionFloats(const PaintingWindow& window) {
    return window.selectionExists && window.selectionPicture &&
           (platform::textEquals(window.selectedTool, "MoveFloatTool") ||
            window.moveFloatToolWasUsedWithMostRecentSelection);
}

bool beginBrightnessPreview(PaintingWindow& window) {
    if (window.imageCommandPreview)
        return true;
    if (!window.p)
        return false;
    auto preview = std::make_shared<Preview>();
    preview->kind = Preview::Kind::Brightness;
    if (selectionFloats(window)) {
        preview->area = QRect(0, 0, window.selectionPicture->width(), window.selectionPicture->height());
    } else {
        preview->area =
            window.selectionExists ? selectionRect(window) & pictureRect(window) : pictureRect(window);
        if (preview->area == pictureRect(window)) {
            preview->shownPixels = pixelsOf(window.p); // shared until the first step writes p
        } else {
            preview->shownPixels = pixelsOf(window.p).copy(preview->area);
            if (!preview->area.isEmpty() && preview->shownPixels.isNull())
                return false;
        }
    }
    if (!takeWorkingSelection(window, *preview))
        return false;
    window.imageCommandPreview = std::move(preview);
    return true;
}

bool beginFadePreview(PaintingWindow& window) {
    if (window.imageCommandPreview)
        return true;
    const int shown = window.currentUndoState;
    if (!window.p || shown < 2 || size_t(shown) >= window.history.size() || !window.history[size_t(shown)] ||
        !window.history[size_t(shown - 1)])
        return false;
    auto preview = std::make_shared<Preview>();
    preview->kind = Preview::Kind::Fade;
    preview->newer = window.history[size_t(shown)]->statePicture;
    preview->older = window.history[size_t(shown - 1)]->statePicture;
    const QRect whole = pictureRect(window);
    if (!preview->newer || !preview->older || pixelsOf(preview->newer).size() != whole.size() ||
        pixelsOf(preview->older).size() != whole.size() || !preview->newer->storageIntact() ||
        !preview->older->storageIntact())
        return false;
    preview->area = whole;
    preview->shownPixels = pixelsOf(window.p); // shared until the first step writes p
    preview->changed = differingArea(pixelsOf(preview->older), pixelsOf(preview->newer));
    if (!takeWorkingSelection(window, *preview))
        return false;
    window.imageCommandPreview = std::move(preview);
    return true;
}

void previewBrightness(PaintingWindow& window, int sliderValue) {
    if (!beginBrightnessPreview(window))
        return;
    Preview& preview = *window.imageCommandPreview;
    if (preview.kind != Preview::Kind::Brightness)
        return;
    const BrightnessBlend blend = brightnessBlend(sliderValue);
    if (preview.floating) {
        blendTowardGrey(pixelsOf(preview.shownSelection), preview.area, preview.workingSelection->image(),
                        {0, 0}, blend.level, blend.towardWhite);
    } else {
        HistoryChanges::Area written(*window.historyChanges, preview.area);
        if (preview.area == pictureRect(window))
            aboutToWriteWholePicture(window);
        blendTowardGrey(preview.shownPixels, preview.shownPixels.rect(), window.p->image(),
                        preview.area.topLeft(), blend.level, blend.towardWhite);
        preview.documentWritten = true;
    }
    redraw(window);
}

void previewFade(PaintingWindow& window, int opacity) {
    if (!beginFadePreview(window))
        return;
    Preview& preview = *window.imageCommandPreview;
    if (preview.kind != Preview::Kind::Fade)
        return;
    // The first step makes the whole picture the blend; later ones change only where the two
    // states differ, since elsewhere the blend is the same at every opacity.
    const QRect area = preview.wholePictureBlended ? preview.changed : preview.area;
    {
        HistoryChanges::Area written(*window.historyChanges, area);
        if (!preview.wholePictureBlended)
            aboutToWriteWholePicture(window);
        blendPictures(pixelsOf(preview.older), pixelsOf(preview.newer), window.p->image(), area,
                      fadeLevel(opacity));
    }
    preview.wholePictureBlended = true;
    preview.documentWritten = true;
    floatFollowsPicture(window, preview, area);
    redraw(window);
}

void cancelPreview(PaintingWindow& window) {
    const auto preview = std::move(window.imageCommandPreview);
    if (!preview)
        return;
    if (preview->documentWritten && window.p) {
        HistoryChanges::Area written(*window.historyChanges, preview->area);
        if (preview->shownPixels.size() == pixelsOf(window.p).size())
            window.p->imageToOverwrite() = preview->shownPixels; // the very pixels shown, shared again
        else
            copyArea(preview->shownPixels, preview->shownPixels.rect(), window.p->image(),
                     preview->area.topLeft());
    }
    if (preview->workingSelection && window.selectionPicture == preview->workingSelection)
        window.selectionPicture = preview->shownSelection;
}

void keepPreview(PaintingWindow& window) {
    const auto preview = std::move(window.imageCommandPreview);
    // A marked selection's picture is the copy of p under it: take it again once, at the end.
    if (preview && preview->documentWritten && !preview->floating && window.selectionExists &&
        window.selectionPicture)
        window.updateSelectionPicture();
}

} // namespace commands
