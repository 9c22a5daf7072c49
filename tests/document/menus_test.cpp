// The document window's menus on the shared menu bar: its handlers, its enabling pass and its
// Window menu entry.
#include "document_fixture.h"

#include "session/menubar1.h"
#include "session/windowmenuitem.h"

namespace documenttest {
namespace {

// Adds two helpers over the shared menu bar, one reading an item's enabled state and one clearing
// it, and a teardown that strips the Window menu of document entries.
class MenusTest : public DocumentTest {
protected:
    // The base teardown runs first, then every WindowMenuItem is removed. The loop walks from the
    // last index down so that removing item i never shifts an index still to be visited. Entries
    // left behind would show up in a later test's scan of the Window menu.
    void TearDown() override {
        DocumentTest::TearDown();
        if (const platform::MenuItemPtr menu = windowMenu())
            for (int i = menu->count() - 1; i >= 0; --i)
                if (dynamic_cast<WindowMenuItem*>(menu->item(i).get()))
                    menu->remove(i);
    }
    // A missing item fails the current test with its name and yields false instead of being
    // dereferenced, so the remaining checks still run.
    static bool enabled(const char* name) {
        const platform::MenuItemPtr item = menuItem(name);
        EXPECT_TRUE(item) << name;
        return item && item->enabled();
    }
    // Turning these six items off before a pass means that any of them found enabled afterwards
    // was switched on by that pass, not left over from an earlier one.
    static void disableAll() {
        for (const char* name :
             {"EditUndo", "EditRedo", "FileSave", "ImageCrop", "EditSelectAll", "WindowMinimize"})
            menuItem(name)->setEnabled(false);
    }
};

// Document commands must have a handler on the window and an item on the bar. Application-wide
// commands such as new, open and quit must have no handler here.
TEST_F(MenusTest, TheWindowHandlesItsDocumentCommands) {
    PaintingWindow* w = open();
    for (const char* name : {"EditUndo",
                             "EditRedo",
                             "EditDeselect",
                             "EditCopy",
                             "EditCut",
                             "EditClear",
                             "EditSelectAll",
                             "EditPaste",
                             "ImageCrop",
                             "ImageCanvasSize",
                             "EditZoomIn",
                             "EditZoomOut",
                             "FileExport",
                             "FileSave",
                             "WindowZoom",
                             "WindowMinimize",
                             "FileSaveAs",
                             "FilePageSetup",
                             "FilePrint",
                             "EditFade",
                             "FileRevert",
                             "ImageRotate180",
                             "ImageRotate90CW",
                             "ImageRotate90CCW",
                             "ImageRotateArbitrary",
                             "ImageImageSize",
                             "ImageFlipCanvasHorizontal",
                             "ImageFlipCanvasVertical",
                             "ImageBrightness",
                             "EditTransformFlipHorizontal",
                             "EditTransformFlipVertical"}) {
        EXPECT_TRUE(w->hasMenuHandler(name)) << name;
        EXPECT_TRUE(menuItem(name)) << name << " is on the menu bar";
    }
    for (const char* name : {"FileNew", "FileOpen", "FileClose", "FileQuit", "FilePreferences", "AppleAbout"})
        EXPECT_FALSE(w->hasMenuHandler(name)) << name;
    // handleMenu is expected to return false even though the zoom-in handler runs: currentZoom
    // ends at 2, the ladder step above 1.
    EXPECT_FALSE(w->handleMenu("EditZoomIn"));
    EXPECT_EQ(w->currentZoom, 2);
}

TEST_F(MenusTest, EnablingFollowsTheDocumentsState) {
    PaintingWindow* w = open();
    disableAll();
    w->runEnableMenuItems();
    EXPECT_FALSE(enabled("EditUndo"));
    EXPECT_FALSE(enabled("EditRedo"));
    EXPECT_FALSE(enabled("FileSave"));
    EXPECT_FALSE(enabled("ImageCrop"));
    EXPECT_TRUE(enabled("EditSelectAll"));
    EXPECT_TRUE(enabled("WindowMinimize"));
    EXPECT_FALSE(w->isNoLongerABlankNewDocument);

    // A second history state, the unsaved flag, a 5 x 5 selection and a collapsed window are set.
    // Under the enabling rules, collapsing leaves WindowMinimize unset, so the false from
    // disableAll stays.
    w->appendCurrentStateToHistory();
    w->changesHaveBeenMadeSinceFileWasLastSaved = true; // as a tool leaves it, without the helper
    w->selectionExists = true;
    w->selectionWidth = w->selectionHeight = 5;
    w->setCollapsed(true);
    disableAll();
    w->runEnableMenuItems();
    EXPECT_TRUE(enabled("EditUndo"));
    EXPECT_TRUE(enabled("FileSave"));
    EXPECT_TRUE(enabled("ImageCrop"));
    EXPECT_FALSE(enabled("WindowMinimize"));
    // The pass itself sets this flag from the state built above; before the changes it was still
    // false.
    EXPECT_TRUE(w->isNoLongerABlankNewDocument);
}

// Fade blends the state shown with the one before it, so its item follows that pair, not the
// two newest states.
TEST_F(MenusTest, FadeFollowsTheStateShownAndTheOneBeforeIt) {
    // Undoes the given number of times on top of any earlier calls, then inverts EditFade so that
    // the value read afterwards can only come from this pass.
    const auto fadeAfterUndos = [](PaintingWindow* w, int undos) {
        for (int i = 0; i < undos; ++i)
            w->_EditUndo_Action();
        menuItem("EditFade")->setEnabled(!menuItem("EditFade")->enabled()); // the pass must set it
        w->runEnableMenuItems();
        return enabled("EditFade");
    };
    // openBlank gives state 1. Before any undo, state 3 (30 x 10) is shown against state 2 (20 x
    // 10). One undo shows state 2 against state 1, and both are 20 x 10.
    PaintingWindow* resized = openBlank(20, 10);
    mark(*resized, 1, 1);
    resized->appendCurrentStateToHistory(); // state 2, the size of state 1
    resized->setPTo(Picture::create(30, 10));
    resized->appendCurrentStateToHistory(); // state 3, wider
    EXPECT_FALSE(fadeAfterUndos(resized, 0)) << "states 3 and 2 differ in size";
    EXPECT_TRUE(fadeAfterUndos(resized, 1)) << "states 2 and 1 match";

    // With two states, state 2 is shown against state 1. After one undo, state 1 is shown, and it
    // has no earlier state to blend with.
    PaintingWindow* undone = openBlank(20, 10);
    mark(*undone, 1, 1);
    undone->appendCurrentStateToHistory();
    EXPECT_TRUE(fadeAfterUndos(undone, 0));
    EXPECT_FALSE(fadeAfterUndos(undone, 1)) << "nothing before state 1";
}

// Three windows each get an entry. Only the front window's entry is checked after its pass, and
// closing that window drops just its own entry.
TEST_F(MenusTest, TheFrontDocumentsEntryIsCheckedAndClosingRemovesOnlyItsOwn) {
    PaintingWindow* windows[3];
    for (PaintingWindow*& w : windows) {
        w = open();
        appendWindowMenuEntry(*w);
    }
    windows[1]->activate();
    windows[1]->runEnableMenuItems();
    for (PaintingWindow* w : windows)
        EXPECT_EQ(windowMenuEntryFor(w)->checked(), w == windows[1]);

    ASSERT_TRUE(windows[1]->close());
    EXPECT_FALSE(windowMenuEntryFor(windows[1]));
    // Collects the windows of the remaining entries in menu order. Because teardown clears entries
    // between tests, only this test's windows can appear, and the order of windows 0 and 2 must be
    // kept.
    std::vector<platform::Window*> remaining;
    for (int i = 0; i < windowMenu()->count(); ++i)
        if (auto* entry = dynamic_cast<WindowMenuItem*>(windowMenu()->item(i).get()))
            remaining.push_back(entry->associatedWindow());
    EXPECT_EQ(remaining, (std::vector<platform::Window*>{windows[0], windows[2]}));
}

} // namespace
} // namespace documenttest
