/*
 * Steps through the QuickDraw opcode stream. nextOpcode reads each opcode: one byte in version 1,
 * or one word in version 2 after realigning to an even offset from pictureStart. isBitmapOpcode
 * names the opcodes the bitmap reader takes, and skipOpcode moves the cursor past the data of any
 * other opcode. skipOpcode finds the data length by opcode range: size-word shapes, text with a
 * count byte, 16-bit and 32-bit length prefixes, high-byte-sized ranges, and a fixed table for the
 * rest. Every skip goes through Cursor, so data that runs past the end throws Failure.
 */
#include "codecs/pict_opcodes.h"

#include "codecs/pict_bits.h"

namespace codecs::pict {

namespace {

// Requiring at least minimum also keeps size - 2 from going negative; a size of 10 skips the 8
// bytes after the word.
void skipSized(Cursor& in, int minimum) { // a region or polygon: its size word counts itself
    const int size = in.u16();
    if (size < minimum)
        fail("a shape in the picture is damaged");
    in.skip(size - 2);
}

// Skips before fixed bytes, then a count byte and that many text bytes: with before 4 and a count
// of 5, 4 + 1 + 5 = 10 bytes go.
void skipText(Cursor& in, int before) {
    in.skip(before);
    in.skip(in.u8());
}

} // namespace

int nextOpcode(Cursor& in, const Stream& stream) {
    if (!stream.version2)
        return in.atEnd() ? -1 : in.u8();
    // With pictureStart 512, an opcode due at 527 is odd from the start, so the pad byte is
    // skipped and the opcode is read at 528.
    if (((in.pos() - stream.pictureStart) & 1) && !in.atEnd())
        in.skip(1);
    // A single trailing byte ends the stream as -1 instead of throwing.
    return in.has(2) ? in.u16() : -1;
}

bool isBitmapOpcode(int opcode) {
    return opcode == 0x90 || opcode == 0x91 || (opcode >= 0x98 && opcode <= 0x9b);
}

void skipOpcode(Cursor& in, int opcode, const Stream& stream) {
    switch (opcode) {
    case 0x0001:
        skipSized(in, 10);
        return;
    case 0x0011:
        // The operand is a byte in version 1 pictures and a word in version 2.
        in.skip(stream.version2 ? 2 : 1);
        return;
    case 0x0012:
    case 0x0013:
    case 0x0014:
        skipPixelPattern(in, stream);
        return;
    case 0x0028:
        skipText(in, 4);
        return;
    case 0x0029:
    case 0x002a:
        skipText(in, 1);
        return;
    case 0x002b:
        skipText(in, 2);
        return;
    // A two-byte word, then a 16-bit length and that many bytes.
    case 0x00a1:
        in.skip(2);
        in.skip(in.u16());
        return;
    default:
        break;
    }
    if (opcode >= 0x0070 && opcode <= 0x0077) {
        skipSized(in, 10);
        return;
    }
    if (opcode >= 0x0080 && opcode <= 0x0087) {
        skipSized(in, 10);
        return;
    }
    const bool len16 = (opcode >= 0x0024 && opcode <= 0x0027) || (opcode >= 0x002c && opcode <= 0x002f) ||
                       (opcode >= 0x0092 && opcode <= 0x0097) || (opcode >= 0x009c && opcode <= 0x009f) ||
                       (opcode >= 0x00a2 && opcode <= 0x00af);
    if (len16) {
        in.skip(in.u16());
        return;
    }
    // Checked before skipping so the failure gives the length message rather than the cursor's
    // generic one.
    const bool len32 = (opcode >= 0x00d0 && opcode <= 0x00fe) || opcode >= 0x8100;
    if (len32) {
        const quint32 length = in.u32();
        if (!in.has(qsizetype(length)))
            fail("an opcode's length runs past the end of the picture");
        in.skip(qsizetype(length));
        return;
    }
    // From 0x0100 to 0x7fff the data length is twice the high byte (0x0300 skips 6 bytes); from
    // 0x8000 to 0x80ff nothing follows.
    if (opcode >= 0x0100) {
        in.skip(opcode >= 0x8000 ? 0 : 2 * (opcode >> 8));
        return;
    }
    // Fixed data lengths for opcodes below 0xb0; a zero marks an opcode with no data or one
    // already handled by the checks above.
    static constexpr unsigned char kFixed[0xb0] = {
        // 0x00
        0,
        0,
        8,
        2,
        1,
        2,
        4,
        4,
        2,
        8,
        8,
        4,
        4,
        2,
        4,
        4,
        // 0x10
        8,
        0,
        0,
        0,
        0,
        2,
        2,
        0,
        0,
        0,
        6,
        6,
        0,
        6,
        0,
        6,
        // 0x20
        8,
        4,
        6,
        2,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x30
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x40
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x50
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        8,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x60
        12,
        12,
        12,
        12,
        12,
        12,
        12,
        12,
        4,
        4,
        4,
        4,
        4,
        4,
        4,
        4,
        // 0x70 (polygons, handled above), 0x78 same-polygon: none
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x80 (regions, handled above), 0x88 same-region: none
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0x90 (bitmaps and lengths handled elsewhere)
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        // 0xa0
        2,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
    };
    // Opcodes that reach here at 0xb0 and above carry no data.
    in.skip(opcode < 0xb0 ? kFixed[opcode] : 0);
}

} // namespace codecs::pict
