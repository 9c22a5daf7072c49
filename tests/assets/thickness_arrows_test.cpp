#include "editor_images_support.h"

#include <gtest/gtest.h>

using assets_test::editorImage;

namespace {

enum class Half { Ready, Pressed, Disabled };

struct ArrowsPicture {
    const char* fileName;
    Half up;
    Half down;
};

const ArrowsPicture kArrows[] = {
    {"arrowButtonsUp.pct", Half::Ready, Half::Ready},
    {"arrowButtonsDisabled.pct", Half::Disabled, Half::Disabled},
    {"arrowButtonsTopPressed.pct", Half::Pressed, Half::Ready},
    {"arrowButtonsBottomPressed.pct", Half::Ready, Half::Pressed},
    {"arrowButtonsTopPressedBottomDisabled.pct", Half::Pressed, Half::Disabled},
    {"arrowButtonsBottomPressedTopDisabled.pct", Half::Disabled, Half::Pressed},
    {"arrowButtonsUpDisabled.pct", Half::Disabled, Half::Ready},
    {"ArrowButtonsDownDisabled.pct", Half::Ready, Half::Disabled},
};

// The editor counts rows 0 to 11 as the up arrow and rows 12 to 24 as the down arrow.
constexpr int kFirstDownRow = 12;

bool sameRows(const QImage& a, const QImage& b, int first, int last) {
    return a.copy(0, first, a.width(), last - first + 1) == b.copy(0, first, b.width(), last - first + 1);
}

} // namespace

// Each half shows its own state and nothing of the other's, so what a press on the up rows shows
// is exactly the up arrow, whatever the down arrow is doing.
TEST(ThicknessArrows, EachHalfShowsOnlyItsOwnArrowsState) {
    for (const ArrowsPicture& a : kArrows) {
        for (const ArrowsPicture& b : kArrows) {
            SCOPED_TRACE(std::string(a.fileName) + " vs " + b.fileName);
            const QImage& imageA = editorImage(a.fileName);
            const QImage& imageB = editorImage(b.fileName);
            ASSERT_FALSE(imageA.isNull());
            ASSERT_FALSE(imageB.isNull());
            EXPECT_EQ(sameRows(imageA, imageB, 0, kFirstDownRow - 1), a.up == b.up);
            EXPECT_EQ(sameRows(imageA, imageB, kFirstDownRow, imageA.height() - 1), a.down == b.down);
        }
    }
}
