#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"

#include <vector>

namespace assets {

namespace {

// The editor maps a point to cell column (x - 7) / 14 and row (y - 57) / 14: cells are 13 x 13
// insides at x 8 + 14c, y 58 + 14r between one-pixel grid lines at x = 7 + 14c and y = 57 + 14r.
constexpr int kWidth = 56;
constexpr int kColumns = 3;
constexpr int kRows = 28;
constexpr int kGridLeft = 7;
constexpr int kGridTop = 57;
constexpr int kPitch = 14;
// The last grid line is the bottom row of the picture, so every row a press can reach (up to the
// height less two) is a whole cell.
constexpr int kHeight = kGridTop + kRows * kPitch + 1;

const QColor kGridLine(112, 112, 116);
const QColor kFrame(60, 60, 64);

// Nine greys from black to white, then 24 hues round the colour wheel, each as a deep shade, the
// pure colour and a light tint, then a row of white cells for the user's own colours.
std::vector<QColor> cellColours() {
    std::vector<QColor> colours;
    for (int i = 0; i < 9; ++i)
        colours.push_back(
            QColor::fromRgb(std::min(255, i * 32), std::min(255, i * 32), std::min(255, i * 32)));
    for (int hue = 0; hue < 24; ++hue) {
        const int degrees = hue * 15;
        colours.push_back(QColor::fromHsv(degrees, 255, 140));
        colours.push_back(QColor::fromHsv(degrees, 255, 255));
        colours.push_back(QColor::fromHsv(degrees, 110, 255));
    }
    while (int(colours.size()) < kColumns * kRows)
        colours.push_back(Qt::white);
    return colours;
}

void paintGrid(QImage& image) {
    const int right = kGridLeft + kColumns * kPitch;
    const int bottom = kGridTop + kRows * kPitch;
    for (int c = 0; c <= kColumns; ++c)
        fillPixels(image, QRect(kGridLeft + c * kPitch, kGridTop, 1, bottom - kGridTop + 1), kGridLine);
    for (int r = 0; r <= kRows; ++r)
        fillPixels(image, QRect(kGridLeft, kGridTop + r * kPitch, right - kGridLeft + 1, 1), kGridLine);
    const std::vector<QColor> colours = cellColours();
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const QRect inside(kGridLeft + 1 + c * kPitch, kGridTop + 1 + r * kPitch, kPitch - 1, kPitch - 1);
            fillPixels(image, inside, colours[r * kColumns + c]);
        }
    }
}

// The editor fills the foreground swatch (10, 8, 24 x 24) and the visible L of the background swatch
// (36, 20, 11 x 25 and 22, 34, 20 x 11); the picture frames both, and the column and row
// between the two frames stay white.
void paintSwatchFrames(QImage& image) {
    fillPixels(image, QRect(21, 19, 27, 27), kFrame);
    fillPixels(image, QRect(22, 20, 25, 25), Qt::white);
    fillPixels(image, QRect(9, 7, 26, 26), kFrame);
    fillPixels(image, QRect(10, 8, 24, 24), Qt::black);
    fillPixels(image, QRect(36, 20, 11, 25), Qt::white);
    fillPixels(image, QRect(22, 34, 20, 11), Qt::white);
}

// The black-and-white box (x 7..16, y 38..47): a small black square over a white one.
void paintDefaultColoursBox(QImage& image) {
    paintCharMap(image, {7, 38},
                 {
                     "KKKKKK    ",
                     "KKKKKK    ",
                     "KKKKKK    ",
                     "KKKKKKKKKK",
                     "KKKKKKwwwK",
                     "KKKKKKwwwK",
                     "   KwwwwwK",
                     "   KwwwwwK",
                     "   KwwwwwK",
                     "   KKKKKKK",
                 },
                 {{'K', kFrame}, {'w', Qt::white}});
}

// The swap box (x 39..48, y 5..14): a bent arrow with a head at both ends.
void paintSwapBox(QImage& image) {
    paintCharMap(image, {39, 5},
                 {
                     " K        ",
                     "KK        ",
                     "KKKKKK    ",
                     "KK    K   ",
                     " K     K  ",
                     "       K  ",
                     "       K  ",
                     "     KKKKK",
                     "      KKK ",
                     "       K  ",
                 },
                 {{'K', kFrame}});
}

} // namespace

NamedImages colorPaletteImages() {
    QImage image = filledImage(kWidth, kHeight, kWindowGrey);
    paintSwatchFrames(image);
    paintDefaultColoursBox(image);
    paintSwapBox(image);
    paintGrid(image);
    return {{"colorPalette.pct", image}};
}

} // namespace assets
