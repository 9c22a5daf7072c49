#pragma once

#include "codecs/pict_cursor.h"

namespace codecs::pict {

// How the opcode stream is laid out.
struct Stream {
    bool version2 = true;
    qsizetype pictureStart = 0; // version 2 opcodes sit at even offsets from here
    // Set while looking ahead to judge where a bitmap ends: nothing then looks further ahead.
    bool lookingAhead = false;
};

constexpr int kEndOfPicture = 0x00ff;

// The next opcode (after the pad byte that keeps version 2 opcodes aligned), or -1 when the data
// ends first.
int nextOpcode(Cursor& in, const Stream& stream);

bool isBitmapOpcode(int opcode);

// Steps over the data of an opcode that is not a bitmap; fails when it runs past the data.
void skipOpcode(Cursor& in, int opcode, const Stream& stream);

} // namespace codecs::pict
