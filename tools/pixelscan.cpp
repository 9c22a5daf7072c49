/*
 * Builds the paint bucket's row scans from vector compares: each pixel's RGB bits are masked and
 * compared with the wanted colour lane by lane, and the lane results are packed into one bit per
 * pixel. matchBits turns a row into such a bit mask and paintMasked writes the paint colour back
 * through it; both go to the AVX2 routines when the scanner was built to use them, else work with
 * SSE2 where it is built and finish the last pixels one by one.
 */
#include "tools/pixelscan.h"

#include <algorithm>

#ifdef TESSIVAR_PIXELSCAN_AVX2
#include <immintrin.h>
#endif

namespace pixelscan {

bool hasAvx2() {
#ifdef TESSIVAR_PIXELSCAN_AVX2
    // The processor query runs on the first call only; the static keeps its answer for the rest of
    // the program.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

void RowScanner::matchBits(const quint32* row, int width, std::uint64_t* words) const {
#ifdef TESSIVAR_PIXELSCAN_AVX2
    if (avx2_) {
        matchBitsAvx2(row, width, rgb_, words);
        return;
    }
#endif
    int x = 0;
#ifdef __SSE2__
    for (; x + 64 <= width; x += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 64; k += 16) {
            // For each group of 16 pixels, four compares give all-ones or zero lanes, two
            // saturating packs narrow them to 16 bytes in pixel order, and movemask turns those
            // into 16 bits placed at bit k.
            const __m128i a = matchLanes(row + x + k), b = matchLanes(row + x + k + 4);
            const __m128i c = matchLanes(row + x + k + 8), d = matchLanes(row + x + k + 12);
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
            word |= std::uint64_t(unsigned(_mm_movemask_epi8(bytes))) << k;
        }
        words[x / 64] = word;
    }
#endif
    // The pixels past the last whole 64, or the whole row without SSE2, are tested one by one; the
    // loop stops at width, so the unused top bits of the last word stay clear.
    for (; x < width; x += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 64 && x + k < width; ++k)
            word |= std::uint64_t(matches(row[x + k])) << k;
        words[x / 64] = word;
    }
}

void RowScanner::paintMasked(quint32* row, const std::uint64_t* mask, int width) const {
#ifdef TESSIVAR_PIXELSCAN_AVX2
    if (avx2_) {
        paintMaskedAvx2(row, mask, width, paint_);
        return;
    }
#endif
    const int whole = width / 64; // the words standing for 64 pixels
    for (int w = 0; w * 64 < width;) {
        const std::uint64_t m = mask[w];
        if (m == 0) {
            ++w;
            continue;
        }
        // A run of full words is painted in one call; it stays among whole words, so for width 150
        // (whole 2) word 2, covering pixels 128 to 149, never joins it.
        if (m == ~std::uint64_t(0) && w < whole) { // a stretch of whole words is one run
            int end = w + 1;
            while (end < whole && mask[end] == ~std::uint64_t(0))
                ++end;
            paint(row, w * 64, end * 64);
            w = end;
            continue;
        }
        quint32* const pixels = row + w * 64;
        const int n = std::min(64, width - w * 64);
        ++w;
        int k = 0;
#ifdef __SSE2__
        const __m128i bit = _mm_setr_epi32(1, 2, 4, 8);
        for (; k + 4 <= n; k += 4) {
            // Four bits of the mask from k are broadcast, ANDed with 1, 2, 4 and 8 and compared,
            // giving all-ones lanes for the pixels to paint; the store keeps the other pixels' old
            // values.
            const __m128i lanes = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(int(m >> k) & 0xf), bit), bit);
            auto* p = reinterpret_cast<__m128i*>(pixels + k);
            const __m128i v = _mm_loadu_si128(p);
            _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(lanes, paint4_), _mm_andnot_si128(lanes, v)));
        }
#endif
        for (; k < n; ++k)
            if ((m >> k) & 1)
                pixels[k] = paint_;
    }
}

#ifdef TESSIVAR_PIXELSCAN_AVX2

namespace {

__attribute__((target("avx2"))) __m256i matchLanes(const quint32* p, __m256i rgbBits, __m256i rgb) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    return _mm256_cmpeq_epi32(_mm256_and_si256(v, rgbBits), rgb);
}

// Bit i set when pixel i of the 32 at p has the colour.
__attribute__((target("avx2"))) std::uint32_t match32(const quint32* p, __m256i rgbBits, __m256i rgb) {
    const __m256i ab = _mm256_packs_epi32(matchLanes(p, rgbBits, rgb), matchLanes(p + 8, rgbBits, rgb));
    const __m256i cd = _mm256_packs_epi32(matchLanes(p + 16, rgbBits, rgb), matchLanes(p + 24, rgbBits, rgb));
    // The packs work within 128-bit halves: put the groups of four back in pixel order.
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_packs_epi16(ab, cd), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    // Each 32-bit lane became one of 32 bytes, so the bytes' sign bits give one bit per pixel.
    return std::uint32_t(_mm256_movemask_epi8(bytes));
}

__attribute__((target("avx2"))) void store8(quint32* p, __m256i colour) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), colour);
}

} // namespace

__attribute__((target("avx2"))) void matchBitsAvx2(const quint32* row, int width, quint32 rgb,
                                                   std::uint64_t* words) {
    const __m256i rgbBits = _mm256_set1_epi32(int(kRgbBits));
    const __m256i want = _mm256_set1_epi32(int(rgb));
    int x = 0;
    // Two 32-pixel masks make one word, the second in the high half.
    for (; x + 64 <= width; x += 64)
        words[x / 64] = match32(row + x, rgbBits, want) | std::uint64_t(match32(row + x + 32, rgbBits, want))
                                                              << 32;
    for (; x < width; x += 64) {
        std::uint64_t word = 0;
        for (int k = 0; k < 64 && x + k < width; ++k)
            word |= std::uint64_t((row[x + k] & kRgbBits) == rgb) << k;
        words[x / 64] = word;
    }
}

__attribute__((target("avx2"))) void paintAvx2(quint32* row, int from, int to, quint32 paint) {
    const __m256i colour = _mm256_set1_epi32(int(paint));
    int x = from;
    for (; x + 32 <= to; x += 32) {
        store8(row + x, colour);
        store8(row + x + 8, colour);
        store8(row + x + 16, colour);
        store8(row + x + 24, colour);
    }
    for (; x + 8 <= to; x += 8)
        store8(row + x, colour);
    // From 0 to 13: one store covers 0 to 7, then the last store covers 5 to 12; this needs at
    // least 8 pixels in the run.
    if (x < to)
        store8(row + to - 8, colour); // overlaps pixels already painted
}

__attribute__((target("avx2"))) void paintMaskedAvx2(quint32* row, const std::uint64_t* mask, int width,
                                                     quint32 paint) {
    const __m256i colour = _mm256_set1_epi32(int(paint));
    const __m256i bit = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const int whole = width / 64;
    for (int w = 0; w * 64 < width;) {
        const std::uint64_t m = mask[w];
        if (m == 0) {
            ++w;
            continue;
        }
        if (m == ~std::uint64_t(0) && w < whole) {
            int end = w + 1;
            while (end < whole && mask[end] == ~std::uint64_t(0))
                ++end;
            paintAvx2(row, w * 64, end * 64, paint);
            w = end;
            continue;
        }
        quint32* const pixels = row + w * 64;
        const int n = std::min(64, width - w * 64);
        ++w;
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            // As in the SSE2 path, eight mask bits become lane masks against 1 to 128, and blendv
            // takes the paint colour only in those lanes.
            const __m256i lanes =
                _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(int(m >> k) & 0xff), bit), bit);
            auto* p = reinterpret_cast<__m256i*>(pixels + k);
            _mm256_storeu_si256(p, _mm256_blendv_epi8(_mm256_loadu_si256(p), colour, lanes));
        }
        for (; k < n; ++k)
            if ((m >> k) & 1)
                pixels[k] = paint;
    }
}

#endif

} // namespace pixelscan
