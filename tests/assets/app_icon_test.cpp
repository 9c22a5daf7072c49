#include "editor_images_support.h"

#include <gtest/gtest.h>

using assets_test::editorImage;

// The mask is drawn into the icon's mask as it is: black shows the icon, white leaves it out.
TEST(AppIcon, MaskIsGreyWithClearCornersAndAnOpaqueMiddle) {
    const QImage& mask = editorImage("AppMask64.pct");
    ASSERT_EQ(mask.size(), QSize(64, 64));
    int opaque = 0;
    int clear = 0;
    for (int y = 0; y < 64; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        for (int x = 0; x < 64; ++x) {
            ASSERT_TRUE(qRed(row[x]) == qGreen(row[x]) && qGreen(row[x]) == qBlue(row[x])) << x << "," << y;
            opaque += qRed(row[x]) == 0;
            clear += qRed(row[x]) == 255;
        }
    }
    for (const QPoint corner : {QPoint(0, 0), QPoint(63, 0), QPoint(0, 63), QPoint(63, 63)})
        EXPECT_EQ(mask.pixel(corner), qRgb(255, 255, 255));
    EXPECT_EQ(mask.pixel(32, 32), qRgb(0, 0, 0));
    EXPECT_GT(opaque, 64 * 64 / 3);
    EXPECT_GT(clear, 64 * 64 / 8);
}
