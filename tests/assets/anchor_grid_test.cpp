#include "editor_images_support.h"

#include <QColor>

#include <gtest/gtest.h>

#include <array>

using assets_test::editorImage;

namespace {

// The Canvas Size dialog's mapping of a point to a column (and likewise a row).
int cellOf(int coordinate) {
    return coordinate < 24 ? 0 : (coordinate <= 46 ? 1 : 2);
}

// How much ink each cell of the grid holds: darkness summed over the pixels that are not grid line.
std::array<double, 9> inkPerCell(const QImage& image) {
    std::array<double, 9> ink{};
    const QRgb line = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != line)
                ink[cellOf(y) * 3 + cellOf(x)] += 255 - QColor(row[x]).lightness();
        }
    }
    return ink;
}

} // namespace

// The chosen cell is where a click picks it: the mark of anchor n lies in the cell the dialog maps
// to n, in both the enabled and the disabled grid.
TEST(AnchorGrid, ChosenCellIsMarkedWhereAClickPicksIt) {
    for (const char* prefix : {"CropAnchor", "CropAnchorDisabled"}) {
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(prefix + std::to_string(n));
            const QImage& image = editorImage(QString("%1%2.pct").arg(prefix).arg(n));
            ASSERT_FALSE(image.isNull());
            const std::array<double, 9> ink = inkPerCell(image);
            for (int cell = 0; cell < 9; ++cell) {
                if (cell != n - 1) {
                    EXPECT_GT(ink[n - 1], ink[cell]) << "cell " << cell + 1;
                }
            }
        }
    }
}

TEST(AnchorGrid, DisabledGridIsPalerThanTheEnabledOne) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        const std::array<double, 9> enabled = inkPerCell(editorImage(QString("CropAnchor%1.pct").arg(n)));
        const std::array<double, 9> disabled =
            inkPerCell(editorImage(QString("CropAnchorDisabled%1.pct").arg(n)));
        EXPECT_LT(disabled[n - 1], enabled[n - 1] / 2);
    }
}
