/*
 * Implements the image commands' pure arithmetic: bounds and the message for typed sizes,
 * proportional sizes, Canvas Size anchor offsets and grid hit testing, blend weights for
 * brightness and fade, and the size a rotation yields.
 */
#include "commands/imagemath.h"

#include "platform/text.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace commands {

QString sizeOutOfRangeMessage() {
    return QStringLiteral("Sorry, but an integer between %1 and %2 is required. The nearest acceptable "
                          "figure will be inserted.")
        .arg(kMinimumSize)
        .arg(kMaximumSize);
}

bool sizesAccepted(double width, double height) {
    auto accepted = [](double v) { return v >= kMinimumSize && v <= kMaximumSize; };
    return accepted(width) && accepted(height);
}

// NaN comes back as the minimum; otherwise 3000 gives 2047 and 0.5 gives 1.
double clampSize(double value) {
    if (std::isnan(value))
        return kMinimumSize;
    return std::min(double(kMaximumSize), std::max(double(kMinimumSize), value));
}

double proportionalHeight(double width, int currentWidth, int currentHeight) {
    return width * currentHeight / currentWidth;
}

double proportionalWidth(double height, int currentWidth, int currentHeight) {
    return height * currentWidth / currentHeight;
}

// For a 400 x 300 picture and width 200 the proportional height is 150, so 151 still counts as in
// proportion and 152 does not.
bool outOfProportion(double width, double height, int currentWidth, int currentHeight) {
    return std::abs(height - proportionalHeight(width, currentWidth, currentHeight)) > 1.0;
}

// Floored, then formatted: 150.9 gives "150", and 0.4 gives "1".
QString proportionalFieldText(double proportionalSize) {
    return platform::Str(std::floor(std::max(1.0, proportionalSize)));
}

QPoint anchorOffset(int anchor, int oldWidth, int oldHeight, int newWidth, int newHeight) {
    if (anchor < 1 || anchor > 9)
        anchor = kCentreAnchor;
    // Anchor 6 is column 2, row 1. In place, part 0 keeps the edge at 0, 1 centres, and 2 aligns
    // the far edges. Anchor 5 from 100 to 200 wide gives 50; anchor 9 from 100 to 60 gives -40.
    const int column = (anchor - 1) % 3, row = (anchor - 1) / 3;
    auto place = [](int part, int oldSize, int newSize) {
        switch (part) {
        case 0:
            return 0;
        case 1:
            return platform::toInt(newSize / 2.0 - oldSize / 2.0);
        default:
            return platform::toInt(double(newSize) - oldSize);
        }
    };
    return {place(column, oldWidth, newWidth), place(row, oldHeight, newHeight)};
}

int anchorAt(int x, int y, int gridWidth, int gridHeight) {
    if (x < 0 || y < 0 || x > gridWidth || y > gridHeight)
        return 0;
    // Each axis splits at 24 and 46: (30, 50) is column 1, row 2, so anchor 8. Points on the
    // grid's far edge still count as inside.
    auto part = [](int v) { return v < 24 ? 0 : (v <= 46 ? 1 : 2); };
    return part(y) * 3 + part(x) + 1;
}

BrightnessBlend brightnessBlend(int sliderValue) {
    // Slider 50 gives amount 0 and level 0. Slider 0 or 100 gives amount 100 and level 255. The
    // clamp caps values outside 0..100 at 255.
    const int amount = platform::toInt(std::abs(sliderValue - 50) * 2.0);
    return {platform::toInt(double(255 * std::clamp(amount, 0, 100)) / 100.0), sliderValue >= 50};
}

int fadeLevel(int opacity) {
    return platform::toInt(double(255 * std::clamp(opacity, 0, 100)) / 100.0);
}

RotatedSize rotatedSize(int width, int height, double degrees) {
    // Folded into 0..360: -90 becomes 270, which swaps width and height exactly.
    double angle = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
    if (angle < 0)
        angle += 360.0;
    if (angle == 0.0 || angle == 180.0)
        return {width, height};
    if (angle == 90.0 || angle == 270.0)
        return {height, width};
    // Other angles take the bounding box: 100 x 100 at 45 degrees gives 141.42 on each side, so
    // 142.
    const double radians = qDegreesToRadians(angle);
    const double c = std::cos(radians), s = std::sin(radians);
    // The slack keeps rounding noise from adding a pixel, as the rotation itself does.
    const double boxWidth = std::ceil(std::abs(width * c) + std::abs(height * s) - 1e-6);
    const double boxHeight = std::ceil(std::abs(width * s) + std::abs(height * c) - 1e-6);
    return {std::int64_t(boxWidth), std::int64_t(boxHeight)};
}

} // namespace commands
