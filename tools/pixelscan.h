#pragma once

// Scan-line helpers of the paint bucket: finding and painting runs of one RGB in a row of
// Format_RGB32 pixels, and a row's pixels of that RGB as bits; four pixels at a time where SSE2 is
// there, eight for whole rows and long runs where the processor has AVX2. Alpha bytes are ignored
// when comparing.

#include <QtGlobal>

#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define TESSIVAR_PIXELSCAN_AVX2 1
#endif

namespace pixelscan {

inline constexpr quint32 kRgbBits = 0x00ffffffu;

// Whether the processor can run the AVX2 routines (checked once; false where they are not built).
bool hasAvx2();

#ifdef TESSIVAR_PIXELSCAN_AVX2
// As RowScanner::matchBits and RowScanner::paint (which call them), on a processor with AVX2.
void matchBitsAvx2(const quint32* row, int width, quint32 rgb, std::uint64_t* words);
void paintAvx2(quint32* row, int from, int to, quint32 paint); // to - from >= 8
void paintMaskedAvx2(quint32* row, const std::uint64_t* mask, int width, quint32 paint);
#endif

// One fill's colours, kept in registers.
class RowScanner {
public:
    RowScanner(quint32 rgb, quint32 paint, bool useAvx2 = hasAvx2())
        : rgb_(rgb), paint_(paint), avx2_(useAvx2)
#ifdef __SSE2__
          ,
          rgbBits4_(_mm_set1_epi32(int(kRgbBits))), rgb4_(_mm_set1_epi32(int(rgb))),
          paint4_(_mm_set1_epi32(int(paint)))
#endif
    {
    }

    bool matches(quint32 pixel) const {
        return (pixel & kRgbBits) == rgb_;
    }

    // First index in [x, end) whose pixel is not the colour, or end.
    int findMismatch(const quint32* row, int x, int end) const {
#ifdef __SSE2__
        for (; x + 4 <= end; x += 4) {
            const unsigned m = match4(row + x);
            if (m != 0xf)
                return x + std::countr_one(m);
        }
#endif
        while (x < end && matches(row[x]))
            ++x;
        return x;
    }

    // First index in [x, end) whose pixel is the colour, or end (x when x > end).
    int findMatch(const quint32* row, int x, int end) const {
#ifdef __SSE2__
        for (; x + 4 <= end; x += 4) {
            const unsigned m = match4(row + x);
            if (m != 0)
                return x + std::countr_zero(m);
        }
#endif
        while (x < end && !matches(row[x]))
            ++x;
        return x;
    }

    // Largest index <= x whose pixel is not the colour, or -1.
    int findMismatchLeftwards(const quint32* row, int x) const {
#ifdef __SSE2__
        for (; x >= 3; x -= 4) {
            const unsigned misses = ~match4(row + x - 3) & 0xfu;
            if (misses != 0)
                return x - 3 + std::bit_width(misses) - 1;
        }
#endif
        while (x >= 0 && matches(row[x]))
            --x;
        return x;
    }

    // Gives [from, to) the paint colour; from < to.
    void paint(quint32* row, int from, int to) const {
#ifdef TESSIVAR_PIXELSCAN_AVX2
        if (to - from >= kLongRun && avx2_) {
            paintAvx2(row, from, to, paint_);
            return;
        }
#endif
#ifdef __SSE2__
        // Short runs, the common case in a maze, take two or four stores that may overlap.
        const int length = to - from;
        if (length >= 4) {
            if (length <= 8) {
                store4(row + from);
                store4(row + to - 4);
            } else if (length <= 16) {
                store4(row + from);
                store4(row + from + 4);
                store4(row + to - 8);
                store4(row + to - 4);
            } else {
                int x = from;
                for (; x + 16 <= to; x += 16) {
                    store4(row + x);
                    store4(row + x + 4);
                    store4(row + x + 8);
                    store4(row + x + 12);
                }
                for (; x < to - 4; x += 4)
                    store4(row + x);
                store4(row + to - 4);
            }
            return;
        }
#else
        if (to - from >= 4) {
            for (int x = from; x < to; ++x)
                row[x] = paint_;
            return;
        }
#endif
        // One to three pixels, written without a loop (the writes may coincide).
        row[from] = paint_;
        row[from + (to - from > 1)] = paint_;
        row[to - 1] = paint_;
    }

    // Gives the paint colour to the pixels whose bits are set in mask (laid out as by matchBits); the
    // pixels between them in the same 64 are read and written back unchanged. The cost goes with
    // the width, whatever the number of runs.
    void paintMasked(quint32* row, const std::uint64_t* mask, int width) const;

    // Bit i % 64 of words[i / 64] set when pixel i has the colour; bits past width are clear.
    void matchBits(const quint32* row, int width, std::uint64_t* words) const;

private:
#ifdef __SSE2__
    __m128i matchLanes(const quint32* p) const {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        return _mm_cmpeq_epi32(_mm_and_si128(v, rgbBits4_), rgb4_);
    }
    void store4(quint32* p) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), paint4_);
    }
    // Bit i set when pixel i of the four at p has the colour.
    unsigned match4(const quint32* p) const {
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(matchLanes(p))));
    }
#endif

    // Runs from this length on are worth a call.
    static constexpr int kLongRun = 32;

    quint32 rgb_;
    quint32 paint_;
    bool avx2_;
#ifdef __SSE2__
    __m128i rgbBits4_;
    __m128i rgb4_;
    __m128i paint4_;
#endif
};

} // namespace pixelscan
