#pragma once

#include "codecs/pict_canvas.h"
#include "codecs/pict_cursor.h"

#include <optional>

namespace codecs::pict {

// Reads a CompressedQuickTime opcode (its data starts at the cursor with the long length) and
// draws its image when the codec is one we can decode (JPEG, PNG). Returns where it drew, or
// nothing when it did not: the picture then still has its plain bitmap, if any, to show.
std::optional<Rect> readQuickTimeOpcode(Cursor& in, Canvas& canvas);

} // namespace codecs::pict
