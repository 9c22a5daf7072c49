#pragma once

#include "platform/cursor.h"

// The canvas cursors, one per tool role, drawn at build time into Resources/Cursors/cursor<id>.png
// with their hot spot. Each is read once and kept; a missing file gives a standard cursor of the
// same role, so the canvas always shows something sensible.
namespace tools {

enum class ToolCursor {
    Crosshair = 168,
    EyeDropper = 169,
    Hand = 171,
    Marquee = 172,
    MoveOutline = 173,
    NoZoom = 174,
    PaintBucket = 175,
    Pencil = 176,
    ZoomOut = 178,
    ZoomIn = 179,
    MoveFloat = 180,
};

platform::Cursor toolCursor(ToolCursor id);

} // namespace tools

platform::Cursor CrosshairCursorResource();
platform::Cursor EyeDropperCursorResource();
platform::Cursor HandCursorResource();
platform::Cursor MarqueeCursorResource();
platform::Cursor MoveOutlineCursorResource();
platform::Cursor NoZoomCursorResource();
platform::Cursor PaintBucketCursorResource();
platform::Cursor PencilCursorResource();
platform::Cursor ZoomOutCursorResource();
platform::Cursor ZoomInCursorResource();
platform::Cursor MoveFloatCursorResource();
