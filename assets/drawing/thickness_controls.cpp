/*
 * Builds the thickness control's button pictures: eight arrow pictures, one for each pairing of up
 * and down button states listed below, and three states of the sunken number field. arrows()
 * paints the two buttons into separate rows of one image through paintHalf, which takes its
 * colours from lookOf. thicknessControlImages() pairs each picture with its file name.
 */
#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"

namespace assets {

namespace {

// Each button is 15 wide, starting at x = 3, so columns 0 to 2 and 18 to 21 of the 22-pixel
// picture keep the window grey.
constexpr int kArrowsWidth = 22;
constexpr int kArrowsHeight = 25;
// The editor takes rows 0 to 11 as the up arrow and rows 12 to 24 as the down arrow.
constexpr int kFirstDownRow = 12;
constexpr int kNumberWidth = 27;
constexpr int kNumberHeight = 25;

enum class Half { Ready, Pressed, Disabled };

struct HalfLook {
    QColor face;
    QColor light;
    QColor shade;
    QColor arrow;
};

// Pressed gives a light edge darker than its shade edge, the reverse of Ready, so the same bevel
// call makes it look sunk in. Ready breaks out to the shared return after the switch, so every
// value gets a look.
HalfLook lookOf(Half half) {
    switch (half) {
    case Half::Pressed:
        return {QColor(178, 182, 192), QColor(132, 134, 142), QColor(198, 200, 208), QColor(20, 20, 24)};
    case Half::Disabled:
        return {QColor(242, 242, 242), QColor(250, 250, 250), QColor(232, 232, 232), QColor(188, 188, 188)};
    case Half::Ready:
        break;
    }
    return {QColor(250, 250, 250), Qt::white, QColor(214, 214, 218), QColor(40, 40, 44)};
}

// One arrow button: an outlined face with a bevel and a triangle pointing up or down. Each button
// keeps to its own rows, so the up and down halves of every state combine freely.
void paintHalf(QImage& image, const QRect& button, Half half, bool pointsUp) {
    const HalfLook look = lookOf(half);
    fillPixels(image, button, half == Half::Disabled ? QColor(198, 198, 198) : QColor(128, 130, 136));
    const QRect face = button.adjusted(1, 1, -1, -1);
    fillPixels(image, face, look.face);
    drawBevel(image, face, look.light, look.shade);
    const int centreX = button.left() + button.width() / 2;
    const int middleY = face.top() + face.height() / 2;
    const int push = half == Half::Pressed ? 1 : 0;
    // Four rows of widths 1, 3, 5 and 7 make the triangle. For the top button, QRect(3, 0, 15,
    // 12), the face is (4, 1, 13, 10), so centreX is 10 and middleY is 6. Pointing up, rows 4 to 7
    // widen from x 10 alone to x 7 to 13; pointing down, the same widths run from row 7 up to row
    // 4. Pressed moves the triangle one pixel right and one down.
    for (int i = 0; i < 4; ++i) {
        const int y = pointsUp ? middleY - 2 + i : middleY + 1 - i;
        fillPixels(image, QRect(centreX - i + push, y + push, 2 * i + 1, 1), look.arrow);
    }
}

QImage arrows(Half up, Half down) {
    QImage image = filledImage(kArrowsWidth, kArrowsHeight, kWindowGrey);
    paintHalf(image, QRect(3, 0, 15, kFirstDownRow), up, true);
    paintHalf(image, QRect(3, kFirstDownRow, 15, kFirstDownRow), down, false);
    return image;
}

// A sunken white field for the thickness number.
QImage numberField(const QColor& face, const QColor& shadow, const QColor& light) {
    QImage image = filledImage(kNumberWidth, kNumberHeight, kWindowGrey);
    const QRect field(1, 1, kNumberWidth - 2, kNumberHeight - 2);
    fillPixels(image, field, face);
    drawBevel(image, field, shadow, light);
    // darker(108) divides the brightness by 1.08, so white becomes about 236: a one-pixel inner
    // shadow just under the bevel's top edge.
    fillPixels(image, QRect(field.left() + 1, field.top() + 1, field.width() - 2, 1), face.darker(108));
    return image;
}

} // namespace

NamedImages thicknessControlImages() {
    return {
        {"arrowButtonsUp.pct", arrows(Half::Ready, Half::Ready)},
        {"arrowButtonsDisabled.pct", arrows(Half::Disabled, Half::Disabled)},
        {"arrowButtonsTopPressed.pct", arrows(Half::Pressed, Half::Ready)},
        {"arrowButtonsBottomPressed.pct", arrows(Half::Ready, Half::Pressed)},
        {"arrowButtonsTopPressedBottomDisabled.pct", arrows(Half::Pressed, Half::Disabled)},
        {"arrowButtonsBottomPressedTopDisabled.pct", arrows(Half::Disabled, Half::Pressed)},
        {"arrowButtonsUpDisabled.pct", arrows(Half::Disabled, Half::Ready)},
        {"ArrowButtonsDownDisabled.pct", arrows(Half::Ready, Half::Disabled)},
        {"numericControlUp.pct", numberField(Qt::white, QColor(128, 130, 136), QColor(226, 226, 230))},
        {"numericControlDown.pct",
         numberField(QColor(214, 220, 232), QColor(96, 98, 106), QColor(206, 208, 214))},
        {"numericControlDisabled.pct",
         numberField(QColor(246, 246, 246), QColor(200, 200, 200), QColor(232, 232, 232))},
    };
}

} // namespace assets
