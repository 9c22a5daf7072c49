#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"
#include "drawing/tool_glyphs.h"

namespace assets {

namespace {

constexpr int kButtonHeight = 25;

struct ToolButton {
    Tool tool;
    int width;
    const char* chosenFile;
    const char* unchosenFile;
};

// The file names keep the letter case the editor opens them by.
constexpr ToolButton kButtons[] = {
    {Tool::Marquee, 27, "marqueeToolSelected.pct", "marqueeToolUnselected.pct"},
    {Tool::MoveFloat, 23, "moveFloatToolSelected.pct", "moveFloatToolUnselected.pct"},
    {Tool::Pencil, 23, "PencilToolSelected.pct", "PencilToolUnselected.pct"},
    {Tool::PaintBucket, 23, "PaintBucketToolSelected.pct", "PaintBucketToolUnselected.pct"},
    {Tool::Line, 23, "lineToolSelected.pct", "lineToolUnselected.pct"},
    {Tool::Rectangle, 23, "RectangleToolSelected.pct", "RectangleToolUnselected.pct"},
    {Tool::Oval, 23, "OvalToolSelected.pct", "OvalToolUnselected.pct"},
    {Tool::Eyedropper, 23, "eyedropperToolSelected.pct", "eyedropperToolUnselected.pct"},
    {Tool::Hand, 23, "handToolSelected.pct", "handToolUnselected.pct"},
    {Tool::Zoom, 26, "ZoomToolSelected.pct", "ZoomToolUnselected.pct"},
};

QPoint glyphCentre(int width) {
    return {(width - 1) / 2, kButtonHeight / 2};
}

// Unchosen: flat on the tool strip's grey, so the row of buttons reads as one quiet bar.
QImage unchosenButton(const ToolButton& button) {
    QImage image = filledImage(button.width, kButtonHeight, kWindowGrey);
    paintToolGlyph(image, button.tool, glyphCentre(button.width));
    return image;
}

// Chosen: a darker well with a shadow along the top and left, the symbol pushed one pixel in.
QImage chosenButton(const ToolButton& button) {
    QImage image = filledImage(button.width, kButtonHeight, QColor(198, 200, 206));
    const QRect outer(0, 0, button.width, kButtonHeight);
    drawBevel(image, outer, QColor(118, 120, 128), QColor(252, 252, 252));
    drawBevel(image, outer.adjusted(1, 1, -1, -1), QColor(164, 166, 174), QColor(214, 216, 222));
    paintToolGlyph(image, button.tool, glyphCentre(button.width) + QPoint(1, 1));
    return image;
}

} // namespace

NamedImages toolButtonImages() {
    NamedImages images;
    for (const ToolButton& button : kButtons) {
        images.push_back({button.chosenFile, chosenButton(button)});
        images.push_back({button.unchosenFile, unchosenButton(button)});
    }
    return images;
}

} // namespace assets
