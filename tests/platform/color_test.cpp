/*
 * Checks that RGB clamps each component to 0..255 and that Color survives a round trip through an
 * opaque QRgb.
 */
#include "platform/color.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::RGB;

TEST(Color, ClampsComponentsAndRoundTripsThroughQRgb) {
    EXPECT_EQ(RGB(-5, 300, 128), (Color{0, 255, 128}));
    const Color c = RGB(12, 34, 56);
    EXPECT_EQ(Color::fromRgb(c.toRgb()), c);
    EXPECT_EQ(qAlpha(c.toRgb()), 255);
}
