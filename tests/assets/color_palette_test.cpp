#include "editor_images_support.h"

#include <QSet>

#include <gtest/gtest.h>

using assets_test::editorImage;

namespace {

// The palette's cell geometry as the editor maps presses: cell column (x - 7) / 14, row (y - 57) / 14,
// insides 13 x 13 from (8 + 14c, 58 + 14r), grid lines at x = 7 + 14c and y = 57 + 14r, presses on
// y 58 up to the picture's height less two.
constexpr int kLeft = 7;
constexpr int kTop = 57;
constexpr int kPitch = 14;

QRgb pixelAt(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

} // namespace

TEST(ColorPalette, EveryReachableCellIsOneColourBetweenGridLines) {
    const QImage& palette = editorImage("colorPalette.pct");
    ASSERT_FALSE(palette.isNull());
    // The lowest pixel a pick reads: presses go down to the height less two, and one on a grid line
    // reads the row below it.
    int lowestRead = palette.height() - 2;
    if ((lowestRead - kTop) % kPitch == 0)
        ++lowestRead;
    const int rows = (lowestRead - kTop - 1) / kPitch + 1;
    ASSERT_GE(rows, 20);
    // A press on the lowest row still lands on a whole cell, not one cut off by the picture's edge.
    EXPECT_LE(kTop + kPitch * rows, palette.height() - 1);

    const QRgb grid = pixelAt(palette, kLeft, kTop);
    QSet<QRgb> colours;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE("cell " + std::to_string(c) + "," + std::to_string(r));
            const int x0 = kLeft + 1 + kPitch * c;
            const int y0 = kTop + 1 + kPitch * r;
            const QRgb colour = pixelAt(palette, x0, y0);
            for (int y = y0; y < y0 + kPitch - 1; ++y) {
                for (int x = x0; x < x0 + kPitch - 1; ++x)
                    ASSERT_EQ(pixelAt(palette, x, y), colour) << "at " << x << "," << y;
            }
            for (int i = -1; i < kPitch; ++i) {
                ASSERT_EQ(pixelAt(palette, x0 - 1, y0 + i), grid);
                ASSERT_EQ(pixelAt(palette, x0 + kPitch - 1, y0 + i), grid);
                ASSERT_EQ(pixelAt(palette, x0 + i, y0 - 1), grid);
                ASSERT_EQ(pixelAt(palette, x0 + i, y0 + kPitch - 1), grid);
            }
            colours.insert(colour);
        }
    }
    // A full range: black, white and many hues and greys.
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 0)));
    EXPECT_TRUE(colours.contains(qRgb(255, 255, 255)));
    EXPECT_GE(colours.size(), 60);
}
