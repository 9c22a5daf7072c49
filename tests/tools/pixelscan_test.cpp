// The paint bucket's row helpers, both with and (where the processor has it) without AVX2, against
// plain loops over every width around the sizes they work in.
#include "tools/pixelscan.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// kRgb's alpha byte is zero, and the helpers compare RGB only. The rows below give alpha 0 or 0xff
// at random, and both must count as a match.
constexpr quint32 kRgb = 0x00123456u;
constexpr quint32 kPaint = 0xffabcdefu;
constexpr quint32 kBeside = 0xfeedf00du; // around the row, where no helper may write

// The plain path is always tested, and the AVX2 path as well when the processor reports it.
std::vector<bool> avx2Settings() {
    std::vector<bool> settings{false};
    if (pixelscan::hasAvx2())
        settings.push_back(true);
    return settings;
}

TEST(PixelScan, MatchBitsMarksExactlyThePixelsOfTheColour) {
    std::mt19937 random(3);
    for (const bool avx2 : avx2Settings()) {
        const pixelscan::RowScanner scanner(kRgb, kPaint, avx2);
        for (int width = 1; width <= 200; ++width) {
            std::vector<quint32> row(static_cast<std::size_t>(width));
            for (quint32& p : row) // alpha bytes vary; the near miss differs in blue only
                p = (random() % 3 == 0 ? kRgb + 1 : kRgb) | (random() % 2 == 0 ? 0xff000000u : 0u);
            // The words start as all ones, so any bit matchBits leaves set shows up. That includes
            // bits past width in the last word, which must come back zero.
            std::vector<std::uint64_t> words(std::size_t(width + 63) / 64, ~std::uint64_t(0));
            scanner.matchBits(row.data(), width, words.data());
            for (int x = 0; x < int(words.size()) * 64; ++x) {
                const bool expected = x < width && (row[std::size_t(x)] & 0xffffffu) == kRgb;
                ASSERT_EQ(bool(words[std::size_t(x) / 64] >> (x % 64) & 1), expected)
                    << "avx2 " << avx2 << " width " << width << " pixel " << x;
            }
        }
    }
}

TEST(PixelScan, PaintWritesExactlyTheRun) {
    constexpr int kWidth = 150;
    for (const bool avx2 : avx2Settings()) {
        const pixelscan::RowScanner scanner(kRgb, kPaint, avx2);
        // from runs 0 to 8 and to runs up to 150, so each start offset meets every run length.
        for (int from = 0; from < 9; ++from)
            for (int to = from + 1; to <= kWidth; ++to) {
                // One extra pixel at each end holds kBeside, and index -1 is real memory because
                // the helper gets row.data()+1. A write before from or at to therefore shows.
                std::vector<quint32> row(kWidth + 2, kBeside);
                scanner.paint(row.data() + 1, from, to);
                for (int x = -1; x <= kWidth; ++x)
                    ASSERT_EQ(row[std::size_t(x + 1)], x >= from && x < to ? kPaint : kBeside)
                        << "avx2 " << avx2 << " run " << from << ".." << to << " pixel " << x;
            }
    }
}

TEST(PixelScan, PaintMaskedWritesExactlyTheMarkedPixels) {
    std::mt19937 random(5);
    for (const bool avx2 : avx2Settings()) {
        const pixelscan::RowScanner scanner(kRgb, kPaint, avx2);
        for (int width = 1; width <= 260; ++width) {
            std::vector<std::uint64_t> mask(std::size_t(width + 63) / 64);
            const unsigned density = random() % 4; // empty, sparse, dense and full words all occur
            for (int x = 0; x < width; ++x)
                if (density == 3 || random() % 3 < density)
                    mask[std::size_t(x) / 64] |= std::uint64_t(1) << (x % 64);
            // Random values fill the row and both border pixels. Every unmarked pixel must keep
            // its value.
            std::vector<quint32> row(std::size_t(width) + 2);
            for (quint32& p : row)
                p = quint32(random());
            const std::vector<quint32> before = row;
            scanner.paintMasked(row.data() + 1, mask.data(), width);
            for (int x = -1; x <= width; ++x) {
                const bool marked = x >= 0 && x < width && (mask[std::size_t(x) / 64] >> (x % 64) & 1);
                ASSERT_EQ(row[std::size_t(x + 1)], marked ? kPaint : before[std::size_t(x + 1)])
                    << "avx2 " << avx2 << " width " << width << " pixel " << x;
            }
        }
    }
}

} // namespace
