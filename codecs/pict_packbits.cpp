/*
 * Encodes and decodes QuickDraw PackBits. packBits greedily turns runs of three or more equal
 * bytes into repeat flags and everything else into literals, with at most 128 bytes per flag. One
 * unpack template serves both decoding (kWrite) and a write-free length check, in 1- and 2-byte
 * unit versions. unpackBits and unpacksExactly pick the version by unitSize and treat any value
 * other than 2 as 1.
 */
#include "codecs/pict_packbits.h"

#include <algorithm>
#include <cstring>

namespace codecs::pict {

qsizetype packBits(const uchar* src, qsizetype n, uchar* dst) {
    uchar* out = dst;
    qsizetype i = 0;
    while (i < n) {
        const uchar value = src[i];
        // 128 bytes is the most one flag byte can express, for runs and literals alike.
        const qsizetype limit = std::min(n, i + 128);
        qsizetype j = i + 1;
        while (j < limit && src[j] == value)
            ++j;
        // Five equal bytes give flag 252, which reads as -4 signed and decodes to 1 - (-4) = 5
        // copies.
        if (j - i >= 3) {
            *out++ = uchar(257 - (j - i));
            *out++ = value;
            i = j;
            continue;
        }
        // A literal: runs up to the next three equal bytes (a shorter run costs as much as literal).
        const qsizetype start = i;
        // The one or two equal bytes just scanned start the literal.
        i = j;
        while (i < limit) {
            // Stops before three equal bytes so the next pass codes them as a run; i + 2 < n keeps
            // the look-ahead inside the input.
            if (i + 2 < n && src[i + 1] == src[i + 2] && src[i] == src[i + 1])
                break;
            ++i;
        }
        const qsizetype length = i - start;
        *out++ = uchar(length - 1);
        std::memcpy(out, src + start, size_t(length));
        out += length;
    }
    return out - dst;
}

namespace {

template <bool kWrite, int kUnit>
bool unpack(const uchar* in, qsizetype inSize, uchar* out, qsizetype outSize) {
    const uchar* const inEnd = in + inSize;
    qsizetype done = 0;
    while (in < inEnd) {
        // -128 falls through both branches and consumes only its flag byte.
        const int flag = static_cast<signed char>(*in++);
        if (flag >= 0) {
            // Flag 3 with two-byte units copies 4 units, that is 8 bytes.
            const qsizetype bytes = qsizetype(flag + 1) * kUnit;
            if (bytes > inEnd - in || bytes > outSize - done)
                return false;
            if constexpr (kWrite)
                std::memcpy(out + done, in, size_t(bytes));
            in += bytes;
            done += bytes;
        } else if (flag != -128) {
            // Flag -3 repeats the next unit 4 times.
            const qsizetype count = 1 - flag;
            if (kUnit > inEnd - in || count * kUnit > outSize - done)
                return false;
            if constexpr (kWrite) {
                if constexpr (kUnit == 1) {
                    std::memset(out + done, *in, size_t(count));
                } else {
                    for (qsizetype k = 0; k < count; ++k)
                        std::memcpy(out + done + k * kUnit, in, kUnit);
                }
            }
            in += kUnit;
            done += count * kUnit;
        }
    }
    // The loop consumes every input byte, so output shorter than outSize is the only remaining
    // failure.
    return done == outSize;
}

} // namespace

bool unpackBits(const uchar* src, qsizetype srcSize, uchar* dst, qsizetype dstSize, int unitSize) {
    return unitSize == 2 ? unpack<true, 2>(src, srcSize, dst, dstSize)
                         : unpack<true, 1>(src, srcSize, dst, dstSize);
}

bool unpacksExactly(const uchar* src, qsizetype srcSize, qsizetype dstSize, int unitSize) {
    return unitSize == 2 ? unpack<false, 2>(src, srcSize, nullptr, dstSize)
                         : unpack<false, 1>(src, srcSize, nullptr, dstSize);
}

} // namespace codecs::pict
