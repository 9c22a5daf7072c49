#pragma once

#include <QtGlobal>

namespace codecs::pict {

// PackBits as QuickDraw uses it (Photoshop packs its rows the same way). A flag byte n (signed) is
// followed by n + 1 literal units (0..127), or by one unit repeated 1 - n times (-1..-127); -128 is
// a no-op. A unit is one byte, or two bytes for 16-bit pixels.

// Largest output of packBits() for n input bytes.
constexpr qsizetype packBitsBound(qsizetype n) {
    return n + (n + 127) / 128;
}

// Packs n bytes into dst (room for packBitsBound(n) bytes); returns the bytes written.
qsizetype packBits(const uchar* src, qsizetype n, uchar* dst);

// Unpacks src[0, srcSize) into exactly dstSize bytes. Fails (false) when a run would overrun
// either side or the output comes out shorter. unitSize is 1 or 2.
bool unpackBits(const uchar* src, qsizetype srcSize, uchar* dst, qsizetype dstSize, int unitSize = 1);

// The same check without writing anything: does src unpack to exactly dstSize bytes?
bool unpacksExactly(const uchar* src, qsizetype srcSize, qsizetype dstSize, int unitSize = 1);

} // namespace codecs::pict
