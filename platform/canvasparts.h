#pragma once

#include "platform/canvas.h"

class QAccessibleInterface;

namespace platform {

// The screen reader's object of one part of a canvas: a button, a grid (a table) or a grid's cell.
// It reads the part from the canvas each time; once the canvas is gone (or the part no longer
// exists) it is invalid.
QAccessibleInterface* makePartAccessible(Canvas& canvas, PartIndex index);

} // namespace platform
