/*
 * Checks session state held in static members: the file-size text for a new image's dimensions,
 * the preference defaults, the module reset that drops the page setup, and the editor images the
 * loader builds. Each test that changes this state resets it at its end or in TearDown, so later
 * tests in the same program start again from zeroed statics. The image tests share a fixture whose
 * SetUp stops the test with the loader's message when loading fails.
 */
#include "files/printing.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <gtest/gtest.h>

// The expectations fit three bytes per pixel, kilobytes of 1024 bytes and megabytes of 1000 such
// kilobytes. For example, 1024 x 1024 gives 3072 KB, shown as 3.07 MB, and 341 x 1000 gives
// 1023000 bytes, or 999 KB, which stays in kilobytes.
TEST(CalculateFileSize, ShowsKilobytesUpToOneUnitAndMegabytesAbove) {
    const struct {
        double width, height;
        const char* expected;
    } cases[] = {
        {640, 480, "900 KB"}, {1024, 768, "2.3 MB"}, {1024, 1024, "3.07 MB"},
        {1000, 1024, "3 MB"}, {341, 1000, "999 KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TessivarModule::calculateFileSize(c.width, c.height), c.expected)
            << c.width << " x " << c.height;
}

TEST(PreferencesModule, DefaultsAfterLoadingThemAndZeroBefore) {
    // Resetting first shows that reset zeroes the values and that the defaults come only from
    // loading them.
    PreferencesModule::reset();
    EXPECT_EQ(PreferencesModule::pNewImageSizeW, 0);
    PreferencesModule::loadDefaultPreferences();
    EXPECT_EQ(PreferencesModule::pCreateNewImageAtStartup, 1);
    EXPECT_EQ(PreferencesModule::pNewImageSizeW, 640);
    EXPECT_EQ(PreferencesModule::pNewImageSizeH, 480);
    EXPECT_EQ(PreferencesModule::pMaximumHistoryStates, 50);
    EXPECT_EQ(PreferencesModule::pDefaultImageFileFormat, "png");
    EXPECT_EQ(PreferencesModule::pCurrentBackgroundColorG, 255);
    EXPECT_EQ(PreferencesModule::pFadeOpacity, 100);
    EXPECT_DOUBLE_EQ(PreferencesModule::pDegreesToRotate, 30.0);
    EXPECT_EQ(PreferencesModule::pRotateCW, 1);
    // After loading the defaults, every slot of the recent-items list is still empty.
    for (const QString& slot : PreferencesModule::recentItems)
        EXPECT_TRUE(slot.isEmpty());
    // Clears the loaded defaults so that no later test depends on them.
    PreferencesModule::reset();
}

TEST(TessivarModule, ResetForgetsThePageSetup) {
    // Both the optional page setup and its saved settings string are filled in here, so the test
    // can show that reset clears each of them.
    TessivarModule::myPrinterSetup.emplace();
    TessivarModule::myPrinterSetupSettings = TessivarModule::myPrinterSetup->setupString();
    TessivarModule::reset();
    EXPECT_FALSE(TessivarModule::myPrinterSetup);
    EXPECT_TRUE(TessivarModule::myPrinterSetupSettings.isEmpty());
}

class EditorImages : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body runs, and missing_ holds the loader's
        // text for the failure message.
        ASSERT_TRUE(TessivarImages::loadEditorImages(&missing_)) << qPrintable(missing_);
    }
    // Frees the images so that the next test's SetUp loads them anew.
    void TearDown() override { TessivarImages::reset(); }
    QString missing_;
};

TEST_F(EditorImages, ArraysLeaveElementZeroEmptyAndPaletteIs32Bits) {
    using namespace TessivarImages;
    // Element 0 is left null, and these arrays are used from index 1: crop anchors 1 to 9, ant
    // frames 1 to 8.
    EXPECT_EQ(cropAnchorPictures[0], nullptr);
    EXPECT_EQ(marchingAnts[0], nullptr);
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(cropAnchorPictures[n], nullptr);
    ASSERT_NE(colorPalette, nullptr);
    EXPECT_EQ(colorPalette->depth(), 32);
    ASSERT_NE(appIcon64, nullptr);
    EXPECT_EQ(appIcon64->width(), 64);
    EXPECT_EQ(appIcon64->height(), 64);
}

// Horizontal pixel x of each strip matches column (x - 1) % 64 of its frame, so the frame's edge
// starts at x = 1; for example, x = 65 matches column 0 again. The strips are one bit deep, so
// darkness is judged with a grey threshold of 128.
TEST_F(EditorImages, StripsRepeatTheFrameEdgeEvery64PixelsFromOne) {
    using namespace TessivarImages;
    for (int f = 1; f <= 8; ++f) {
        const QImage& h = marchingAntsPicturesHorizontal[f]->image();
        const QImage& v = marchingAntsPicturesVertical[f]->image();
        ASSERT_EQ(h.width(), 4095);
        ASSERT_EQ(v.height(), 4095);
        EXPECT_EQ(marchingAntsPicturesHorizontal[f]->depth(), 1);
        const QImage frame = marchingAnts[f]->toImage();
        for (int x = 1; x < 4095; ++x) {
            const bool frameDark = qGray(frame.pixel((x - 1) % 64, 0)) < 128;
            ASSERT_EQ(qGray(h.pixel(x, 0)) < 128, frameDark) << "frame " << f << " x " << x;
        }
        // Pixel 0 is never drawn and keeps a new picture's white.
        EXPECT_GE(qGray(h.pixel(0, 0)), 128);
        EXPECT_GE(qGray(v.pixel(0, 0)), 128);
    }
}

TEST_F(EditorImages, IconMaskMakesCornersTransparentAndCentreOpaque) {
    const auto mask = TessivarImages::appIcon64->mask(false);
    ASSERT_NE(mask, nullptr);
    // A mask value of 255 at the corner and 0 at the centre is what the test's name calls
    // transparent and opaque.
    EXPECT_EQ(qGray(mask->image().pixel(0, 0)), 255);
    EXPECT_EQ(qGray(mask->image().pixel(32, 32)), 0);
}
