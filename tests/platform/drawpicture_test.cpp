/*
 * Compares Graphics::drawPicture against a pixel-by-pixel reference that samples the source at
 * each destination pixel's centre. Pictures are filled with seeded noise, so any wrongly sampled
 * pixel shows up. The tests cover many zooms, independent axis ratios, clipping at both the source
 * and target edges, and the change rectangle the graphics report through onChanged. Further tests
 * check mask blending by grey level, drawing a picture into itself, and conversion between colour,
 * grey and bilevel surfaces.
 */
#include "picturetesting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace testing_pictures;
using platform::Color;
using platform::Picture;
using platform::PicturePtr;
using platform::RGB;

namespace {

// A drawPicture call's arguments: the destination's position and size, then the source rectangle
// that is stretched onto it.
struct Placement {
    int x, y, destWidth, destHeight, sourceX, sourceY, sourceWidth, sourceHeight;
};

// The definition, pixel by pixel: destination pixel (x + i, y + j) shows the source pixel under its
// centre, sourceX + floor((i + 0.5) * sourceWidth / destWidth), when that lies inside the source.
QImage referenceDraw(const QImage& target, const QImage& source, const Placement& p) {
    // The reference works on a copy, so the caller's target image is left unchanged.
    QImage out = target.copy();
    for (int j = 0; j < p.destHeight; ++j) {
        for (int i = 0; i < p.destWidth; ++i) {
            const int dx = p.x + i, dy = p.y + j;
            // For example, a 37-wide source drawn 9 wide (zoom 0.25) samples floor(0.5 × 37 / 9) =
            // 2 for the first column and floor(8.5 × 37 / 9) = 34 for the last.
            const int sx = p.sourceX + int(std::floor((i + 0.5) * p.sourceWidth / p.destWidth));
            const int sy = p.sourceY + int(std::floor((j + 0.5) * p.sourceHeight / p.destHeight));
            // A pixel is written only when both the destination and the sampled source point are
            // inside their images. Everything else keeps the target's original pixel, which is
            // what clipping must do.
            if (dx >= 0 && dy >= 0 && dx < out.width() && dy < out.height() && sx >= 0 && sy >= 0 &&
                sx < source.width() && sy < source.height())
                out.setPixel(dx, dy, source.pixel(sx, sy));
        }
    }
    return out;
}

// The same seed always gives the same picture, so failures can be repeated.
PicturePtr noise(int width, int height, std::uint32_t seed) {
    auto picture = Picture::create(width, height);
    fillNoise(*picture, seed);
    return picture;
}

} // namespace

class ScaledDraw : public ::testing::TestWithParam<double> {};

// The zoomed view's calls: the visible part of a picture scaled by the zoom, scrolled, centred,
// and hanging off every edge.
TEST_P(ScaledDraw, MatchesTheReferenceAtEveryZoom) {
    const double zoom = GetParam();
    const auto source = noise(37, 29, 7);
    auto view = [&](int sx, int sy, int sw, int sh, int x, int y) {
        // The destination size is truncated. At zoom 0.25 an 18-wide source becomes int(4.5) = 4
        // pixels wide.
        return Placement{x, y, int(sw * zoom), int(sh * zoom), sx, sy, sw, sh};
    };
    const Placement placements[] = {
        view(0, 0, 37, 29, 0, 0),     // the whole picture
        view(5, 3, 24, 20, 0, 0),     // scrolled
        view(0, 0, 37, 29, 13, 7),    // centred
        view(-3, -2, 40, 33, -9, -5), // source and destination hanging off the top left
        view(20, 15, 18, 15, 30, 22), // one pixel past the source's edge, off the target's bottom right
    };
    for (const Placement& p : placements) {
        // Truncation can leave a zero-sized destination at small zooms, and such a placement has
        // nothing to compare.
        if (p.destWidth <= 0 || p.destHeight <= 0)
            continue;
        auto target = noise(64, 48, 99);
        // The untouched target is kept so that changed pixels can be found after drawing.
        const QImage before = target->image().copy();
        const QImage expected = referenceDraw(before, source->image(), p);
        QRect reported;
        // Each report overwrites the last, so the check below uses only the final rectangle
        // reported.
        target->graphics().onChanged = [&](const QRect& r) { reported = r; };
        target->graphics().drawPicture(*source, p.x, p.y, p.destWidth, p.destHeight, p.sourceX, p.sourceY,
                                       p.sourceWidth, p.sourceHeight);
        EXPECT_EQ(target->image(), expected) << "zoom " << zoom << " at " << p.x << "," << p.y;
        // The reported rectangle covers every changed pixel.
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                // Only pixels the reference actually changed must be covered; pixels where the
                // noise happens to match need not be.
                if (before.pixel(x, y) != expected.pixel(x, y)) {
                    ASSERT_TRUE(reported.contains(x, y)) << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, ScaledDraw, ::testing::Values(0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0));

TEST(ScaledDraw, IndependentAxesAndOddRatiosMatchTheReference) {
    const auto source = noise(23, 17, 3);
    // Width and height scale by different ratios here, including shrinking 23 × 17 down to 3 × 3
    // and a destination starting at x = -4.
    const Placement placements[] = {{0, 0, 50, 9, 0, 0, 23, 17},
                                    {2, 1, 7, 40, 3, 2, 19, 11},
                                    {-4, 3, 61, 33, 1, 0, 22, 17},
                                    {0, 0, 3, 3, 0, 0, 23, 17}};
    for (const Placement& p : placements) {
        auto target = noise(60, 45, 5);
        const QImage expected = referenceDraw(target->image(), source->image(), p);
        target->graphics().drawPicture(*source, p.x, p.y, p.destWidth, p.destHeight, p.sourceX, p.sourceY,
                                       p.sourceWidth, p.sourceHeight);
        EXPECT_EQ(target->image(), expected);
    }
}

TEST(ScaledDraw, NothingOutsideTheSourceOrForEmptyRectangles) {
    const auto source = noise(10, 10, 1);
    auto target = Picture::create(20, 20);
    int notified = 0;
    target->graphics().onChanged = [&](const QRect&) { ++notified; };
    // Every call here should draw nothing at all, and none of them may report a change.
    target->graphics().drawPicture(*source, 0, 0, 20, 20, 10, 0, 5,
                                   5);                                // source entirely right of the picture
    target->graphics().drawPicture(*source, 0, 0, 0, 20, 0, 0, 5, 5); // empty destination
    target->graphics().drawPicture(*source, 0, 0, 20, 20, 0, 0, -5, 5); // negative source
    // This form draws the whole source at its natural size; at x = 25 it lies entirely right of
    // the 20-wide target.
    target->graphics().drawPicture(*source, 25, 0);                     // off the target
    EXPECT_TRUE(drawnPixels(*target).empty());
    EXPECT_EQ(notified, 0);
}

// A mask grey level, with a source and destination colour and the blend result expected from them.
struct BlendCase {
    int level;
    Color source, destination, expected;
};

class MaskBlend : public ::testing::TestWithParam<BlendCase> {};

// level 0 draws the source, 255 keeps the destination, between: source * (255 - level) / 255 +
// destination * level / 255 per channel, rounded.
TEST_P(MaskBlend, BlendsByTheMaskLevel) {
    const BlendCase c = GetParam();
    auto source = Picture::create(3, 2);
    source->graphics().foreColor = c.source;
    source->graphics().fillRect(0, 0, 3, 2);
    // Filling the mask with one grey gives every source pixel the same blend level.
    auto mask = source->mask(true);
    mask->graphics().foreColor = RGB(c.level, c.level, c.level);
    mask->graphics().fillRect(0, 0, 3, 2);
    // Running at zoom 2 as well shows that the mask is scaled together with the source.
    for (const double zoom : {1.0, 2.0}) {
        auto target = Picture::create(8, 6);
        target->graphics().foreColor = c.destination;
        target->graphics().fillRect(0, 0, 8, 6);
        target->graphics().drawPicture(*source, 1, 1, int(3 * zoom), int(2 * zoom), 0, 0, 3, 2);
        EXPECT_EQ(target->graphics().pixel(1, 1), c.expected) << "zoom " << zoom;
        // This is the drawing's bottom-right pixel. The 3 × 2 source at (1, 1) covers up to (3, 2)
        // at zoom 1, and its 6 × 4 stretch covers up to (6, 4) at zoom 2.
        EXPECT_EQ(target->graphics().pixel(int(3 * zoom), int(2 * zoom)), c.expected);
        EXPECT_EQ(target->graphics().pixel(0, 0), c.destination); // outside the drawing
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, MaskBlend,
    ::testing::Values(BlendCase{0, RGB(10, 200, 30), RGB(250, 0, 90), RGB(10, 200, 30)},
                      BlendCase{255, RGB(10, 200, 30), RGB(250, 0, 90), RGB(250, 0, 90)},
                      BlendCase{5, RGB(200, 200, 200), RGB(0, 0, 0), RGB(196, 196, 196)}, // a brightness step
                      BlendCase{127, RGB(255, 0, 100), RGB(0, 255, 200),
                                RGB(128, 127, 150)}, // a fade half way
                      BlendCase{128, RGB(255, 0, 100), RGB(0, 255, 200), RGB(127, 128, 150)},
                      BlendCase{1, RGB(255, 255, 255), RGB(0, 0, 0), RGB(254, 254, 254)},
                      BlendCase{128, RGB(100, 100, 100), RGB(0, 0, 0), RGB(50, 50, 50)}, // 49.8 rounds up
                      BlendCase{254, RGB(255, 255, 255), RGB(0, 0, 0), RGB(1, 1, 1)}));

TEST(MaskBlend, PerPixelLevelsAndAStrokeCommit) {
    // A stroke picture in the foreground colour whose black mask pixels mark the stroke.
    auto stroke = Picture::create(10, 6);
    stroke->graphics().foreColor = RGB(200, 0, 0);
    stroke->graphics().fillRect(0, 0, 10, 6);
    // The stroke is a solid red picture. Only the mask decides which of its pixels reach the
    // document.
    auto mask = stroke->mask(true);
    mask->graphics().useOldRenderer = true;
    mask->graphics().foreColor = RGB(0, 0, 0);
    // The black mask row sits at y = 2, x = 1 to 8. Drawing at (2, 1) puts it on document row 3,
    // columns 3 to 10.
    mask->graphics().drawLine(1, 2, 8, 2);
    auto document = canvas(12, 8);
    document->graphics().foreColor = RGB(0, 0, 255);
    document->graphics().fillRect(0, 0, 12, 8);
    document->graphics().drawPicture(*stroke, 2, 1);
    for (int x = 0; x < 12; ++x) {
        // Every other pixel, including the rest of the stroke's rectangle on row 2, keeps the blue
        // background, just as level 255 keeps the destination.
        const bool onStroke = x >= 3 && x <= 10;
        EXPECT_EQ(document->graphics().pixel(x, 3), onStroke ? RGB(200, 0, 0) : RGB(0, 0, 255)) << x;
        EXPECT_EQ(document->graphics().pixel(x, 2), RGB(0, 0, 255));
    }
}

TEST(DrawPicture, NaturalSizeIsClippedToTheTarget) {
    const auto source = noise(9, 7, 11);
    for (const QPoint at : {QPoint(0, 0), QPoint(-4, -3), QPoint(5, 4), QPoint(-8, 6)}) {
        auto target = noise(10, 8, 12);
        const QImage expected =
            referenceDraw(target->image(), source->image(), {at.x(), at.y(), 9, 7, 0, 0, 9, 7});
        // The three-argument form must match the reference for the whole source at natural size,
        // including placements that hang off any edge.
        target->graphics().drawPicture(*source, at.x(), at.y());
        EXPECT_EQ(target->image(), expected) << at.x() << "," << at.y();
    }
}

TEST(DrawPicture, IntoItselfReadsTheOriginalPixels) {
    auto picture = noise(12, 10, 4);
    const QImage before = picture->image().copy();
    // Source and target are the same picture. Unless drawing reads the original pixels, pixels it
    // has already overwritten would be copied again further on.
    picture->graphics().drawPicture(*picture, 2, 3);
    EXPECT_EQ(picture->image(), referenceDraw(before, before, {2, 3, 12, 10, 0, 0, 12, 10}));
}

TEST(DrawPicture, ConvertsBetweenDepths) {
    auto colour = Picture::create(4, 1);
    const Color colours[] = {RGB(0, 0, 0), RGB(100, 100, 100), RGB(200, 200, 200), RGB(255, 0, 0)};
    for (int x = 0; x < 4; ++x)
        colour->rgbSurface().setPixel(x, 0, colours[x]);

    // Each colour is reduced to its grey level and then thresholded at 128. Grey 100 becomes 0 and
    // grey 200 becomes 255; red goes either way depending on greyLevel.
    auto bilevel = Picture::create(4, 1, 1);
    bilevel->graphics().drawPicture(*colour, 0, 0);
    const int red = platform::pixels::greyLevel(255, 0, 0);
    const int expectedBilevel[] = {0, 0, 255, red < 128 ? 0 : 255};
    // The grey surface stores one grey byte per pixel, so its expected bytes are the grey levels
    // themselves.
    auto grey = Picture::create(4, 1)->mask(true);
    grey->graphics().drawPicture(*colour, 0, 0);
    const int expectedGrey[] = {0, 100, 200, red};
    auto back = Picture::create(4, 1);
    // Drawing the bilevel picture back into colour gives a grey of the same value in every
    // channel.
    back->graphics().drawPicture(*bilevel, 0, 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(bilevel->image().constScanLine(0)[x], expectedBilevel[x]);
        EXPECT_EQ(grey->image().constScanLine(0)[x], expectedGrey[x]);
        const int b = expectedBilevel[x];
        EXPECT_EQ(back->graphics().pixel(x, 0), RGB(b, b, b));
    }
}
