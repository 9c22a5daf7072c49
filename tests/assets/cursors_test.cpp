/*
 * Checks the eleven cursor images in the cursors folder. Each must load, be 32x32 or 16x16, and
 * carry a "hotspot" text of the form "x,y". That hot spot must lie within the bounding box of the
 * cursor's opaque pixels, and the image must have at least one transparent pixel. The second test
 * requires every dark opaque pixel to be surrounded, inside the image, by opaque neighbours.
 */
#include "editor_images_support.h"

#include <QDir>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Expects a 32-bit format, so callers convert to ARGB32 first.
bool opaque(const QImage& image, int x, int y) {
    return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) != 0;
}

} // namespace

TEST(Cursors, ElevenCursorsWithHotSpotsOnTheirDrawing) {
    for (int id : {168, 169, 171, 172, 173, 174, 175, 176, 178, 179, 180}) {
        SCOPED_TRACE(id);
        QImageReader reader(QDir(assets_test::cursorsFolder()).filePath(QString("cursor%1.png").arg(id)));
        const QStringList hotSpot = reader.text("hotspot").split(',');
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_TRUE(image.size() == QSize(32, 32) || image.size() == QSize(16, 16));
        // Exactly two comma-separated parts are required before they are read as x and y.
        ASSERT_EQ(hotSpot.size(), 2);
        const QPoint hot(hotSpot[0].toInt(), hotSpot[1].toInt());

        QRect drawn;
        bool hasClear = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // drawn grows to the bounding rectangle of the opaque pixels, so the hot spot only
                // has to fall inside that box, not on an opaque pixel.
                if (opaque(image, x, y))
                    drawn |= QRect(x, y, 1, 1);
                else
                    hasClear = true;
            }
        }
        EXPECT_TRUE(hasClear);
        EXPECT_TRUE(drawn.contains(hot)) << hot.x() << "," << hot.y();
    }
}

// Every dark pixel is ringed by opaque pixels, so the light outline keeps a cursor visible over black.
TEST(Cursors, DarkPixelsNeverTouchTheClearBackground) {
    for (int id : {168, 169, 171, 172, 173, 174, 175, 176, 178, 179, 180}) {
        SCOPED_TRACE(id);
        const QImage image =
            QImage(QDir(assets_test::cursorsFolder()).filePath(QString("cursor%1.png").arg(id)))
                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
                if (qAlpha(pixel) == 0 || qGray(pixel) >= 128)
                    continue;
                for (int ny = y - 1; ny <= y + 1; ++ny) {
                    for (int nx = x - 1; nx <= x + 1; ++nx) {
                        // A dark pixel on the image's border fails, since some of its neighbours
                        // lie outside the image.
                        const bool inside = image.rect().contains(nx, ny);
                        EXPECT_TRUE(inside && opaque(image, nx, ny)) << "dark " << x << "," << y;
                    }
                }
            }
        }
    }
}
