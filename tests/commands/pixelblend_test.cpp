/*
 * Checks the pixel routines behind Brightness, Fade, flipping and scaling against drawing done
 * with the platform's own graphics, or against the per-channel math from the image math functions,
 * one pixel at a time over noise-filled pictures. Each test compares whole images, or every pixel
 * inside and outside the affected area, so a routine that writes one pixel too far, or leaves one
 * out, fails.
 */
#include "commands/imagemath.h"
#include "commands/pixelblend.h"
#include "commands/scaling.h"
#include "platform/graphics.h"
#include "platform/picturetesting.h"

#include <gtest/gtest.h>

namespace commands {
namespace {

using platform::Picture;
using testing_pictures::fillNoise;

// Forces alpha to opaque so that pixels compare on colour alone, whatever the alpha byte holds.
QRgb at(const QImage& image, int x, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] | 0xff000000u;
}

// The source area (20, 30, 150, 60) is written at (5, 6) in a larger destination. Every pixel
// outside that placed rectangle must stay as it was.
TEST(BlendTowardGrey, BlendsEachChannelOnlyInsideTheArea) {
    const auto source = Picture::create(300, 200);
    fillNoise(*source, 7);
    for (const bool white : {false, true}) {
        // Levels 0 and 255 are the ends: 0 leaves the source colour and 255 gives pure black or
        // white. 5 and 127 test the rounding in between.
        for (const int level : {0, 5, 127, 255}) {
            const auto dest = Picture::create(320, 220);
            fillNoise(*dest, 9);
            const QImage before = dest->image().copy();
            const QRect area(20, 30, 150, 60);
            blendTowardGrey(source->image(), area, dest->image(), {5, 6}, level, white);
            const int k = white ? 255 : 0;
            for (int y = 0; y < 220; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const QRect placed(5, 6, 150, 60);
                    if (!placed.contains(x, y)) {
                        ASSERT_EQ(at(dest->image(), x, y), at(before, x, y)) << x << ", " << y;
                        continue;
                    }
                    // Maps a destination pixel back to its source pixel. For example, dest (5, 6)
                    // reads source (20, 30).
                    const QRgb s = at(source->image(), x - 5 + 20, y - 6 + 30);
                    const QRgb expected =
                        qRgb(blendChannel(qRed(s), k, level), blendChannel(qGreen(s), k, level),
                             blendChannel(qBlue(s), k, level));
                    ASSERT_EQ(at(dest->image(), x, y), expected) << x << ", " << y << " level " << level;
                }
            }
        }
    }
}

// A width of 257 does not divide into even halves or powers of two, so the edges of any row-wise
// work are exercised.
TEST(BlendPictures, EqualsDrawingTheOlderPictureThroughAGreyMaskOntoTheNewer) {
    const auto older = Picture::create(257, 131);
    const auto newer = Picture::create(257, 131);
    fillNoise(*older, 1);
    fillNoise(*newer, 2);
    // Levels at both ends and on either side of the midpoint.
    for (const int level : {0, 1, 127, 128, 254, 255}) {
        // The drawing the blend stands for: older through a mask of that level onto newer.
        const auto expected = newer->clone();
        const auto masked = older->clone();
        // A mask filled with the grey of the level stands for the blend weight. The expected
        // picture is then the newer one with the masked older one drawn over it.
        auto& maskGraphics = masked->mask(true)->graphics();
        maskGraphics.foreColor = platform::RGB(level, level, level);
        maskGraphics.fillRect(0, 0, 257, 131);
        expected->graphics().drawPicture(*masked, 0, 0);

        const auto dest = Picture::create(257, 131);
        // Unlike blendTowardGrey, this blends in place over the whole rectangle, with no offset.
        blendPictures(older->image(), newer->image(), dest->image(), dest->image().rect(), level);
        EXPECT_EQ(dest->image(), expected->image()) << "level " << level;
    }
}

// Identical pictures give an empty area. Each changed pixel then widens the expected rectangle to
// the union of all the changes so far.
TEST(DifferingArea, BoundsEveryChangedPixel) {
    const auto a = Picture::create(50, 40);
    fillNoise(*a, 3);
    const auto b = a->clone();
    EXPECT_TRUE(differingArea(a->image(), b->image()).isEmpty());
    const QPoint changes[] = {{7, 30}, {44, 12}, {20, 5}};
    QRect expected;
    for (const QPoint point : changes) {
        // Flipping the low bit of a channel changes the colour by the smallest step, so even a
        // one-unit difference has to be found.
        reinterpret_cast<QRgb*>(b->image().scanLine(point.y()))[point.x()] ^= 1;
        expected |= QRect(point, QSize(1, 1));
        EXPECT_EQ(differingArea(a->image(), b->image()), expected);
    }
}

// Pixels outside the area must not move.
TEST(MirrorArea, TurnsOverOnlyTheArea) {
    const auto picture = Picture::create(30, 20);
    fillNoise(*picture, 5);
    const QImage before = picture->image().copy();
    const QRect area(4, 3, 11, 9);
    for (const bool horizontal : {true, false}) {
        QImage image = before.copy();
        mirrorArea(image, area, horizontal);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                QPoint from(x, y);
                if (area.contains(x, y))
                    from = horizontal ? QPoint(area.left() + area.right() - x, y)
                                      : QPoint(x, area.top() + area.bottom() - y);
                ASSERT_EQ(at(image, x, y), at(before, from.x(), from.y())) << x << ", " << y;
            }
    }
}

TEST(ScalePicture, MakesWhatScaledDrawingMakesAtEverySize) {
    const auto source = Picture::create(97, 61);
    fillNoise(*source, 11);
    // The sizes cover the identity, halving, doubling, 1 x 1, and very wide or very tall targets.
    const QSize sizes[] = {{97, 61}, {48, 30}, {194, 122}, {1, 1}, {300, 7}, {13, 200}};
    for (const QSize size : sizes) {
        const auto expected = Picture::create(size.width(), size.height());
        expected->graphics().drawPicture(*source, 0, 0, size.width(), size.height(), 0, 0, 97, 61);
        const auto scaled = scalePicture(*source, size.width(), size.height());
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->image(), expected->image()) << size.width() << " x " << size.height();
    }
    // A zero width, or one far beyond the allowed size, yields no picture.
    EXPECT_FALSE(scalePicture(*source, 0, 10));
    EXPECT_FALSE(scalePicture(*source, 40000, 10));
}

} // namespace
} // namespace commands
