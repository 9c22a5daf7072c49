#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"

namespace assets {

namespace {

// The bracket's canvas sits 22 x 32 beside the Image Size dialog's "Pixels" labels, its top row level
// with the middle of the width field and its row 30 with the middle of the height field.
constexpr int kWidth = 22;
constexpr int kHeight = 32;
constexpr int kTopArm = 0;
constexpr int kBottomArm = 30;
constexpr int kSpine = 7;

} // namespace

NamedImages lockBracketImages() {
    QImage image = filledImage(kWidth, kHeight, kWindowGrey);
    const QColor line(84, 86, 94);
    fillPixels(image, QRect(0, kTopArm, kSpine + 1, 1), line);
    fillPixels(image, QRect(0, kBottomArm, kSpine + 1, 1), line);
    fillPixels(image, QRect(kSpine, kTopArm, 1, kBottomArm - kTopArm + 1), line);
    fillPixels(image, QRect(kSpine + 1, (kTopArm + kBottomArm) / 2, 3, 1), line);
    paintCharMap(image, {11, 8},
                 {
                     "  KKKKKK  ",
                     " KmmmmmmK ",
                     " Km    mK ",
                     " Km    mK ",
                     " Km    mK ",
                     "KKKKKKKKKK",
                     "KhhhhhhhhK",
                     "KbbbKKbbbK",
                     "KbbbKKbbbK",
                     "KbbbbKbbbK",
                     "KdddbKdddK",
                     "KddddddddK",
                     "KKKKKKKKKK",
                 },
                 {{'K', QColor(70, 56, 24)},
                  {'m', QColor(168, 170, 178)},
                  {'h', QColor(250, 222, 130)},
                  {'b', QColor(226, 178, 58)},
                  {'d', QColor(186, 136, 32)}});
    return {{"lockBracket.pct", image}};
}

} // namespace assets
