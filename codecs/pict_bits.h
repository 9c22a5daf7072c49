#pragma once

#include "codecs/pict_canvas.h"
#include "codecs/pict_cursor.h"
#include "codecs/pict_opcodes.h"

#include <optional>

namespace codecs::pict {

// Reads the data of a bitmap opcode (BitsRect, BitsRgn, PackBitsRect, PackBitsRgn,
// DirectBitsRect, DirectBitsRgn) that starts at the cursor and draws it on the canvas, unless its
// destination is `notAt`.
void readBitmapOpcode(Cursor& in, int opcode, const Stream& stream, Canvas& canvas,
                      const std::optional<Rect>& notAt = std::nullopt);

// Steps over a pixel pattern (BkPixPat, PnPixPat, FillPixPat): it has no length field.
void skipPixelPattern(Cursor& in, const Stream& stream);

} // namespace codecs::pict
