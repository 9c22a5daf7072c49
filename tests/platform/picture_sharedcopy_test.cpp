// A shared copy costs no pixel copy, yet every way of drawing into either picture leaves the other
// as it was.
#include "picturetesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::Picture;
using platform::PicturePtr;
using namespace testing_pictures;

struct Writer {
    const char* name;
    std::function<void(Picture&)> write;
};

// Each entry writes through a different route: the painter with either renderer, drawing another
// picture, setPixel, a raw scanLine, and the mask. The mask entry writes only when a mask already
// exists, since mask(false) makes none.
const Writer kWriters[] = {
    {"fillRect", [](Picture& p) { p.graphics().fillRect(3, 3, 5, 5); }},
    {"aliased line",
     [](Picture& p) {
         p.graphics().useOldRenderer = true;
         p.graphics().drawLine(0, 0, 20, 9);
     }},
    {"smooth oval",
     [](Picture& p) {
         p.graphics().useOldRenderer = false;
         p.graphics().fillOval(2, 2, 12, 7);
     }},
    {"drawPicture",
     [](Picture& p) {
         const PicturePtr black = canvas(4, 4);
         black->graphics().fillRect(0, 0, 4, 4);
         p.graphics().drawPicture(*black, 1, 1, 8, 8, 0, 0, 4, 4);
     }},
    {"setPixel", [](Picture& p) { p.rgbSurface().setPixel(5, 6, platform::RGB(1, 2, 3)); }},
    {"scanLine", [](Picture& p) { p.image().scanLine(2)[0] ^= 0xff; }},
    {"mask",
     [](Picture& p) {
         if (PicturePtr mask = p.mask(false))
             mask->graphics().fillRect(0, 0, 6, 6);
     }},
};

class SharedCopyTest : public ::testing::TestWithParam<Writer> {};

TEST_P(SharedCopyTest, WritingEitherSideLeavesTheOtherAsItWas) {
    // A small picture and one in the large-buffer path.
    for (const int width : {24, 2048}) {
        const PicturePtr original = canvas(width, 1100);
        fillNoise(*original, 7);
        fillNoise(*original->mask(true), 9);
        // A deep copy taken before any sharing, against which both sides are compared after
        // writing.
        const PicturePtr before = original->clone();

        const PicturePtr copy = original->sharedCopy();
        ASSERT_TRUE(copy);
        // Equal bit pointers show that sharedCopy shares the pixel and mask buffers instead of
        // copying them.
        EXPECT_EQ(std::as_const(*copy).image().constBits(), std::as_const(*original).image().constBits());
        EXPECT_EQ(copy->existingMask()->image().constBits(), original->existingMask()->image().constBits());
        EXPECT_EQ(copy->depth(), 32);

        // The pointer is read through a const reference, because non-const access to a QImage's
        // bits detaches it and would break the comparison.
        const uchar* const shared = std::as_const(*original).image().constBits();
        GetParam().write(*copy);
        // Only the picture written into takes new pixels.
        EXPECT_EQ(std::as_const(*original).image().constBits(), shared);
        EXPECT_EQ(std::as_const(*original).image(), before->image()) << width;
        EXPECT_EQ(original->existingMask()->image(), before->existingMask()->image()) << width;

        // The second half writes into the original instead, checking that a fresh shared copy
        // keeps the old pixels.
        const PicturePtr again = original->sharedCopy();
        GetParam().write(*original);
        EXPECT_EQ(std::as_const(*again).image(), before->image()) << width;
        EXPECT_EQ(again->existingMask()->image(), before->existingMask()->image()) << width;
    }
}

// Test names cannot hold spaces, so they are removed from names such as "smooth oval".
INSTANTIATE_TEST_SUITE_P(Writers, SharedCopyTest, ::testing::ValuesIn(kWriters), [](const auto& info) {
    std::string name = info.param.name;
    std::erase(name, ' ');
    return name;
});

} // namespace
