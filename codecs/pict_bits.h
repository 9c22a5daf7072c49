#pragma once

#include "codecs/pict_canvas.h"
#include "codecs/pict_cursor.h"
#include "codecs/pict_opcodes.h"

namespace codecs::pict {

// Reads the data of a bitmap opcode (BitsRect, BitsRgn, PackBitsRect, PackBitsRgn,
// DirectBitsRect, DirectBitsRgn) that starts at the cursor and draws it on the canvas.
void readBitmapOpcode(Cursor& in, int opcode, const Stream& stream, Canvas& canvas);

// Steps over a pixel pattern (BkPixPat, PnPixPat, FillPixPat): it has no length field.
void skipPixelPattern(Cursor& in, const Stream& stream);

} // namespace codecs::pict
