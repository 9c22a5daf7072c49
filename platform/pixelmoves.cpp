#include "platform/pixelmoves.h"

#include "platform/parallelrows.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

#if defined(__SSE2__)
// Transposes the 4 x 4 block whose rows start at a, b, c and d: out[j] is its column j, top to bottom.
inline void transposeBlock(const quint32* a, const quint32* b, const quint32* c, const quint32* d,
                           __m128i* out) {
    const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
    const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
    out[0] = _mm_unpacklo_epi64(t0, t2);
    out[1] = _mm_unpackhi_epi64(t0, t2);
    out[2] = _mm_unpacklo_epi64(t1, t3);
    out[3] = _mm_unpackhi_epi64(t1, t3);
}
#endif

// A quarter turn of 32-bit pixels at close to the speed of a copy. Rows of a big picture lie a
// power of two apart, so walking a column misses the cache on every pixel; instead each 32 x 32
// tile is copied row by row into a small buffer and written out transposed, in 4 x 4 blocks, a
// whole cache line of each dest row at a time and past the cache, as nothing reads it soon. Each
// thread takes a band of source columns, which are whole dest rows apart from every other thread's.
// Clockwise, source (x, y) lands on (height - 1 - y, x); else on (y, width - 1 - x); the source's
// rows taken bottom first when upsideDown.
template <bool Clockwise> void turnTiles(QImage& dest, const QImage& source, bool upsideDown) {
    constexpr int kTile = 32;
    const int width = source.width(), height = source.height();
    uchar* const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const uchar* const sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    const auto sourceRow = [&](int y) {
        return reinterpret_cast<const quint32*>(sourceBits +
                                                (upsideDown ? height - 1 - y : y) * sourceStride);
    };
    // Where source (x, y) lands.
    const auto target = [&](int x, int y) {
        const int u = Clockwise ? height - 1 - y : y;
        const int v = Clockwise ? x : width - 1 - x;
        return reinterpret_cast<quint32*>(destBits + v * destStride) + u;
    };
    const auto turnOne = [&](int x, int y) { *target(x, y) = sourceRow(y)[x]; };
    const int tileRows = height / kTile * kTile;
#if defined(__SSE2__)
    // Stores past the cache need 16-byte aligned addresses: every block of four starts on one when
    // the rows do and, turning clockwise, the height is a multiple of four.
    const bool streaming =
        (quintptr(destBits) % 16 == 0) && destStride % 16 == 0 && (!Clockwise || height % 4 == 0);
#endif
    // Moving pixels is bound by memory bandwidth, which a few threads fill.
    constexpr unsigned kThreads = 4;
    forRowRanges(
        (width + kTile - 1) / kTile, qint64(width) * height,
        [&](int firstBand, int endBand) {
            alignas(64) quint32 tile[kTile][kTile];
            for (int tileX = firstBand * kTile; tileX < std::min(width, endBand * kTile); tileX += kTile) {
                const bool wholeTiles = tileX + kTile <= width;
                for (int tileY = 0; tileY < height; tileY += kTile) {
                    if (!wholeTiles || tileY >= tileRows) { // the ragged edges, pixel by pixel
                        for (int y = tileY; y < std::min(height, tileY + kTile); ++y) {
                            for (int x = tileX; x < std::min(width, tileX + kTile); ++x)
                                turnOne(x, y);
                        }
                        continue;
                    }
                    for (int i = 0; i < kTile; ++i)
                        std::memcpy(tile[i], sourceRow(tileY + i) + tileX, sizeof tile[i]);
                    for (int j0 = 0; j0 < kTile; j0 += 4) {
                        for (int i0 = 0; i0 < kTile; i0 += 4) {
#if defined(__SSE2__)
                            __m128i columns[4];
                            transposeBlock(tile[i0] + j0, tile[i0 + 1] + j0, tile[i0 + 2] + j0,
                                           tile[i0 + 3] + j0, columns);
                            for (int j = 0; j < 4; ++j) {
                                // Turning clockwise, the block's bottom pixel lands leftmost.
                                const __m128i pixels =
                                    Clockwise ? _mm_shuffle_epi32(columns[j], _MM_SHUFFLE(0, 1, 2, 3))
                                              : columns[j];
                                auto* to = reinterpret_cast<__m128i*>(
                                    target(tileX + j0 + j, tileY + i0 + (Clockwise ? 3 : 0)));
                                if (streaming)
                                    _mm_stream_si128(to, pixels);
                                else
                                    _mm_storeu_si128(to, pixels);
                            }
#else
                            for (int j = j0; j < j0 + 4; ++j) {
                                for (int i = i0; i < i0 + 4; ++i)
                                    *target(tileX + j, tileY + i) = tile[i][j];
                            }
#endif
                        }
                    }
                }
            }
#if defined(__SSE2__)
            _mm_sfence(); // the streamed stores are seen before the threads join
#endif
        },
        kThreads);
}

template <typename T> void copyRow(T* dest, const T* source, int width, bool reversed) {
    if (!reversed) {
        std::memcpy(dest, source, size_t(width) * sizeof(T));
        return;
    }
    if constexpr (sizeof(T) == 4) {
        // Four pixels at a time: reversing each group of four in a register keeps the copy at the
        // speed of a plain one.
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            const T* from = source + width - i - 4;
            T group[4];
            std::memcpy(group, from, sizeof group);
            const T reversed[4] = {group[3], group[2], group[1], group[0]};
            std::memcpy(dest + i, reversed, sizeof reversed);
        }
        std::reverse_copy(source, source + width - i, dest + i);
        return;
    }
    std::reverse_copy(source, source + width, dest);
}

// Row by row: dest row v = source row (flipRows ? height - 1 - v : v), reversed when flipColumns.
template <typename T> void mirrorRows(QImage& dest, const QImage& source, bool flipColumns, bool flipRows) {
    const int width = source.width(), height = source.height();
    uchar* const destBits = dest.bits(); // detached once, before the threads take rows
    const qsizetype destStride = dest.bytesPerLine();
    // Moving pixels is bound by memory bandwidth, which a few threads fill.
    constexpr unsigned kThreads = 4;
    forRowRanges(
        height, qint64(width) * height,
        [&](int first, int end) {
            for (int v = first; v < end; ++v) {
                const int y = flipRows ? height - 1 - v : v;
                copyRow(reinterpret_cast<T*>(destBits + v * destStride),
                        reinterpret_cast<const T*>(source.constScanLine(y)), width, flipColumns);
            }
        },
        kThreads);
}

} // namespace

void mirrorPixels(QImage& dest, const QImage& source, bool flipColumns, bool flipRows) {
    if (source.depth() == 32)
        mirrorRows<quint32>(dest, source, flipColumns, flipRows);
    else
        mirrorRows<uchar>(dest, source, flipColumns, flipRows);
}

void turnPixels(QImage& dest, const QImage& source, bool clockwise, bool sourceUpsideDown) {
    if (clockwise)
        turnTiles<true>(dest, source, sourceUpsideDown);
    else
        turnTiles<false>(dest, source, sourceUpsideDown);
}

} // namespace platform
