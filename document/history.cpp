// The undo history: snapshots of the document, appending them, and Undo and Redo.
#include "app/preferencesmodule.h"
#include "app/tessivarmodule.h"
#include "document/historystate.h"
#include "document/paintingwindow.h"

#include "platform/graphics.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <algorithm>
#include <stdexcept>

HistoryState::HistoryState(PaintingWindow& window) : ParentWindow(&window) {
    const bool floatShown = window.selectionExists && window.selectionPicture;
    // A snapshot shares the document's pixels until the document is next drawn into; one that
    // shows the selection picture drawn in needs its own pixels at once.
    statePicture = floatShown ? window.p->clone() : window.p->sharedCopy();
    if (!statePicture)
        throw std::runtime_error("no memory for a copy of the picture");
    statePicture->graphics().useOldRenderer = true;
    if (floatShown)
        statePicture->graphics().drawPicture(*window.selectionPicture, window.selectionLeft,
                                             window.selectionTop);
    selectionExists = window.selectionExists;
    selectionLeft = window.selectionLeft;
    selectionTop = window.selectionTop;
    selectionWidth = window.selectionWidth;
    selectionHeight = window.selectionHeight;
    selectionBottom = window.selectionBottom;
    selectionRight = window.selectionRight;
}

void HistoryState::restore() {
    PaintingWindow* w = ParentWindow.data();
    if (!w)
        return;
    w->performDeselectAction();
    w->setPTo(statePicture);
    w->p->graphics().useOldRenderer = true;
    w->selectionExists = selectionExists;
    w->selectionLeft = selectionLeft;
    w->selectionTop = selectionTop;
    w->selectionWidth = selectionWidth;
    w->selectionHeight = selectionHeight;
    w->selectionRight = selectionRight;
    w->selectionBottom = selectionBottom;
    w->restIdleTimers();
    w->updateScrollBars();
    platform::EnableMenuItems();
}

void PaintingWindow::appendCurrentStateToHistory() {
    if (!p)
        return;
    // The snapshot comes first: when it cannot be taken the history, redo states included, stays
    // as it was.
    std::unique_ptr<HistoryState> state;
    try {
        state = std::make_unique<HistoryState>(*this);
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Sorry, but there is not enough memory to record this change, so it "
                                        "cannot be undone."));
        return;
    }
    const int lastKept = std::clamp(currentUndoState, 0, int(history.size()) - 1);
    history.resize(size_t(lastKept) + 1);
    history.push_back(std::move(state));
    // An edited preferences file may hold a limit below 1; the newest state and the one before it
    // always stay, as the fade and brightness commands read them.
    const int limit = std::max(1, PreferencesModule::pMaximumHistoryStates);
    if (limit + 1 < int(history.size()) - 1)
        history.erase(history.begin() + 1);
    currentUndoState = int(history.size()) - 1;
}

namespace {

void showState(PaintingWindow& w) {
    if (w.currentUndoState >= 1 && w.currentUndoState < int(w.history.size()) &&
        w.history[w.currentUndoState])
        w.history[w.currentUndoState]->restore();
    w.updateCanvas();
    w.updateMarqueeOnCanvas();
    w.markDocumentChanged();
    platform::EnableMenuItems();
}

} // namespace

bool PaintingWindow::_EditUndo_Action() {
    try {
        if (platform::textEquals(currentTool, QStringLiteral("MarqueeTool")) && marqueeIsBeingMoved) {
            // The move of the selection becomes the step that is undone.
            marqueeIsBeingMoved = false;
            appendCurrentStateToHistory();
        }
        currentUndoState = std::max(1, currentUndoState - 1);
        showState(*this);
    } catch (...) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editUndo"));
    }
    return false;
}

bool PaintingWindow::_EditRedo_Action() {
    try {
        currentUndoState = std::min(currentUndoState + 1, int(history.size()) - 1);
        showState(*this);
    } catch (...) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editRedo"));
    }
    return false;
}
