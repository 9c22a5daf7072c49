#include "editor_images_support.h"

#include <gtest/gtest.h>

#include <vector>

using assets_test::editorImage;

namespace {

// The editor repeats a frame's top row and left column every 64 pixels into 1-bit strips.
constexpr int kTile = 64;

std::vector<bool> topRow(const QImage& image) {
    std::vector<bool> black;
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    for (int x = 0; x < kTile; ++x)
        black.push_back(qGray(row[x]) < 128);
    return black;
}

std::vector<bool> leftColumn(const QImage& image) {
    std::vector<bool> black;
    for (int y = 0; y < kTile; ++y)
        black.push_back(qGray(reinterpret_cast<const QRgb*>(image.constScanLine(y))[0]) < 128);
    return black;
}

// Lengths of the dashes of a line repeated end to end, measured round the loop so that a dash
// crossing the seam between two tiles counts once.
std::vector<int> cyclicDashes(const std::vector<bool>& line) {
    const int n = int(line.size());
    int start = 0;
    while (start < n && line[start] == line[(start + n - 1) % n])
        ++start;
    std::vector<int> dashes;
    if (start == n)
        return dashes;
    int length = 0;
    for (int i = 0; i < n; ++i) {
        const int at = (start + i) % n;
        if (i > 0 && line[at] != line[(at + n - 1) % n]) {
            dashes.push_back(length);
            length = 0;
        }
        ++length;
    }
    dashes.push_back(length);
    return dashes;
}

std::vector<bool> shifted(const std::vector<bool>& line, int by) {
    const int n = int(line.size());
    std::vector<bool> out(n);
    for (int i = 0; i < n; ++i)
        out[((i + by) % n + n) % n] = line[i];
    return out;
}

} // namespace

TEST(MarchingAnts, FramesTileIntoEvenDashesWithoutSeams) {
    for (int f = 1; f <= 8; ++f) {
        SCOPED_TRACE(f);
        const QImage& frame = editorImage(QString("MarchingAnts%1.pct").arg(f));
        ASSERT_EQ(frame.size(), QSize(kTile, kTile));
        for (const std::vector<bool>& line : {topRow(frame), leftColumn(frame)}) {
            const std::vector<int> dashes = cyclicDashes(line);
            ASSERT_GE(dashes.size(), 4u) << "needs black and white dashes";
            for (int length : dashes)
                EXPECT_EQ(length, dashes.front());
        }
    }
}

// Each frame moves the dashes one pixel on, the same way every time, and frame 8 leads back to 1.
TEST(MarchingAnts, EachFrameShiftsTheDashesOneStep) {
    const std::vector<bool> first = topRow(editorImage("MarchingAnts1.pct"));
    const std::vector<bool> second = topRow(editorImage("MarchingAnts2.pct"));
    const int direction = shifted(first, 1) == second ? 1 : -1;
    for (int f = 1; f <= 8; ++f) {
        SCOPED_TRACE(f);
        const QImage& frame = editorImage(QString("MarchingAnts%1.pct").arg(f));
        const QImage& next = editorImage(QString("MarchingAnts%1.pct").arg(f % 8 + 1));
        EXPECT_EQ(shifted(topRow(frame), direction), topRow(next));
        EXPECT_EQ(shifted(leftColumn(frame), direction), leftColumn(next));
    }
}
