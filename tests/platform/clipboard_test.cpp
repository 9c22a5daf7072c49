/*
 * Tests the clipboard picture functions against two stores, chosen by the bool parameter: a
 * MemoryClipboard installed with setClipboardStore, or the system clipboard. SetUp puts text-only
 * content in the chosen store, and TearDown uninstalls the memory store. The tests check that
 * pasting makes an independent copy and that setting null is ignored. They also check the size cap
 * and that transparent pixels paste as white.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A 3 by 2 picture with a distinct colour in each pixel.
PicturePtr patterned() {
    // Pixel (x,y) is qRgb(40x, 100y, 7), so all six differ; for example (2,1) is (80,100,7). Any
    // swap of rows or columns breaks the comparison.
    PicturePtr picture = Picture::create(3, 2);
    for (int y = 0; y < 2; ++y) {
        // Rows are written directly as 32-bit QRgb values through the image's scan lines.
        auto* line = reinterpret_cast<QRgb*>(picture->image().scanLine(y));
        for (int x = 0; x < 3; ++x) {
            line[x] = qRgb(40 * x, 100 * y, 7);
        }
    }
    return picture;
}

class ClipboardStores : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // True installs the in-memory store; false leaves the system clipboard in use.
        if (GetParam()) {
            setClipboardStore(&memory);
        }
        clearToText();
    }
    // Uninstalls memory before the fixture, and memory with it, is destroyed.
    void TearDown() override { setClipboardStore(nullptr); }

    // What another program leaves when it copies text.
    void clearToText() {
        if (GetParam()) {
            memory.clear();
        } else {
            QGuiApplication::clipboard()->setText("just text");
        }
    }

    MemoryClipboard memory;
};

TEST_P(ClipboardStores, HoldsACopyOfThePicture) {
    EXPECT_FALSE(ClipboardHasPicture());
    EXPECT_EQ(ClipboardPicture(), nullptr);

    PicturePtr original = patterned();
    SetClipboardPicture(original);
    // The original is blanked after copying, so a match below proves the clipboard kept its own
    // copy.
    original->image().fill(0xff000000u); // later drawing does not reach the clipboard
    ASSERT_TRUE(ClipboardHasPicture());
    const PicturePtr pasted = ClipboardPicture();
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, original);
    EXPECT_EQ(pasted->depth(), 32);
    EXPECT_EQ(pasted->toImage(), patterned()->toImage());
    // Each paste is a picture of its own.
    EXPECT_NE(ClipboardPicture(), pasted);

    // A null picture leaves the clipboard content as it was.
    SetClipboardPicture(nullptr); // nothing changes
    EXPECT_TRUE(ClipboardHasPicture());
    clearToText();
    EXPECT_FALSE(ClipboardHasPicture());
    EXPECT_EQ(ClipboardPicture(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndSystem, ClipboardStores, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Memory" : "System"; });

TEST(Clipboard, ImagesPastTheSizeCapGiveNoPicture) {
    MemoryClipboard memory;
    setClipboardStore(&memory);
    // One pixel wider than kMaxPictureSide; the Mono format keeps this wide image small.
    memory.setImage(QImage(kMaxPictureSide + 1, 1, QImage::Format_Mono));
    bool tooLarge = false;
    EXPECT_EQ(ClipboardPicture(&tooLarge), nullptr);
    EXPECT_TRUE(tooLarge);
    QImage transparent(2, 2, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    memory.setImage(transparent);
    const PicturePtr pasted = ClipboardPicture(&tooLarge);
    ASSERT_TRUE(pasted);
    EXPECT_FALSE(tooLarge);
    // Fully transparent pixels come back as opaque white.
    EXPECT_EQ(pasted->toImage().pixel(1, 1), qRgb(255, 255, 255)); // transparency pastes as white
    setClipboardStore(nullptr);
}

} // namespace
