/*
 * Tests senseTemporaryTool, which turns a TemporaryToolInput (the chosen tool, the space and
 * option keys, zoom, drawing state and pointer position) into a TemporaryToolChoice: the tool in
 * effect and an optional cursor. The first test is driven by a table with one row per chosen tool
 * and four expected outcomes, one for each key combination. The second test covers single cases:
 * zoom values with the zoom tool, space while a rectangle is being drawn, and the pointer inside a
 * selection with the marquee.
 */
#include "tools/temporarytool.h"
#include "tools/toolnames.h"

#include <gtest/gtest.h>

namespace {

using namespace tools;
using C = ToolCursor;

// One expected result. The tool name is compared exactly with currentTool, so spellings such as
// "eyeDropperTool" are what the function must return. The cursor is compared as an optional, so
// std::nullopt expects the choice to carry no cursor.
struct Outcome {
    const char* tool;
    std::optional<ToolCursor> cursor;
};

// The outcomes follow the key order used by the loop: no key, space only, option only, then space
// and option together.
struct Row {
    const char* selected;
    Outcome none, space, option, both;
};

// What the keys make of each chosen tool: the tool in effect and the cursor (none: unchanged).
TEST(TemporaryTool, KeysAndChosenToolGiveTheToolInEffect) {
    // In every row, space (alone or with option) yields HandTool. Option alone yields the
    // eyedropper, except over the hand, where the hand stays and no cursor is given, and over the
    // zoom tool, where it yields ZoomOutTool.
    const Row rows[] = {
        {"PencilTool",
         {"PencilTool", C::Pencil},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"LineTool",
         {"LineTool", C::Crosshair},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"OvalFilledTool",
         {"OvalFilledTool", C::Crosshair},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"PaintBucketTool",
         {"PaintBucketTool", C::PaintBucket},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"MarqueeTool",
         {"MarqueeTool", C::Marquee},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"MoveFloatTool",
         {"MoveFloatTool", C::MoveFloat},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"EyedropperTool",
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand},
         {"eyeDropperTool", C::EyeDropper},
         {"HandTool", C::Hand}},
        {"HandTool",
         {"HandTool", C::Hand},
         {"HandTool", C::Hand},
         {"HandTool", std::nullopt},
         {"HandTool", C::Hand}},
        {"ZoomTool",
         {"ZoomInTool", C::ZoomIn},
         {"HandTool", C::Hand},
         {"ZoomOutTool", C::ZoomOut},
         {"HandTool", C::Hand}},
    };
    for (const Row& row : rows) {
        // Each pair is (space, option), indexed 0 to 3 in the same order as outcomes, so index 2
        // is option alone.
        const std::pair<bool, bool> keys[] = {{false, false}, {true, false}, {false, true}, {true, true}};
        const Outcome* outcomes[] = {&row.none, &row.space, &row.option, &row.both};
        for (int i = 0; i < 4; ++i) {
            // A failure is labelled with the row and the index, for example "ZoomTool case 2" for
            // option over the zoom tool.
            SCOPED_TRACE(std::string(row.selected) + " case " + std::to_string(i));
            TemporaryToolInput in;
            in.selectedTool = row.selected;
            in.space = keys[i].first;
            in.option = keys[i].second;
            const TemporaryToolChoice out = senseTemporaryTool(in);
            EXPECT_EQ(out.currentTool.toStdString(), outcomes[i]->tool);
            EXPECT_EQ(out.cursor, outcomes[i]->cursor);
        }
    }
}

TEST(TemporaryTool, SpecialCases) {
    TemporaryToolInput in;
    in.selectedTool = kZoomTool;
    // At zoom 16 the zoom tool stays ZoomInTool, but its cursor becomes NoZoom.
    in.zoom = 16;
    EXPECT_EQ(senseTemporaryTool(in).cursor, C::NoZoom);
    EXPECT_EQ(senseTemporaryTool(in).currentTool, kZoomInTool);
    // The input keeps kZoomTool from above, and only the zoom and option fields change. At 0.25
    // with option held, the result is ZoomOutTool, also with the NoZoom cursor.
    in.zoom = 0.25;
    in.option = true;
    EXPECT_EQ(senseTemporaryTool(in).cursor, C::NoZoom);
    EXPECT_EQ(senseTemporaryTool(in).currentTool, kZoomOutTool);

    // Space during a rectangle drag brings no hand.
    TemporaryToolInput drawing;
    drawing.selectedTool = kRectangleTool;
    drawing.space = true;
    drawing.primitiveIsBeingDrawn = true;
    EXPECT_EQ(senseTemporaryTool(drawing).currentTool, kRectangleTool);

    // No keys are set here, so the MoveOutline cursor comes from the pointer being inside the
    // selection alone.
    TemporaryToolInput marquee;
    marquee.selectedTool = kMarqueeTool;
    marquee.pointerInsideSelection = true;
    EXPECT_EQ(senseTemporaryTool(marquee).cursor, C::MoveOutline);
}

} // namespace
