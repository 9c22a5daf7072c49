/*
 * Tests the arithmetic the image commands rely on: where an anchor cell puts the old picture on a
 * resized canvas, which cell a click lands in, the accepted range and clamping of size fields,
 * proportional width and height, the grey levels and per-channel blend used by Brightness and
 * Fade, and the size a rotation makes. Each test calls the math functions directly with fixed
 * numbers, except the rotation test, which checks the predicted size against a real rotated
 * picture.
 */
#include "commands/imagemath.h"
#include "platform/picture.h"
#include "platform/pictureops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace commands {
namespace {

// One anchor cell with the expected offsets for growing and for shrinking a 100 x 100 picture.
struct AnchorCase {
    int anchor;
    QPoint grow;   // 100 x 100 onto 200 x 150
    QPoint shrink; // 100 x 100 onto 50 x 50
};

TEST(AnchorOffset, PlacesTheOldPictureByEachOfTheNineCells) {
    // The grow offsets split 100 spare pixels across and 50 down, so the centre is (50, 25);
    // shrinking to 50 x 50 gives -50 both ways, centred at (-25, -25). Cells go row by row: 1 to 3
    // top, 7 to 9 bottom.
    const AnchorCase cases[] = {
        {1, {0, 0}, {0, 0}},       {2, {50, 0}, {-25, 0}},     {3, {100, 0}, {-50, 0}},
        {4, {0, 25}, {0, -25}},    {5, {50, 25}, {-25, -25}},  {6, {100, 25}, {-50, -25}},
        {7, {0, 50}, {0, -50}},    {8, {50, 50}, {-25, -50}},  {9, {100, 50}, {-50, -50}},
        {0, {50, 25}, {-25, -25}}, {10, {50, 25}, {-25, -25}}, // outside the grid: the centre
    };
    for (const auto& c : cases) {
        EXPECT_EQ(anchorOffset(c.anchor, 100, 100, 200, 150), c.grow) << "anchor " << c.anchor;
        EXPECT_EQ(anchorOffset(c.anchor, 100, 100, 50, 50), c.shrink) << "anchor " << c.anchor;
    }
    // Half a pixel of centring is truncated toward zero, either way.
    EXPECT_EQ(anchorOffset(5, 100, 100, 101, 99), QPoint(0, 0));
}

// Cells are numbered row by row as row * 3 + column + 1. For example, (35, 35) is in the middle
// column and the middle row, so it is cell 5, and anything past 70 or below 0 is cell 0.
TEST(AnchorAt, ColumnsAndRowsSplitAt24And47AndTheEdgesCount) {
    const struct {
        int x, y, cell;
    } cases[] = {
        {0, 0, 1},   {23, 0, 1}, {24, 0, 2},  {46, 0, 2},  {47, 0, 3},  {70, 0, 3},  {0, 23, 1},  {0, 24, 4},
        {35, 35, 5}, {0, 47, 7}, {70, 70, 9}, {71, 10, 0}, {-1, 10, 0}, {10, -1, 0}, {10, 71, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(anchorAt(c.x, c.y), c.cell) << c.x << ", " << c.y;
}

// Both bounds are inclusive. A fraction such as 100.6 is accepted, but 2047.01 is not.
TEST(SizeFields, AcceptOneTo2047FractionsIncludedAndClampTheRest) {
    EXPECT_TRUE(sizesAccepted(1, 2047));
    EXPECT_TRUE(sizesAccepted(100.6, 1.5));
    for (double bad : {0.99, 2047.01, 2047.4, 0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(sizesAccepted(bad, 100)) << bad;
        EXPECT_FALSE(sizesAccepted(100, bad)) << bad;
    }
    // clampSize pulls values into [1, 2047], including infinities, and leaves an in-range fraction
    // such as 75.75 untouched.
    EXPECT_EQ(clampSize(2047.4), 2047);
    EXPECT_EQ(clampSize(0), 1);
    EXPECT_EQ(clampSize(-std::numeric_limits<double>::infinity()), 1);
    EXPECT_EQ(clampSize(std::numeric_limits<double>::infinity()), 2047);
    EXPECT_EQ(clampSize(75.75), 75.75);
    // Pins the exact wording of the out-of-range message.
    EXPECT_EQ(sizeOutOfRangeMessage(), "Sorry, but an integer between 1 and 2047 is required. The nearest "
                                       "acceptable figure will be inserted.");
}

// The height is width * 480 / 640, so 101 gives 75.75. The field text floors it to 75 and raises 0
// to 1.
TEST(Proportions, FollowTheCurrentPictureWithFractionsAndFloors) {
    EXPECT_DOUBLE_EQ(proportionalHeight(101, 640, 480), 75.75);
    EXPECT_DOUBLE_EQ(proportionalWidth(75.75, 640, 480), 101);
    EXPECT_EQ(proportionalFieldText(proportionalHeight(320, 640, 480)), "240");
    EXPECT_EQ(proportionalFieldText(proportionalHeight(101, 640, 480)), "75");
    EXPECT_EQ(proportionalFieldText(proportionalHeight(0, 640, 480)), "1"); // raised to 1
    EXPECT_FALSE(outOfProportion(101, 75.75, 640, 480));
    // 75 is 0.75 away from 75.75, so it counts as in proportion. 74.7 is 1.05 away, so it does
    // not.
    EXPECT_FALSE(outOfProportion(101, 75, 640, 480)); // within one pixel
    EXPECT_TRUE(outOfProportion(101, 74.7, 640, 480));
    EXPECT_TRUE(outOfProportion(5, 55, 10, 100)); // 5 wide is 50 high
}

// The brightness level is |slider - 50| * 255 / 50, truncated, so 49 and 51 give 5.1, which
// becomes 5. Fade uses opacity * 255 / 100, so 50 gives 127. blendChannel is the exception: it
// rounds, so 14.98 gives 15.
TEST(BlendLevels, BrightnessAndFadeTruncateTheirGreyLevel) {
    const struct {
        int slider, level;
        bool white;
    } brightness[] = {{50, 0, true}, {0, 255, false},  {100, 255, true}, {49, 5, false},
                      {51, 5, true}, {25, 127, false}, {75, 127, true}};
    for (const auto& c : brightness) {
        const BrightnessBlend b = brightnessBlend(c.slider);
        EXPECT_EQ(b.level, c.level) << c.slider;
        EXPECT_EQ(b.towardWhite, c.white) << c.slider;
    }
    EXPECT_EQ(fadeLevel(100), 255);
    EXPECT_EQ(fadeLevel(0), 0);
    EXPECT_EQ(fadeLevel(50), 127);
    // Opacities outside 0 to 100 are clamped to the ends of the level range.
    EXPECT_EQ(fadeLevel(150), 255); // a stored opacity out of range
    EXPECT_EQ(fadeLevel(-3), 0);
    EXPECT_EQ(blendChannel(200, 0, 0), 200);
    EXPECT_EQ(blendChannel(200, 0, 255), 0);
    EXPECT_EQ(blendChannel(0, 255, 128), 128);
    EXPECT_EQ(blendChannel(10, 20, 127), 15); // (10 * 128 + 20 * 127) / 255 = 14.98
}

// Each angle is checked against platform::rotate on a 64 x 40 picture, including negative angles,
// angles past a full turn and a tiny one.
TEST(RotatedSize, MatchesWhatTheRotationMakes) {
    const auto picture = platform::Picture::create(64, 40);
    for (double degrees : {0.0, 90.0, 180.0, 270.0, 360.0, 30.0, -30.0, 45.0, -90.0, 1000.0, 0.001}) {
        const RotatedSize size = rotatedSize(64, 40, degrees);
        const auto turned = platform::rotate(*picture, degrees, platform::RGB(0, 0, 0));
        ASSERT_TRUE(turned) << degrees;
        EXPECT_EQ(size.width, turned->width()) << degrees;
        EXPECT_EQ(size.height, turned->height()) << degrees;
    }
    // At 45 degrees, a 32000 x 4000 picture needs a bounding box that the platform rejects.
    const RotatedSize huge = rotatedSize(32000, 4000, 45);
    EXPECT_FALSE(platform::pictureSizeAllowed(huge.width, huge.height));
    // A NaN angle leaves the width unchanged.
    EXPECT_EQ(rotatedSize(10, 20, std::nan("")).width, 10);
}

} // namespace
} // namespace commands
