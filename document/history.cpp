// The undo history: snapshots of the document, appending them, and Undo and Redo.
#include "document/historystate.h"
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"
#include "session/handlerguard.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include "platform/graphics.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_set>

namespace {

// The pixels of area in picture with a floating selection picture drawn over them at its place.
QImage pixelsWithFloat(const platform::Picture& picture, const platform::Picture& floating, QRect area,
                       QPoint at) {
    platform::PicturePtr region = platform::Picture::create(area.width(), area.height());
    if (!region)
        throw std::bad_alloc();
    QImage& pixels = region->imageToOverwrite();
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(pixels.scanLine(y), picture.image().constScanLine(area.y() + y) + area.x() * 4,
                    std::size_t(area.width()) * 4);
    region->graphics().useOldRenderer = true;
    region->graphics().drawPicture(floating, at.x() - area.x(), at.y() - area.y());
    return region->image();
}

} // namespace

StatePicture::StatePicture(std::shared_ptr<const TileGrid> grid, const platform::PicturePtr& share)
    : grid_(std::move(grid)), share_(share) {}

platform::PicturePtr StatePicture::picture() const {
    if (kept_)
        return kept_;
    if (platform::PicturePtr shared = share_.lock())
        return shared;
    if (!grid_)
        return nullptr;
    platform::PicturePtr made = platform::Picture::create(grid_->width(), grid_->height());
    if (!made)
        return nullptr;
    grid_->writeInto(made->imageToOverwrite());
    made->graphics().useOldRenderer = true;
    return made;
}

platform::Picture& StatePicture::operator*() const {
    if (!kept_)
        kept_ = picture();
    if (!kept_)
        throw std::bad_alloc();
    return *kept_;
}

HistoryState::HistoryState(PaintingWindow& window) : ParentWindow(&window) {
    const platform::Picture& p = *window.p;
    const QRect whole(0, 0, p.width(), p.height());
    QImage floatPixels;
    if (window.selectionExists && window.selectionPicture) {
        const QPoint at(window.selectionLeft, window.selectionTop);
        floatArea_ =
            QRect(at, QSize(window.selectionPicture->width(), window.selectionPicture->height())) & whole;
        if (!floatArea_.isEmpty())
            floatPixels = pixelsWithFloat(p, *window.selectionPicture, floatArea_, at);
    }
    HistoryChanges& changes = *window.historyChanges;
    std::shared_ptr<const TileGrid> grid =
        TileGrid::make(p.image(), changes.base(p), changes.suspectArea(p) | floatArea_,
                       floatPixels.isNull() ? nullptr : &floatPixels, floatArea_.topLeft());
    if (floatPixels.isNull()) {
        // Until the document is next drawn into, its pixels are this state's picture.
        share_ = p.sharedCopy();
        share_->graphics().useOldRenderer = true;
    }
    statePicture = StatePicture(std::move(grid), share_);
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
    if (!w || !statePicture)
        return;
    subsystemHooks().performDeselectAction(*w);
    const TileGrid& grid = *statePicture.grid();
    // The document's own pixels are written over when it has the state's size, saving a fresh
    // picture-sized buffer; only the tiles that may differ from the state are written then.
    platform::PicturePtr target = w->p;
    if (target && target->width() == grid.width() && target->height() == grid.height() &&
        target->depth() == 32 && !target->hasMask()) {
        const HistoryChanges& changes = *w->historyChanges;
        const TileGrid* current = changes.base(*target);
        const QRect suspect = changes.suspectArea(*target);
        // Pixels still shared elsewhere are copied first unless every tile is to be written.
        grid.writeInto(current ? target->image() : target->imageToOverwrite(), current, suspect);
    } else {
        target = platform::Picture::create(grid.width(), grid.height());
        if (!target)
            throw std::runtime_error("no memory for the picture of the state");
        grid.writeInto(target->imageToOverwrite());
    }
    w->setPTo(std::move(target));
    w->historyChanges->watch(w->p, statePicture.grid(), QRect(), nullptr);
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

std::size_t historyBytes(const std::vector<std::unique_ptr<HistoryState>>& history) {
    std::unordered_set<const void*> counted;
    std::size_t bytes = 0;
    for (const std::unique_ptr<HistoryState>& state : history)
        if (state && state->statePicture)
            bytes += sizeof(HistoryState) + state->statePicture.grid()->uncountedBytes(counted);
    return bytes;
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
    historyChanges->watch(p, state->statePicture.grid(), state->floatArea_, std::move(state->share_));
    history.push_back(std::move(state));
    // An edited preferences file may hold a limit below 1; the newest state and the one before it
    // always stay, as the fade and brightness commands read them.
    // Compared as states beyond the limit, so the largest limit cannot overflow.
    const int limit = std::max(1, PreferencesModule::pMaximumHistoryStates);
    if (int(history.size()) - 2 > limit)
        history.erase(history.begin() + 1);
    currentUndoState = int(history.size()) - 1;
}

namespace {

void showState(PaintingWindow& w) {
    if (w.currentUndoState >= 1 && w.currentUndoState < int(w.history.size()) &&
        w.history[w.currentUndoState])
        w.history[w.currentUndoState]->restore();
    w.updateCanvas();
    subsystemHooks().updateMarqueeOnCanvas(w);
    w.markDocumentChanged();
    platform::EnableMenuItems();
}

} // namespace

bool PaintingWindow::_EditUndo_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.editUndo"), [&] {
        if (platform::textEquals(currentTool, QStringLiteral("MarqueeTool")) && marqueeIsBeingMoved) {
            // The move of the selection becomes the step that is undone.
            marqueeIsBeingMoved = false;
            appendCurrentStateToHistory();
        }
        currentUndoState = std::max(1, currentUndoState - 1);
        showState(*this);
    });
    return false;
}

bool PaintingWindow::_EditRedo_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.editRedo"), [&] {
        currentUndoState = std::min(currentUndoState + 1, int(history.size()) - 1);
        showState(*this);
    });
    return false;
}
