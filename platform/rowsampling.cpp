#include "platform/rowsampling.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::blit {

namespace {

#ifdef __SSE2__
__m128 load4(const QRgb* p) {
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

void store4(QRgb* p, __m128 v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}

// Four pixels out of every eight, per block; one cache line of `ahead` fetched per two blocks.
void everySecond(const QRgb* src, QRgb* dst, int blocks, const QRgb* ahead) {
    for (int b = 0; b < blocks; ++b) {
        const QRgb* s = src + 8 * b;
        if ((b & 1) == 0)
            __builtin_prefetch(ahead + 8 * b);
        store4(dst + 4 * b, _mm_shuffle_ps(load4(s), load4(s + 4), _MM_SHUFFLE(2, 0, 2, 0)));
    }
}

// Four pixels out of every sixteen, per block; one cache line of `ahead` fetched per block.
void everyFourth(const QRgb* src, QRgb* dst, int blocks, const QRgb* ahead) {
    for (int b = 0; b < blocks; ++b) {
        const QRgb* s = src + 16 * b;
        __builtin_prefetch(ahead + 16 * b);
        const __m128 firstTwo = _mm_shuffle_ps(load4(s), load4(s + 4), _MM_SHUFFLE(0, 0, 0, 0));
        const __m128 lastTwo = _mm_shuffle_ps(load4(s + 8), load4(s + 12), _MM_SHUFFLE(0, 0, 0, 0));
        store4(dst + 4 * b, _mm_shuffle_ps(firstTwo, lastTwo, _MM_SHUFFLE(2, 0, 2, 0)));
    }
}
#endif

} // namespace

void sampleRow(const QRgb* src, qsizetype available, int step, QRgb* dst, int n, const QRgb* ahead) {
    int i = 0;
#ifdef __SSE2__
    // A block reads 4 * step pixels from its first sample on: the last blocks may not fit the row.
    if (step == 2 || step == 4) {
        const int blocks = int(std::min<qsizetype>(n / 4, available / (4 * step)));
        (step == 2 ? everySecond : everyFourth)(src, dst, blocks, ahead);
        i = 4 * blocks;
    }
#endif
    for (; i < n; ++i) {
        if ((i & 3) == 0)
            __builtin_prefetch(ahead + qsizetype(i) * step);
        dst[i] = src[qsizetype(i) * step];
    }
}

} // namespace platform::blit
