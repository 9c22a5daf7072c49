#include "tools/pixelscan.h"

#ifdef TESSIVAR_PIXELSCAN_AVX2
#include <immintrin.h>
#endif

namespace pixelscan {

bool hasAvx2() {
#ifdef TESSIVAR_PIXELSCAN_AVX2
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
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
    if (x < to)
        store8(row + to - 8, colour); // overlaps pixels already painted
}

#endif

} // namespace pixelscan
