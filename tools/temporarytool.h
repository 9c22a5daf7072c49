#pragma once

#include "tools/toolcursors.h"

#include <QString>

#include <optional>

// What the temporary-tool timer makes of the chosen tool and the keys held, while no mouse button
// is down: Space brings the hand, Option the eyedropper (or zooming out with the zoom tool).
namespace tools {

struct TemporaryToolInput {
    QString selectedTool;
    bool space = false;
    bool option = false;
    bool primitiveIsBeingDrawn = false; // a rectangle or oval drag: Space brings no hand
    double zoom = 1.0;
    bool pointerInsideSelection = false; // for the marquee's move-outline cursor
};

struct TemporaryToolChoice {
    QString currentTool;
    std::optional<ToolCursor> cursor; // none: the canvas keeps the cursor it shows
};

TemporaryToolChoice senseTemporaryTool(const TemporaryToolInput& input);

} // namespace tools
