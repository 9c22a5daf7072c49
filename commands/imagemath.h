#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

// The arithmetic of the image commands and their dialogs, free of windows and pictures.
namespace commands {

// --- Size fields -----------------------------------------------------------------------------
inline constexpr int kMinimumSize = 1;
inline constexpr int kMaximumSize = 2047;
// Shown when a size field holds a number outside kMinimumSize..kMaximumSize.
QString sizeOutOfRangeMessage();
// Whether both typed sizes lie within the bounds (fractions between them are accepted).
bool sizesAccepted(double width, double height);
// A typed size brought into the bounds.
double clampSize(double value);

// --- Proportions (Image Size) ------------------------------------------------------------------
// The height that keeps the proportions of a currentWidth x currentHeight picture at this width:
// multiplied first, then divided, in doubles.
double proportionalHeight(double width, int currentWidth, int currentHeight);
double proportionalWidth(double height, int currentWidth, int currentHeight);
// Whether a typed pair is more than one pixel (of height) out of proportion.
bool outOfProportion(double width, double height, int currentWidth, int currentHeight);
// The text written into the other field: the floor of the proportional size, at least 1.
QString proportionalFieldText(double proportionalSize);

// --- Canvas Size anchors -----------------------------------------------------------------------
// Anchors number the cells of a 3 x 3 grid in reading order: 1 top left ... 9 bottom right.
inline constexpr int kCentreAnchor = 5;
// Where the old picture's top-left corner lands on the new canvas for that anchor (negative when
// the canvas shrinks on that side). An anchor outside 1..9 counts as the centre.
QPoint anchorOffset(int anchor, int oldWidth, int oldHeight, int newWidth, int newHeight);
// The anchor cell under a point of the 70 x 70 anchor grid, or 0 when the point is outside it.
int anchorAt(int x, int y, int gridWidth = 70, int gridHeight = 70);

// --- Blend levels --------------------------------------------------------------------------------
// Brightness slider 0..100: 50 leaves the picture alone, below blends toward black, from 50 on toward
// white. The level is the weight (0..255) of black or white in the blend.
struct BrightnessBlend {
    int level = 0;
    bool towardWhite = true;
};
BrightnessBlend brightnessBlend(int sliderValue);
// Fade opacity 0..100 (clamped) as the weight 0..255 of the newer picture in the blend.
int fadeLevel(int opacity);
// One channel blended: (a * (255 - level) + b * level) / 255, rounded.
constexpr int blendChannel(int a, int b, int level) {
    const int v = a * (255 - level) + b * level + 128;
    return (v + (v >> 8)) >> 8;
}

// --- Rotation ------------------------------------------------------------------------------------
// The size of the picture that turning a width x height picture by the angle (degrees) gives: exact
// turns for multiples of 90 degrees, else the bounding box of the turned picture. 64-bit so that
// callers can test it against the picture size cap before anything is allocated. A non-finite angle
// gives the size of no turn.
struct RotatedSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
RotatedSize rotatedSize(int width, int height, double degrees);

} // namespace commands
