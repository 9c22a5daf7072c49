/*
 * Carries out the per-pixel work of the live previews and whole-picture edits on 32-bit images:
 * constant-colour blends, two-picture blends, copies, mirrors and a search for the changed
 * rectangle. The blends and copyArea return early on an empty area, take the destination's
 * writable bits once so it detaches before any thread runs, then hand row ranges to splitRows.
 * Each blended row goes four pixels at a time through SSE2 when built with it, and through the
 * scalar mix for the remaining pixels. mirrorArea and differingArea run on the calling thread.
 */
#include "commands/pixelblend.h"

#include "commands/imagemath.h"
#include "platform/parallelrows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace commands {

namespace {

// The blends and copies are bound by memory bandwidth, which a few threads fill.
template <typename Work> void splitRows(int rows, qint64 pixels, Work&& work) {
    // The cap handed to forRowRanges, together with the pixel count it can weigh when splitting.
    constexpr unsigned kThreads = 4;
    platform::forRowRanges(rows, pixels, std::forward<Work>(work), kThreads);
}

// The qsizetype cast keeps y * bytesPerLine from overflowing int on large images. bits() on a
// shared image detaches it, which is why callers take dest.bits() before going parallel.
QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.bits() + qsizetype(y) * image.bytesPerLine());
}
// The const overload reads through constBits(), so source images are not detached.
const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constBits() + qsizetype(y) * image.bytesPerLine());
}

// Two channels at once in the 16-bit lanes of a 32-bit word (0x00RR00BB or 0x00AA00GG): each lane
// holds at most 255 * 255 + 255 + 127, so nothing carries into the next lane.
inline quint32 lanesDiv255(quint32 v) {
    // Adds 128 to each lane for rounding, then (v + v / 256) / 256 gives v / 255 rounded for these
    // ranges. Example: 255 * 255 = 65025 becomes 65153, plus 254 is 65407, shifted right is 255; 0
    // becomes 128, then 0.
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// a * keep + b * take per channel, divided by 255 and rounded; keep + take = 255.
inline QRgb mix(QRgb a, QRgb b, quint32 keep, quint32 take) {
    // Red and blue share one multiply, green and alpha another; the alpha lane's result is dropped
    // and alpha is forced to 255, as RGB32 keeps the top byte at 0xff.
    const quint32 redBlue = lanesDiv255((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * take);
    const quint32 green = lanesDiv255(((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * take);
    return 0xff000000u | redBlue | ((green & 0xffu) << 8);
}

#ifdef __SSE2__
// Four pixels at a time, each channel in a 16-bit lane (the same arithmetic as above).
inline __m128i div255(__m128i v) {
    // Unlike lanesDiv255 it adds no 128; callers fold the rounding into their sums. The shifts are
    // logical, so sums up to 65407 are read as unsigned 16-bit values.
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Runs vector(i) for whole groups of four pixels, then scalar(i) for the rest.
template <typename Scalar, typename Vector> void row(QRgb* out, int n, Scalar&& scalar, Vector&& vector) {
    // Loads and stores are unaligned, so rows may start anywhere; an n of 0 runs neither loop.
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), vector(i));
    for (; i < n; ++i)
        scalar(i);
}
#endif

// One row: out = in blended with the constant channel value k (0 or 255) by take.
void towardGreyRow(const QRgb* in, QRgb* out, int n, quint32 keep, quint32 take, quint32 k) {
    // k * 0x010101 repeats k in red, green and blue: 0 gives black, 255 white.
    const QRgb grey = 0xff000000u | (k * 0x010101u);
    auto scalar = [&](int i) { out[i] = mix(in[i], grey, keep, take); };
#ifdef __SSE2__
    // Since the grey is constant, k * take + 128 is one addend for all lanes; short() keeps its
    // 16-bit pattern, and 16-bit adds wrap alike for signed and unsigned, so values above 32767
    // still sum correctly.
    const __m128i zero = _mm_setzero_si128(), keepLanes = _mm_set1_epi16(short(keep)),
                  addLanes = _mm_set1_epi16(short(k * take + 128)), alpha = _mm_set1_epi32(int(0xff000000u));
    row(out, n, scalar, [&](int i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Each pixel's four bytes widen to 16-bit lanes, two pixels per half; the alpha lane is
        // computed too but overwritten by the final OR.
        const __m128i lo =
            div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), keepLanes), addLanes));
        const __m128i hi =
            div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), keepLanes), addLanes));
        // packus saturates signed 16-bit lanes, which never clips here because div255 leaves each
        // lane at most 255.
        return _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
    });
#else
    for (int i = 0; i < n; ++i)
        scalar(i);
#endif
}

// One row: out = a blended with b by take.
void mixRow(const QRgb* a, const QRgb* b, QRgb* out, int n, quint32 keep, quint32 take) {
    auto scalar = [&](int i) { out[i] = mix(a[i], b[i], keep, take); };
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), keepLanes = _mm_set1_epi16(short(keep)),
                  takeLanes = _mm_set1_epi16(short(take)), round = _mm_set1_epi16(128),
                  alpha = _mm_set1_epi32(int(0xff000000u));
    // Both products plus 128 are at most 255 * 255 + 128, because keep + take is 255, so the
    // 16-bit lanes hold them.
    auto half = [&](__m128i x, __m128i y) {
        return div255(_mm_add_epi16(
            _mm_add_epi16(_mm_mullo_epi16(x, keepLanes), _mm_mullo_epi16(y, takeLanes)), round));
    };
    row(out, n, scalar, [&](int i) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i lo = half(_mm_unpacklo_epi8(x, zero), _mm_unpacklo_epi8(y, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(x, zero), _mm_unpackhi_epi8(y, zero));
        return _mm_or_si128(_mm_packus_epi16(lo, hi), alpha);
    });
#else
    for (int i = 0; i < n; ++i)
        scalar(i);
#endif
}

} // namespace

void blendTowardGrey(const QImage& source, QRect area, QImage& dest, QPoint at, int level, bool towardWhite) {
    if (area.isEmpty())
        return;
    // Levels outside 0..255 are clamped. Example: level 64 toward white turns a channel of 100
    // into (100 * 191 + 255 * 64 + 128) / 255, which rounds to 139.
    const quint32 take = quint32(std::clamp(level, 0, 255)), keep = 255 - take;
    const quint32 k = towardWhite ? 255 : 0;
    const int width = area.width();
    const qint64 pixels = qint64(width) * area.height();
    dest.bits(); // detach once, before the threads take row pointers
    // Row j of the area reads source row area.top() + j and writes dest row at.y() + j, so the two
    // images may differ in size as long as both rectangles fit.
    splitRows(area.height(), pixels, [&](int first, int end) {
        for (int j = first; j < end; ++j)
            towardGreyRow(rowOf(source, area.top() + j) + area.left(), rowOf(dest, at.y() + j) + at.x(),
                          width, keep, take, k);
    });
}

void blendPictures(const QImage& older, const QImage& newer, QImage& dest, QRect area, int level) {
    if (area.isEmpty())
        return;
    const quint32 take = quint32(std::clamp(level, 0, 255)), keep = 255 - take;
    const int width = area.width();
    const qint64 pixels = qint64(width) * area.height();
    // As in blendTowardGrey, the detach happens before the threads take row pointers.
    dest.bits();
    splitRows(area.height(), pixels, [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const int y = area.top() + j;
            // All three images are addressed at the same rows and columns.
            mixRow(rowOf(older, y) + area.left(), rowOf(newer, y) + area.left(), rowOf(dest, y) + area.left(),
                   width, keep, take);
        }
    });
}

QRect differingArea(const QImage& a, const QImage& b) {
    const int width = a.width(), height = a.height();
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    // Only width pixels per row are compared, so padding bytes at the end of each scan line never
    // count.
    auto rowDiffers = [&](int y) { return std::memcmp(rowOf(a, y), rowOf(b, y), rowBytes) != 0; };
    int top = 0;
    while (top < height && !rowDiffers(top))
        ++top;
    if (top == height)
        return {};
    // Row top is known to differ, so this loop stops at or below it without a bound check.
    int bottom = height - 1;
    while (!rowDiffers(bottom))
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* ra = rowOf(a, y);
        const QRgb* rb = rowOf(b, y);
        int x = 0;
        // The scan stops at the left edge found so far, since only a smaller one can change the
        // result; the right scan likewise stops at right.
        while (x < left && ra[x] == rb[x])
            ++x;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && ra[r] == rb[r])
            --r;
        right = std::max(right, r);
    }
    // QRect's two-point form is inclusive: a single differing pixel at (3, 5) gives QRect(3, 5, 1,
    // 1).
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void copyArea(const QImage& source, QRect area, QImage& dest, QPoint at) {
    if (area.isEmpty())
        return;
    // Each row is one memcpy of width * 4 bytes, so a source row and its destination row must not
    // overlap in memory.
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    dest.bits();
    splitRows(area.height(), qint64(area.width()) * area.height(), [&](int first, int end) {
        for (int j = first; j < end; ++j)
            std::memcpy(rowOf(dest, at.y() + j) + at.x(), rowOf(source, area.top() + j) + area.left(),
                        rowBytes);
    });
}

void mirrorArea(QImage& image, QRect area, bool horizontal) {
    if (area.isEmpty())
        return;
    // Horizontal mirroring reverses each row's span in place on the calling thread.
    if (horizontal) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRgb* row = rowOf(image, y);
            std::reverse(row + area.left(), row + area.left() + area.width());
        }
        return;
    }
    // Rows swap in pairs moving inward until they meet; the middle row of an odd height stays put.
    for (int top = area.top(), bottom = area.bottom(); top < bottom; ++top, --bottom)
        std::swap_ranges(rowOf(image, top) + area.left(), rowOf(image, top) + area.left() + area.width(),
                         rowOf(image, bottom) + area.left());
}

} // namespace commands
