#include "tools/filler.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 kRgbBits = 0x00ffffffu;

bool matches(quint32 pixel, quint32 rgb) {
    return (pixel & kRgbBits) == rgb;
}

#ifdef __SSE2__
// Bit i set when lane i of the four pixels at p has the RGB rgb.
int matchMask(const quint32* p, __m128i rgbBits, __m128i rgb) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, rgbBits), rgb)));
}
#endif

// First index in [x, end) whose pixel is not rgb, or end.
int findMismatch(const quint32* row, int x, int end, quint32 rgb) {
#ifdef __SSE2__
    const __m128i rgbBits = _mm_set1_epi32(int(kRgbBits));
    const __m128i want = _mm_set1_epi32(int(rgb));
    for (; x + 4 <= end; x += 4) {
        const int m = matchMask(row + x, rgbBits, want);
        if (m != 0xf)
            return x + std::countr_one(unsigned(m));
    }
#endif
    while (x < end && matches(row[x], rgb))
        ++x;
    return x;
}

// First index in [x, end) whose pixel is rgb, or end (or x when x > end).
int findMatch(const quint32* row, int x, int end, quint32 rgb) {
#ifdef __SSE2__
    const __m128i rgbBits = _mm_set1_epi32(int(kRgbBits));
    const __m128i want = _mm_set1_epi32(int(rgb));
    for (; x + 4 <= end; x += 4) {
        const int m = matchMask(row + x, rgbBits, want);
        if (m != 0)
            return x + std::countr_zero(unsigned(m));
    }
#endif
    while (x < end && !matches(row[x], rgb))
        ++x;
    return x;
}

// Largest index <= x whose pixel is not rgb, or -1.
int findMismatchLeftwards(const quint32* row, int x, quint32 rgb) {
#ifdef __SSE2__
    const __m128i rgbBits = _mm_set1_epi32(int(kRgbBits));
    const __m128i want = _mm_set1_epi32(int(rgb));
    for (; x >= 3; x -= 4) {
        const unsigned misses = unsigned(~matchMask(row + x - 3, rgbBits, want)) & 0xfu;
        if (misses != 0)
            return x - 3 + std::bit_width(misses) - 1;
    }
#endif
    while (x >= 0 && matches(row[x], rgb))
        --x;
    return x;
}

} // namespace

QRect Filler::Fill(int x, int y, QRgb newColour, QRgb oldColour, QImage& image) {
    const quint32 oldRgb = oldColour & kRgbBits;
    const quint32 newPixel = 0xff000000u | newColour;
    const int width = image.width();
    const int height = image.height();
    // Equal colours would refill the same pixels for ever.
    if (image.format() != QImage::Format_RGB32 || (newColour & kRgbBits) == oldRgb || x < 0 || y < 0 ||
        x >= width || y >= height)
        return {};
    if (!matches(reinterpret_cast<const quint32*>(image.constScanLine(y))[x], oldRgb))
        return {};

    // Non-const bits() first, so that an image sharing its pixels gets its own copy before any write.
    uchar* const bits = image.bits();
    if (bits == nullptr)
        return {};
    const qsizetype stride = image.bytesPerLine();
    auto rowAt = [bits, stride](int row) { return reinterpret_cast<quint32*>(bits + row * stride); };

    stack_.clear();
    auto push = [this, height](int row, int left, int right, int direction) {
        if (row >= 0 && row < height)
            stack_.push_back({row, left, right, direction});
    };
    push(y, x, x, 1);
    push(y + 1, x, x, -1);

    int minX = x, maxX = x, minY = y, maxY = y;
    while (!stack_.empty()) {
        const Segment s = stack_.back();
        stack_.pop_back();
        quint32* const row = rowAt(s.y);

        // A run through the parent span's left end may reach further left, back under the parent row.
        int runStart;
        int scanFrom;
        const int leftStop = findMismatchLeftwards(row, s.left, oldRgb);
        if (leftStop < s.left) {
            runStart = leftStop + 1;
            if (runStart < s.left)
                push(s.y + s.direction, runStart, s.left - 1, -s.direction);
            scanFrom = s.left + 1;
        } else {
            runStart = findMatch(row, s.left + 1, s.right + 1, oldRgb);
            scanFrom = runStart + 1;
        }
        if (runStart > s.right)
            continue;

        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
        minX = std::min(minX, runStart);
        for (;;) {
            const int runEnd = findMismatch(row, scanFrom, width, oldRgb); // one past the run
            std::fill(row + runStart, row + runEnd, newPixel);
            maxX = std::max(maxX, runEnd - 1);
            push(s.y - s.direction, runStart, runEnd - 1, s.direction);
            if (runEnd > s.right + 1)
                push(s.y + s.direction, s.right + 1, runEnd - 1, -s.direction);
            runStart = findMatch(row, runEnd + 1, s.right + 1, oldRgb);
            if (runStart > s.right)
                break;
            scanFrom = runStart + 1;
        }
    }
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}
