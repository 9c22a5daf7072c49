/*
 * Copies pixels between 32-bit RGB and 8-bit grey images, scaling by nearest neighbour through
 * index tables. sourceIndexTable builds, for one axis, the source index each destination pixel
 * shows. copyPixels takes a column table and a row table and checks whether the columns keep a
 * constant step. It picks one of four source and destination type pairs, and copyTyped then picks
 * a masked or unmasked, contiguous or strided row loop as template flags. A mask value weighs the
 * destination: 0 lets the source replace it, 255 leaves it as it was, and values between blend the
 * two.
 */
#include "platform/blit.h"

#include "platform/rowsampling.h"

#include <algorithm>
#include <cstring>

namespace platform::blit {

// Worked example: destStart 0, destLength 4, sourceStart 0, sourceLength 2 gives denominator 8 and
// a step of quotient 0, remainder 4. The start is 2, so the quotient is 0 and the remainder 2, and
// the steps give the table [0, 0, 1, 1], matching floor((2k+1)*2/8) for k = 0..3.
std::vector<int> sourceIndexTable(qint64 destStart, qint64 destLength, int destLimit, qint64 sourceStart,
                                  qint64 sourceLength, int sourceLimit, int& first) {
    std::vector<int> table;
    first = 0;
    // Clips to the visible destination range [0, destLimit); when there is no overlap the table
    // stays empty and first stays 0.
    const qint64 from = std::max<qint64>(destStart, 0);
    const qint64 to = std::min<qint64>(destStart + destLength, destLimit);
    if (from >= to)
        return table;
    // Destination index d = destStart + k shows source sourceStart + floor((2k + 1) * sourceLength /
    // (2 * destLength)); stepped with a quotient and remainder so no per-pixel division is needed.
    const qint64 denominator = 2 * destLength;
    const qint64 step = 2 * sourceLength;
    const qint64 stepQuotient = step / denominator, stepRemainder = step % denominator;
    // The start is computed from the clipped `from`, so destination indices before 0 cost no
    // iterations. 128-bit arithmetic keeps (2k + 1) * sourceLength from overflowing for large
    // qint64 ranges.
    const __int128 start = __int128(2 * (from - destStart) + 1) * sourceLength;
    qint64 quotient = qint64(start / denominator);
    qint64 remainder = qint64(start % denominator);
    table.reserve(size_t(to - from));
    for (qint64 d = from; d < to; ++d) {
        const qint64 s = sourceStart + quotient;
        // Positive lengths make the source index non-decreasing, so once it reaches sourceLimit no
        // later index can come back inside.
        if (s >= sourceLimit)
            break; // the index only grows
        // Negative source indices are skipped without stopping the loop; `first` records the
        // destination index of the first entry actually kept.
        if (s >= 0) {
            if (table.empty())
                first = int(d);
            table.push_back(int(s));
        }
        quotient += stepQuotient;
        remainder += stepRemainder;
        // stepRemainder is below the denominator, so each step carries at most one into the
        // quotient.
        if (remainder >= denominator) {
            ++quotient;
            remainder -= denominator;
        }
    }
    return table;
}

namespace {

// The overloads let the row templates read either pixel type with the same code.
inline QRgb toRgb(QRgb s) {
    return s;
}
inline QRgb toRgb(uchar g) {
    return pixels::fromGrey(g);
}
inline int toGrey(QRgb s) {
    return pixels::greyLevel(s);
}
inline int toGrey(uchar g) {
    return g;
}

// m is the destination's weight, and the source gets 255 - m. The result is always fully opaque,
// whatever alpha either input had.
inline QRgb blendRgb(QRgb s, QRgb d, int m) {
    const int keep = 255 - m;
    return 0xff000000u | (QRgb(pixels::div255(qRed(s) * keep + qRed(d) * m)) << 16) |
           (QRgb(pixels::div255(qGreen(s) * keep + qGreen(d) * m)) << 8) |
           QRgb(pixels::div255(qBlue(s) * keep + qBlue(d) * m));
}

// When Contiguous, only columns[0] is read and the source columns run from it one by one.
// Otherwise every entry of the table is used.
template <typename S, bool Masked, bool Contiguous>
void rowToRgb(const S* src, const uchar* mask, const int* columns, QRgb* dst, int n, const S* nextSrc) {
    const int start = columns[0];
    for (int i = 0; i < n; ++i) {
        const int sx = Contiguous ? start + i : columns[i];
        if constexpr (!Contiguous) {
            // A reduced row reads a whole source row at a stride; fetch the next one meanwhile.
            if ((i & 3) == 0)
                __builtin_prefetch(nextSrc + sx);
        }
        const QRgb s = toRgb(src[sx]);
        if constexpr (Masked) {
            const int m = mask[sx];
            // m 0 copies the source and m 255 falls through both branches, leaving dst untouched;
            // only values between need the arithmetic.
            if (m == 0)
                dst[i] = s;
            else if (m != 255)
                dst[i] = blendRgb(s, dst[i], m);
        } else {
            dst[i] = s;
        }
    }
}

// Same mask rule as rowToRgb. A fully masked pixel is skipped before thresholding, so on a bilevel
// destination it keeps whatever value it held.
template <typename S, bool Masked, bool Contiguous>
void rowToGrey(const S* src, const uchar* mask, const int* columns, uchar* dst, int n, bool bilevel) {
    const int start = columns[0];
    for (int i = 0; i < n; ++i) {
        const int sx = Contiguous ? start + i : columns[i];
        int v = toGrey(src[sx]);
        if constexpr (Masked) {
            const int m = mask[sx];
            if (m == 255)
                continue;
            if (m != 0)
                v = pixels::div255(v * (255 - m) + dst[i] * m);
        }
        dst[i] = bilevel ? pixels::bilevel(v) : uchar(v);
    }
}

// step: the columns' constant step when they have one, else 0.
template <typename S, typename D, bool Masked, bool Contiguous>
void copyRows(QImage& dest, pixels::Kind destKind, const QImage& source, const QImage* mask, int destX,
              int destY, const std::vector<int>& columns, const std::vector<int>& rows, int step) {
    const int n = int(columns.size());
    const bool bilevel = destKind == pixels::Kind::Bilevel;
    const size_t rowBytes = size_t(n) * sizeof(D);
    // Same source type and no conversion: a contiguous row is a plain copy.
    constexpr bool plainCopy = std::is_same_v<S, D> && !Masked && Contiguous;
    // On a non-const QImage, bits() may detach a shared image. Taking it once, before any row
    // pointer is formed, keeps every computed row pointer valid.
    uchar* const destBits = dest.bits(); // detaches once, before any row pointer is taken
    const qsizetype destStride = dest.bytesPerLine();
    D* previous = nullptr;
    for (size_t j = 0; j < rows.size(); ++j) {
        D* dst = reinterpret_cast<D*>(destBits + (destY + qsizetype(j)) * destStride) + destX;
        // Without a mask a row depends only on its source row: repeat the previous one (zooming in).
        if (!Masked && previous && rows[j] == rows[j - 1]) {
            std::memcpy(dst, previous, rowBytes);
            previous = dst;
            continue;
        }
        const S* src = reinterpret_cast<const S*>(source.constScanLine(rows[j]));
        // The row two entries ahead, clamped to the last one, is used only for prefetching and for
        // sampleRow's look-ahead.
        const S* nextSrc =
            reinterpret_cast<const S*>(source.constScanLine(rows[std::min(j + 2, rows.size() - 1)]));
        const uchar* maskRow = Masked ? mask->constScanLine(rows[j]) : nullptr;
        if constexpr (std::is_same_v<D, QRgb>) {
            // For RGB to RGB without a mask and with a step above 1, sampleRow gets the source row
            // starting at the first column and the number of pixels left from there to the row's
            // end.
            if (plainCopy)
                std::memcpy(dst, src + columns[0], rowBytes);
            else if (std::is_same_v<S, QRgb> && !Masked && step > 1)
                sampleRow(reinterpret_cast<const QRgb*>(src) + columns[0], source.width() - columns[0], step,
                          dst, n, reinterpret_cast<const QRgb*>(nextSrc) + columns[0]);
            else
                rowToRgb<S, Masked, Contiguous>(src, maskRow, columns.data(), dst, n, nextSrc);
        } else {
            // A bilevel destination must threshold every value, so grey to grey is a plain memcpy
            // only when it is not bilevel.
            if (plainCopy && !bilevel)
                std::memcpy(dst, src + columns[0], rowBytes);
            else
                rowToGrey<S, Masked, Contiguous>(src, maskRow, columns.data(), dst, n, bilevel);
        }
        previous = dst;
    }
}

// Turns the mask and the step into compile-time flags. Only step 1 counts as contiguous; irregular
// columns (step 0) and larger steps read the table entry by entry.
template <typename S, typename D>
void copyTyped(QImage& dest, pixels::Kind destKind, const QImage& source, const QImage* mask, int destX,
               int destY, const std::vector<int>& columns, const std::vector<int>& rows, int step) {
    if (mask) {
        if (step == 1)
            copyRows<S, D, true, true>(dest, destKind, source, mask, destX, destY, columns, rows, step);
        else
            copyRows<S, D, true, false>(dest, destKind, source, mask, destX, destY, columns, rows, step);
    } else {
        if (step == 1)
            copyRows<S, D, false, true>(dest, destKind, source, mask, destX, destY, columns, rows, step);
        else
            copyRows<S, D, false, false>(dest, destKind, source, mask, destX, destY, columns, rows, step);
    }
}

} // namespace

void copyPixels(QImage& dest, pixels::Kind destKind, const QImage& source, pixels::Kind sourceKind,
                const QImage* mask, int destX, int destY, const std::vector<int>& columns,
                const std::vector<int>& rows) {
    if (columns.empty() || rows.empty())
        return;
    // A constant step (1 when the columns are contiguous: no zoom across) allows quicker copies.
    const int firstStep = columns.size() > 1 ? columns[1] - columns[0] : 1;
    const bool regular = std::adjacent_find(columns.begin(), columns.end(), [firstStep](int a, int b) {
                             return b - a != firstStep;
                         }) == columns.end();
    const int step = regular ? firstStep : 0;
    // Any kind other than Rgb is read and written as one byte a pixel.
    const bool sourceRgb = sourceKind == pixels::Kind::Rgb;
    const bool destRgb = destKind == pixels::Kind::Rgb;
    if (sourceRgb && destRgb)
        copyTyped<QRgb, QRgb>(dest, destKind, source, mask, destX, destY, columns, rows, step);
    else if (sourceRgb)
        copyTyped<QRgb, uchar>(dest, destKind, source, mask, destX, destY, columns, rows, step);
    else if (destRgb)
        copyTyped<uchar, QRgb>(dest, destKind, source, mask, destX, destY, columns, rows, step);
    else
        copyTyped<uchar, uchar>(dest, destKind, source, mask, destX, destY, columns, rows, step);
}

} // namespace platform::blit
