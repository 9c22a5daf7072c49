// The zoom ladder and the menu-enabling rules, as plain data.
#include "document/menuenabling.h"
#include "document/zoomladder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Each ladder step lists the zoom one step in, the zoom one step out and the label. 16 zooms in to
// itself and 0.25 zooms out to 0.
TEST(ZoomLadderTest, StepsTextsAndRows) {
    struct Step {
        double zoom, in, out;
        const char* text;
    };
    const Step ladder[] = {{0.25, 0.5, 0, "25%"}, {0.5, 1, 0.25, "50%"}, {1, 2, 0.5, "100%"},
                           {2, 4, 1, "200%"},     {4, 8, 2, "400%"},     {8, 16, 4, "800%"},
                           {16, 16, 8, "1600%"}};
    for (const Step& s : ladder) {
        EXPECT_EQ(zoomladder::zoomedIn(s.zoom), s.in) << s.zoom;
        EXPECT_EQ(zoomladder::zoomedOut(s.zoom), s.out) << s.zoom;
        EXPECT_EQ(zoomladder::text(s.zoom), s.text);
    }
    // Zooms that are not on the ladder, such as 3 and 0.3, give 0 in either direction.
    EXPECT_EQ(zoomladder::zoomedIn(3), 0);
    EXPECT_EQ(zoomladder::zoomedOut(0.3), 0);
    // The rows are the ladder's labels from smallest to largest, the same list the zoom pop-up
    // shows in the view tests.
    EXPECT_EQ(zoomladder::rows(), QStringList({"25%", "50%", "100%", "200%", "400%", "800%", "1600%"}));
}

using Input = menuenabling::Input;
// Enabled (true), disabled (false) or left alone (absent) by one pass.
using States = std::map<QString, bool>;

// Runs one decision pass and gathers name to state. A name that comes twice fails the test, since
// the map would otherwise keep only the later value and hide the conflict.
States statesOf(const Input& in) {
    States states;
    for (const auto& [name, enabled] : menuenabling::decide(in)) {
        EXPECT_FALSE(states.contains(name)) << name.toStdString() << " set twice";
        states[name] = enabled;
    }
    return states;
}

// One state, which is both shown and last, so there is nothing to undo or redo. Zoom is 100 % and
// the shown states are not marked the same size. Fields left unnamed keep their defaults.
Input newDocument() {
    return {.currentUndoState = 1, .lastState = 1, .shownStatesSameSize = false, .zoom = 1};
}

// For a new document, map::at throws on a missing name, which gtest reports as a failure, so each
// listed item must also be set by the pass and not just hold the expected value.
TEST(MenuEnablingTest, ItemsSetInEveryPass) {
    const States s = statesOf(newDocument());
    for (const char* name :
         {"EditSelectAll", "ImageBrightness", "ImageImageSize", "ImageCanvasSize", "ImageRotateCanvas",
          "ImageRotate180", "ImageRotate90CW", "ImageRotate90CCW", "ImageRotateArbitrary",
          "ImageFlipCanvasHorizontal", "ImageFlipCanvasVertical", "FileSaveAs", "FileExport", "FilePrint",
          "FilePageSetup", "WindowZoom", "WindowMinimize"})
        EXPECT_TRUE(s.at(name)) << name;
    for (const char* name :
         {"EditUndo", "EditRedo", "EditFade", "EditDeselect", "EditCopy", "EditCut", "EditClear",
          "EditTransformFlipHorizontal", "EditTransformFlipVertical", "EditPaste", "FileRevert"})
        EXPECT_FALSE(s.at(name)) << name;
    // Only ever enabled: left out while their conditions fail, so they stay disabled.
    EXPECT_FALSE(s.contains("ImageCrop"));
    EXPECT_FALSE(s.contains("FileSave"));
}

// Each case alters a new document in one way and checks only the items it names. Items it does not
// name go unchecked.
TEST(MenuEnablingTest, RulesByState) {
    struct Case {
        const char* what;
        Input in;
        std::map<QString, std::optional<bool>> expected; // nullopt: not set by the pass
    };
    // Two states showing the newest, and the shown state matches the one before it in size: undo
    // and fade are possible.
    Input changed = newDocument();
    changed.currentUndoState = changed.lastState = 2;
    changed.shownStatesSameSize = true;
    Input undone = changed;
    undone.currentUndoState = 1;
    // Three states with state 1 shown, so two redos remain and there is no earlier state to fade
    // with.
    Input threeUndoneTwice = changed;
    threeUndoneTwice.lastState = 3;
    threeUndoneTwice.currentUndoState = 1;
    // Three states with state 2 shown (currentUndoState is kept from changed), so undo, redo and
    // fade all apply.
    Input threeUndoneOnce = changed;
    threeUndoneOnce.lastState = 3;
    // Same history as changed, but the two states differ in size. Undo stays on while fade goes
    // off.
    Input resized = changed;
    resized.shownStatesSameSize = false;
    // A 10 x 5 selection. Hiding the ants turns off deselect and copy. A zero height keeps clear
    // enabled but leaves crop unset.
    Input selection = newDocument();
    selection.selectionExists = true;
    selection.selectionWidth = 10;
    selection.selectionHeight = 5;
    Input hidden = selection;
    hidden.marchingAntsHidden = true;
    Input flat = selection;
    flat.selectionHeight = 0;
    // Save turns on with unsaved changes alone. Revert also needs a file on disk, and a saved file
    // leaves save unset.
    Input unsaved = newDocument();
    unsaved.unsavedChanges = true;
    Input unsavedWithFile = unsaved;
    unsavedWithFile.fileExists = true;
    Input savedWithFile = newDocument();
    savedWithFile.fileExists = true;
    Input collapsed = newDocument();
    collapsed.collapsed = true;
    Input clipboard = newDocument();
    clipboard.clipboardHasPicture = true;
    // The ladder's top and bottom each turn off one zoom direction. 0.5 has room both ways.
    Input top = newDocument();
    top.zoom = 16;
    Input bottom = newDocument();
    bottom.zoom = 0.25;
    Input middle = newDocument();
    middle.zoom = 0.5;

    const Case cases[] = {
        {"one change", changed, {{"EditUndo", true}, {"EditRedo", false}, {"EditFade", true}}},
        // Back at the first state there is no earlier one to blend with.
        {"undone", undone, {{"EditUndo", false}, {"EditRedo", true}, {"EditFade", false}}},
        {"one back of three", threeUndoneOnce, {{"EditUndo", true}, {"EditRedo", true}, {"EditFade", true}}},
        {"two back of three",
         threeUndoneTwice,
         {{"EditUndo", false}, {"EditRedo", true}, {"EditFade", false}}},
        {"size changed", resized, {{"EditUndo", true}, {"EditFade", false}}},
        {"selection",
         selection,
         {{"EditDeselect", true},
          {"EditCopy", true},
          {"EditCut", true},
          {"EditClear", true},
          {"EditTransformFlipHorizontal", true},
          {"EditTransformFlipVertical", true},
          {"ImageCrop", true}}},
        {"hidden ants", hidden, {{"EditDeselect", false}, {"EditCopy", false}, {"ImageCrop", std::nullopt}}},
        {"flat selection", flat, {{"EditClear", true}, {"ImageCrop", std::nullopt}}},
        {"unsaved new", unsaved, {{"FileSave", true}, {"FileRevert", false}}},
        {"unsaved with file", unsavedWithFile, {{"FileSave", true}, {"FileRevert", true}}},
        {"saved with file", savedWithFile, {{"FileSave", std::nullopt}, {"FileRevert", false}}},
        {"collapsed", collapsed, {{"WindowMinimize", std::nullopt}}},
        {"clipboard", clipboard, {{"EditPaste", true}}},
        {"zoom 16", top, {{"EditZoomIn", false}, {"EditZoomOut", true}}},
        {"zoom 0.25", bottom, {{"EditZoomIn", true}, {"EditZoomOut", false}}},
        {"zoom 0.5", middle, {{"EditZoomIn", true}, {"EditZoomOut", true}}},
    };
    // A set expectation compares optionals, so an item the pass left out reports nullopt instead
    // of throwing from at(). A nullopt expectation requires the item to be absent.
    for (const Case& c : cases) {
        const States s = statesOf(c.in);
        for (const auto& [name, state] : c.expected) {
            if (state)
                EXPECT_EQ(s.contains(name) ? std::optional(s.at(name)) : std::nullopt, state)
                    << c.what << ": " << name.toStdString();
            else
                EXPECT_FALSE(s.contains(name)) << c.what << ": " << name.toStdString();
        }
    }
}

} // namespace
