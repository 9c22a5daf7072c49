#include "files/printing.h"

#include <gtest/gtest.h>

namespace {

struct GeometryCase {
    const char* name;
    int pictureWidth, pictureHeight, pageWidth, pageHeight;
    int printedWidth, printedHeight;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintedRect : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PrintedRect, NaturalSizeWhenItFitsElseScaledDownByTheLimitingSide) {
    const GeometryCase& c = GetParam();
    EXPECT_EQ(files::printedRect(c.pictureWidth, c.pictureHeight, c.pageWidth, c.pageHeight),
              QRect(0, 0, c.printedWidth, c.printedHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedRect,
    ::testing::Values(
        // Fits: natural size at the corner, never enlarged.
        GeometryCase{"Exact", 500, 700, 500, 700, 500, 700},
        GeometryCase{"Smaller", 120, 80, 500, 700, 120, 80}, GeometryCase{"OnePixel", 1, 1, 500, 700, 1, 1},
        // The width limits: full width, height scaled.
        GeometryCase{"Wide", 1000, 500, 500, 700, 500, 250},
        GeometryCase{"OnePointTooWide", 501, 700, 500, 700, 500, 698},
        // The height limits: full height, width scaled.
        GeometryCase{"Tall", 400, 1400, 500, 700, 200, 700},
        GeometryCase{"OnePointTooHigh", 500, 701, 500, 700, 499, 700},
        // Ties take the height: full height and the width that branch computes, also where the
        // width branch would give another size (20 x 59 for the first, 23 x 22 for the second).
        GeometryCase{"Tie", 1000, 1400, 500, 700, 500, 700},
        GeometryCase{"TieRoundsLikeTheHeight", 39, 117, 20, 60, 20, 60},
        GeometryCase{"TieTruncatesTheWidth", 43, 43, 23, 23, 22, 23},
        // No printable area: nothing is drawn.
        GeometryCase{"NoPage", 10, 10, 0, 700, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
