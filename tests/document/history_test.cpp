// The undo history: appending, its limit, the redo cut, Undo and Redo, and snapshots that share
// the document's pixels until it is drawn into.
#include "document_fixture.h"

#include <limits>

namespace documenttest {
namespace {

// Slot 0 of the history stays empty, so states start at index 1 and currentUndoState is an index
// into history.
class HistoryTest : public DocumentTest {
protected:
    // Change n: a mark at (n, 0), recorded as a tool does.
    void change(PaintingWindow& w, int n) {
        // The mark comes first so the appended snapshot includes it.
        mark(w, n, 0);
        w.appendCurrentStateToHistory();
    }
    // The changes each state shows, oldest state first.
    std::vector<std::vector<int>> states(PaintingWindow& w, int changes) {
        // For each state from index 1 on, collects the n whose pixel (n, 0) is red. That gives the
        // list of changes the state shows.
        std::vector<std::vector<int>> result;
        for (size_t i = 1; i < w.history.size(); ++i) {
            std::vector<int> marks;
            for (int n = 1; n <= changes; ++n)
                if (pixel(*w.history[i]->statePicture, n, 0) == RGB(255, 0, 0))
                    marks.push_back(n);
            result.push_back(marks);
        }
        return result;
    }
    using States = std::vector<std::vector<int>>;
};

// Trace: opening records state 1 (blank), and changes 1 to 3 add states 2 to 4. Two Undos reach
// state 2, which shows {1}. Change 4 drops states 3 and 4 and appends {1, 4} as the new state 3.
TEST_F(HistoryTest, UndoThenAChangeDropsTheRedoStates) {
    PaintingWindow* w = open();
    for (int n = 1; n <= 3; ++n)
        change(*w, n);
    w->_EditUndo_Action();
    w->_EditUndo_Action();
    EXPECT_EQ(w->currentUndoState, 2);
    change(*w, 4);
    EXPECT_EQ(states(*w, 4), (States{{}, {1}, {1, 4}}));
    EXPECT_EQ(w->currentUndoState, 3);
    // The cut leaves slot 0 empty.
    EXPECT_FALSE(w->history[0]);
}

// A limit of 2 keeps 3 states. After 4 changes the blank state and {1} are gone. Two Undos from
// state 3 reach state 1, {1, 2}: pixel 3 is white and pixel 2 is red.
TEST_F(HistoryTest, TheLimitDropsTheOldestStateOnePerAppend) {
    PreferencesModule::pMaximumHistoryStates = 2;
    PaintingWindow* w = open();
    for (int n = 1; n <= 4; ++n)
        change(*w, n);
    EXPECT_EQ(states(*w, 4), (States{{1, 2}, {1, 2, 3}, {1, 2, 3, 4}}));
    w->_EditUndo_Action();
    w->_EditUndo_Action();
    EXPECT_EQ(w->currentUndoState, 1);
    EXPECT_EQ(pixel(*w->p, 3, 0), RGB(255, 255, 255));
    EXPECT_EQ(pixel(*w->p, 2, 0), RGB(255, 0, 0));
}

// Opening records 1 state, and 50 appends make 51: the default limit of 50 plus one, in 52 slots.
// Each later append drops one, even after the limit is lowered to 10, so the count stays at 51.
TEST_F(HistoryTest, ALoweredLimitKeepsTheCountOneInOneOut) {
    PaintingWindow* w = open();
    for (int n = 1; n <= 50; ++n)
        w->appendCurrentStateToHistory();
    EXPECT_EQ(w->history.size(), 52u); // 51 states: the limit of 50 plus one
    w->appendCurrentStateToHistory();
    EXPECT_EQ(w->history.size(), 52u);
    PreferencesModule::pMaximumHistoryStates = 10;
    w->appendCurrentStateToHistory();
    EXPECT_EQ(w->history.size(), 52u);
    EXPECT_EQ(w->currentUndoState, 51);
}

// A limit of 0 or below behaves like 1 and keeps the two newest states.
TEST_F(HistoryTest, ALimitBelowOneStillKeepsTheTwoNewestStates) {
    for (const int limit : {0, -3}) {
        PreferencesModule::pMaximumHistoryStates = limit;
        PaintingWindow* w = open();
        for (int n = 1; n <= 3; ++n)
            change(*w, n);
        EXPECT_EQ(states(*w, 3), (States{{1, 2}, {1, 2, 3}})) << limit;
        EXPECT_EQ(w->currentUndoState, 2);
    }
}

// The largest int keeps all 4 states (blank plus 3 changes). Each case then checks that Undo steps
// back one state and removes mark 3.
TEST_F(HistoryTest, EveryLimitKeepsOneStateMoreThanItself) {
    constexpr int largest = std::numeric_limits<int>::max();
    const struct {
        int limit;
        size_t statesAfterThreeChanges;
    } cases[] = {{0, 2}, {1, 2}, {2, 3}, {largest, 4}};
    for (const auto& c : cases) {
        PreferencesModule::pMaximumHistoryStates = c.limit;
        PaintingWindow* w = open();
        for (int n = 1; n <= 3; ++n)
            change(*w, n);
        EXPECT_EQ(w->history.size() - 1, c.statesAfterThreeChanges) << c.limit;
        EXPECT_EQ(w->currentUndoState, int(c.statesAfterThreeChanges)) << c.limit;
        w->_EditUndo_Action();
        EXPECT_EQ(w->currentUndoState, int(c.statesAfterThreeChanges) - 1) << c.limit;
        EXPECT_EQ(pixel(*w->p, 3, 0), RGB(255, 255, 255)) << c.limit;
    }
}

// The state is a separate Picture whose image shares the document's pixels. The first drawing
// gives the document its own pixels, so the state stays white while the document turns black at
// (0, 0).
TEST_F(HistoryTest, ASnapshotSharesThePixelsUntilTheDocumentIsDrawnInto) {
    PaintingWindow* w = open();
    const Picture& state = *w->history[1]->statePicture;
    EXPECT_NE(w->history[1]->statePicture, w->p);
    EXPECT_EQ(state.image().constBits(), std::as_const(*w->p).image().constBits());
    w->p->graphics().fillRect(0, 0, 2, 2);
    EXPECT_NE(state.image().constBits(), std::as_const(*w->p).image().constBits());
    EXPECT_EQ(pixel(*w->history[1]->statePicture, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(pixel(*w->p, 0, 0), RGB(0, 0, 0));
}

// A black 3 by 3 float at (100, 50). The snapshot shows it stamped, so (102, 52), its last pixel,
// is black there, while the document stays white. The snapshot also keeps the selection rectangle
// and its window.
TEST_F(HistoryTest, ASnapshotShowsAHeldSelectionPictureAtItsPlace) {
    PaintingWindow* w = open();
    w->selectionExists = true;
    w->selectionLeft = 100;
    w->selectionTop = 50;
    w->selectionWidth = w->selectionHeight = 3;
    w->selectionRight = 103;
    w->selectionBottom = 53;
    w->selectionPicture = Picture::create(3, 3);
    w->selectionPicture->graphics().fillRect(0, 0, 3, 3);
    w->appendCurrentStateToHistory();
    const HistoryState& state = *w->history[2];
    EXPECT_EQ(pixel(*state.statePicture, 102, 52), RGB(0, 0, 0));
    EXPECT_EQ(pixel(*w->p, 102, 52), RGB(255, 255, 255)); // not stamped into the document
    EXPECT_TRUE(state.selectionExists);
    EXPECT_EQ(QRect(state.selectionLeft, state.selectionTop, state.selectionWidth, state.selectionHeight),
              QRect(100, 50, 3, 3));
    EXPECT_EQ(state.selectionRight, 103);
    EXPECT_EQ(state.selectionBottom, 53);
    EXPECT_EQ(state.ParentWindow, w);
}

// State 2 records the selection at (4, 5, 6, 7) with change 1. State 3 records no selection with
// change 2.
TEST_F(HistoryTest, UndoAndRedoRestoreTheStateAndMarkTheDocumentChanged) {
    PaintingWindow* w = open();
    w->selectionExists = true;
    w->selectionLeft = 4;
    w->selectionTop = 5;
    w->selectionWidth = 6;
    w->selectionHeight = 7;
    w->selectionRight = 10;
    w->selectionBottom = 12;
    change(*w, 1);
    w->selectionExists = false;
    change(*w, 2);

    w->_EditUndo_Action();
    EXPECT_EQ(w->currentUndoState, 2);
    EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_TRUE(w->isNoLongerABlankNewDocument);
    // Undo installs a copy of the state's picture, not the state's own, which is why the mark at
    // (9, 0) below leaves the state untouched.
    EXPECT_NE(w->p, w->history[2]->statePicture);
    EXPECT_EQ(pixel(*w->p, 2, 0), RGB(255, 255, 255));
    EXPECT_TRUE(w->selectionExists);
    EXPECT_FALSE(w->selectionPicture);
    EXPECT_EQ(QRect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight),
              QRect(4, 5, 6, 7));
    EXPECT_EQ(w->selectionRight, 10);
    EXPECT_EQ(w->selectionBottom, 12);
    // Drawing into the restored document leaves the state as it was.
    mark(*w, 9, 0);
    EXPECT_EQ(pixel(*w->history[2]->statePicture, 9, 0), RGB(255, 255, 255));

    // Redo restores state 3, which never had the mark at (9, 0).
    w->_EditRedo_Action();
    EXPECT_EQ(w->currentUndoState, 3);
    EXPECT_EQ(pixel(*w->p, 2, 0), RGB(255, 0, 0));
    EXPECT_EQ(pixel(*w->p, 9, 0), RGB(255, 255, 255));
    EXPECT_FALSE(w->selectionExists);

    // At the ends the commands stay there and restore that state again.
    w->_EditRedo_Action();
    EXPECT_EQ(w->currentUndoState, 3);
    // Four Undos stop at state 1. Neither command appends, so 4 slots remain.
    for (int i = 0; i < 4; ++i)
        w->_EditUndo_Action();
    EXPECT_EQ(w->currentUndoState, 1);
    EXPECT_EQ(w->history.size(), 4u);
}

// The tool name is matched without regard to case. An unrecorded marquee move is appended as state
// 3, and the Undo then steps back to 2; it also clears the moving flag. With the pencil, Undo goes
// straight from 2 to 1.
TEST_F(HistoryTest, UndoRecordsAnUnrecordedMarqueeMoveFirst) {
    struct Case {
        const char* tool;
        bool recorded;
    };
    for (const Case c : {Case{"MarqueeTool", true}, Case{"marqueetool", true}, Case{"PencilTool", false}}) {
        PaintingWindow* w = open();
        change(*w, 1);
        w->currentTool = c.tool;
        w->marqueeIsBeingMoved = true;
        w->_EditUndo_Action();
        EXPECT_EQ(w->history.size(), c.recorded ? 4u : 3u) << c.tool;
        EXPECT_EQ(w->currentUndoState, c.recorded ? 2 : 1) << c.tool;
        EXPECT_EQ(w->marqueeIsBeingMoved, !c.recorded);
    }
}

} // namespace
} // namespace documenttest
