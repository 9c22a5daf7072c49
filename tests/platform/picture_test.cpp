/*
 * Tests Picture's basic behaviour: new pictures and their size limits, masks made on demand, deep
 * copies, conversion from QImage, single-pixel access, large pictures, and storage replaced from
 * outside. An empty drawnPixels result stands for an all-white picture throughout.
 */
#include "picturetesting.h"

#include "platform/pictureops.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace testing_pictures;
using platform::Picture;
using platform::RGB;

TEST(Picture, NewPicturesAreWhiteAndSizesAreCapped) {
    auto colour = Picture::create(3, 2);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->depth(), 32);
    EXPECT_EQ(colour->image().format(), QImage::Format_RGB32);
    EXPECT_TRUE(drawnPixels(*colour).empty());
    auto bilevel = Picture::create(3, 2, 1);
    ASSERT_NE(bilevel, nullptr);
    EXPECT_EQ(bilevel->depth(), 1);
    EXPECT_TRUE(drawnPixels(*bilevel).empty());

    struct Size {
        qint64 width, height;
        bool allowed;
    };
    // Sides run from 1 to 32000, but the area is limited too. 32000 x 4096 (131,072,000 pixels)
    // passes, while 16384 x 16385 (268,451,840 pixels) is refused although each side is under the
    // cap.
    for (const Size s : {Size{1, 1, true}, Size{32000, 4096, true}, Size{0, 5, false}, Size{5, -1, false},
                         Size{32001, 1, false}, Size{1, 32001, false}, Size{16384, 16385, false}}) {
        EXPECT_EQ(platform::pictureSizeAllowed(s.width, s.height), s.allowed) << s.width << "x" << s.height;
    }
    EXPECT_EQ(Picture::create(0, 4), nullptr);
    EXPECT_EQ(Picture::create(32001, 1), nullptr);
    // Depth 8 gives no picture; only depths 32 and 1 are shown to work.
    EXPECT_EQ(Picture::create(4, 4, 8), nullptr);
}

TEST(Picture, MaskIsMadeOnFirstRequestWhiteAndOfTheOwnersSize) {
    auto picture = Picture::create(5, 3);
    EXPECT_EQ(picture->mask(false), nullptr);
    auto mask = picture->mask(true);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isMask());
    EXPECT_EQ(mask->image().size(), QSize(5, 3));
    // The last pixel of the last row is 255, so a new mask starts filled with 255.
    EXPECT_EQ(mask->image().constScanLine(2)[4], 255);
    EXPECT_EQ(picture->mask(true), mask); // the same mask every time
    // A mask has no mask of its own, even when asked to create one.
    EXPECT_EQ(mask->mask(true), nullptr); // a mask has no mask
    picture->removeMask();
    EXPECT_FALSE(picture->hasMask());
}

TEST(Picture, CloneIsIndependentAndKeepsTheMask) {
    auto picture = Picture::create(4, 4);
    fillNoise(*picture, 3);
    picture->mask(true)->graphics().fillRect(0, 0, 2, 2);
    auto copy = platform::clonePicture(*picture);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->image(), picture->image());
    ASSERT_TRUE(copy->hasMask());
    EXPECT_EQ(copy->mask(false)->image(), picture->mask(false)->image());
    copy->graphics().fillRect(0, 0, 4, 4);
    copy->mask(false)->graphics().clearRect(0, 0, 4, 4);
    EXPECT_NE(copy->image(), picture->image());
    // The original's mask corner is still 0, the value its fillRect set, so clearing the clone's
    // mask touched a separate buffer.
    EXPECT_EQ(picture->mask(false)->image().constScanLine(0)[0], 0);
}

TEST(Picture, FromImageFlattensAlphaOverWhite) {
    QImage image(2, 1, QImage::Format_ARGB32);
    // A fully transparent pixel comes out white, so alpha is blended over white rather than
    // dropped; the opaque red pixel stays red.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(255, 0, 0, 255));
    auto picture = Picture::fromImage(image);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image().format(), QImage::Format_RGB32);
    EXPECT_EQ(picture->rgbSurface().pixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(picture->rgbSurface().pixel(1, 0), RGB(255, 0, 0));
    // A null image gives no picture.
    EXPECT_EQ(Picture::fromImage(QImage()), nullptr);
}

TEST(Picture, FromImageGivesQtsOwnConversionInEveryFormat) {
    // Tall enough to be converted in several bands; an odd width for the padded rows.
    QImage source(301, 700, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        for (int x = 0; x < source.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
    }
    // Kept with the pixels: saving the picture writes them.
    source.setDotsPerMeterX(11811);
    source.setDotsPerMeterY(5906);
    source.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
    // Each format is made from the RGB32 source and then converted back to RGB32 by Qt itself.
    // fromImage has to match that result pixel for pixel and keep the resolution and the text.
    for (const QImage::Format format :
         {QImage::Format_Indexed8, QImage::Format_Mono, QImage::Format_Grayscale8, QImage::Format_Grayscale16,
          QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGB16, QImage::Format_RGBX64,
          QImage::Format_RGBX8888}) {
        const QImage image = source.convertToFormat(format);
        const auto picture = Picture::fromImage(image);
        ASSERT_NE(picture, nullptr) << format;
        EXPECT_EQ(picture->image(), image.convertToFormat(QImage::Format_RGB32)) << format;
        EXPECT_EQ(picture->image().dotsPerMeterX(), 11811) << format;
        EXPECT_EQ(picture->image().dotsPerMeterY(), 5906) << format;
        EXPECT_EQ(picture->image().text(QStringLiteral("Comment")), QStringLiteral("kept")) << format;
    }
}

TEST(RGBSurface, ReadsAndWritesInsideAndIgnoresOutside) {
    auto picture = Picture::create(3, 3);
    auto& surface = picture->rgbSurface();
    surface.setPixel(1, 2, RGB(1, 2, 3));
    // Writes outside the 3 x 3 picture, at (-1,0) and (3,3), are dropped, and reads outside return
    // white. Only (1,2) counts as drawn.
    surface.setPixel(-1, 0, RGB(0, 0, 0));
    surface.setPixel(3, 3, RGB(0, 0, 0));
    EXPECT_EQ(surface.pixel(1, 2), RGB(1, 2, 3));
    EXPECT_EQ(surface.pixel(-1, 0), RGB(255, 255, 255));
    EXPECT_EQ(surface.pixel(0, 3), RGB(255, 255, 255));
    EXPECT_EQ(drawnPixels(*picture), (Pixels{{1, 2}}));
    auto mask = picture->mask(true);
    // A mask has an RGB surface too, and reads back the grey written to it.
    mask->rgbSurface().setPixel(0, 0, RGB(40, 40, 40));
    EXPECT_EQ(mask->rgbSurface().pixel(0, 0), RGB(40, 40, 40));
}

TEST(Picture, LargePicturesBehaveLikeSmallOnes) {
    // Big enough for the huge-page buffers: white when new, deep copies, masks of the same size.
    auto picture = Picture::create(2048, 1536);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rgbSurface().pixel(2047, 1535), RGB(255, 255, 255));
    picture->graphics().fillRect(100, 100, 10, 10);
    auto copy = picture->clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->image(), picture->image());
    copy->graphics().clearRect(0, 0, 2048, 1536);
    EXPECT_EQ(picture->rgbSurface().pixel(105, 105), RGB(0, 0, 0));
    auto turned = platform::rotate90(*picture);
    // After rotate90, the filled square around (105,105) is found at (105,1942), 2047 being the
    // last column of the original.
    EXPECT_EQ(turned->rgbSurface().pixel(105, 2047 - 105), RGB(0, 0, 0));
    // A 4096-square picture's mask also starts filled with 255 at its last pixel.
    auto mask = Picture::create(4096, 4096)->mask(true);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->image().constScanLine(4095)[4095], 255);
}

TEST(Picture, ReplacedStorageIsLeftAloneInsteadOfMisread) {
    auto picture = Picture::create(8, 8);
    // Assigning through image() swaps in a 4 x 4 RGB888 buffer. Drawing and setPixel then change
    // nothing, and reads give white, instead of the bytes being read as 32-bit pixels.
    picture->image() = QImage(4, 4, QImage::Format_RGB888); // not what a 32-bit picture holds
    picture->graphics().fillRect(0, 0, 8, 8);
    picture->rgbSurface().setPixel(1, 1, RGB(0, 0, 0));
    EXPECT_EQ(picture->rgbSurface().pixel(1, 1), RGB(255, 255, 255));

    auto masked = Picture::create(8, 8);
    // An 8 x 8 picture is given a 2 x 2 Grayscale8 mask. Drawing either damaged picture leaves the
    // target untouched, and rotate90 refuses the masked one.
    masked->mask(true)->image() = QImage(2, 2, QImage::Format_Grayscale8); // a mask of the wrong size
    auto target = Picture::create(8, 8);
    target->graphics().drawPicture(*masked, 0, 0);
    target->graphics().drawPicture(*picture, 0, 0, 16, 16, 0, 0, 8, 8);
    EXPECT_TRUE(drawnPixels(*target).empty());
    EXPECT_EQ(platform::rotate90(*masked), nullptr);
}
