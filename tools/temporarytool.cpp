/*
 * Works out which tool is in effect and which cursor to show from the chosen tool, the keys held,
 * the zoom and whether the pointer is inside the selection. Each step may override the one before:
 * the zoom direction first, then the eyedropper, then the hand for Space, and last the tool's own
 * cursor when neither key is held.
 */
#include "tools/temporarytool.h"

#include "tools/toolnames.h"

namespace tools {

namespace {

// Returns no cursor for names it does not list, such as the zoom-in, zoom-out and eyedropper
// names, so the caller keeps the cursor an earlier step chose.
std::optional<ToolCursor> cursorOfTool(const QString& tool, bool pointerInsideSelection) {
    if (isTool(tool, kPencilTool))
        return ToolCursor::Pencil;
    if (isTool(tool, kHandTool))
        return ToolCursor::Hand;
    if (isTool(tool, kLineTool) || isShapeTool(tool))
        return ToolCursor::Crosshair;
    if (isTool(tool, kMarqueeTool))
        return pointerInsideSelection ? ToolCursor::MoveOutline : ToolCursor::Marquee;
    if (isTool(tool, kMoveFloatTool))
        return ToolCursor::MoveFloat;
    if (isTool(tool, kPaintBucketTool))
        return ToolCursor::PaintBucket;
    return std::nullopt;
}

} // namespace

TemporaryToolChoice senseTemporaryTool(const TemporaryToolInput& in) {
    TemporaryToolChoice out{in.selectedTool, std::nullopt};
    const bool zoomChosen = isTool(in.selectedTool, kZoomTool);
    if (zoomChosen && !in.space) {
        if (in.option) {
            out.currentTool = kZoomOutTool;
            // At the zoom limits the cursor shows that no further zoom is possible; for example,
            // Option at zoom 0.25 gives NoZoom.
            out.cursor = in.zoom > 0.25 ? ToolCursor::ZoomOut : ToolCursor::NoZoom;
        } else {
            out.currentTool = kZoomInTool;
            out.cursor = in.zoom < 16 ? ToolCursor::ZoomIn : ToolCursor::NoZoom;
        }
    }
    // kTemporaryEyedropperTool differs from kEyedropperTool only in case, so isTool treats the two
    // as one name. Option brings the eyedropper over any tool except zoom and hand.
    if ((isTool(out.currentTool, kEyedropperTool) && !in.space) ||
        (in.option && !zoomChosen && !isTool(in.selectedTool, kHandTool))) {
        out.currentTool = kTemporaryEyedropperTool;
        out.cursor = ToolCursor::EyeDropper;
    }
    if (in.space && !in.primitiveIsBeingDrawn) {
        out.currentTool = kHandTool;
        out.cursor = ToolCursor::Hand;
    }
    // With the zoom tool, cursorOfTool finds nothing and the zoom cursor stays.
    if (!in.space && !in.option) {
        if (const auto cursor = cursorOfTool(out.currentTool, in.pointerInsideSelection))
            out.cursor = cursor;
    }
    return out;
}

} // namespace tools
