// Opening, activating and closing a document window, and installing its picture.
#include "document/paintingwindow.h"
#include "document/savechangesprompt.h"
#include "document/subsystemhooks.h"
#include "session/handlerguard.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/timer.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

// A 32-bit copy of the picture that shares no pixels with it once either is drawn into. An
// opaque 32-bit picture shares its pixels until then; anything else is drawn onto white.
platform::PicturePtr documentCopy(const platform::Picture& picture) {
    if (picture.depth() == 32 && !picture.isMask() && !picture.hasMask())
        return picture.sharedCopy();
    platform::PicturePtr copy = platform::Picture::create(picture.width(), picture.height(), 32);
    if (copy)
        copy->graphics().drawPicture(picture, 0, 0);
    return copy;
}

} // namespace

void PaintingWindow::eventOpen() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.open"), [&] {
        setTitle(QStringLiteral("Untitled ") + QString::number(platform::windowCount()));
        locationOfSelectedColorOnPaletteX = -999;
        WindowWidthMinusCanvasWidth = width() - Canvas1->width();
        windowHeightMinusCanvasHeight = height() - Canvas1->height();
        // A hand-edited preferences file may hold anything: colours and thickness are brought into
        // their ranges here (RGB clamps each component).
        using namespace PreferencesModule;
        currentForegroundColor =
            platform::RGB(pCurrentForegroundColorR, pCurrentForegroundColorG, pCurrentForegroundColorB);
        currentBackgroundColor =
            platform::RGB(pCurrentBackgroundColorR, pCurrentBackgroundColorG, pCurrentBackgroundColorB);
        currentToolThickness = std::clamp(pCurrentToolThickness, 1, 12);
        currentZoom = 1.0;
        // Taken before it is installed, so that a failure cannot hand it to the next window.
        setPTo(std::exchange(TessivarModule::pictureBeingOpened, nullptr));
        Canvas1->graphics().useOldRenderer = true;
        appendCurrentStateToHistory();
        subsystemHooks().setSelectedToolTo(*this, QStringLiteral("PencilTool"));
        updateScrollBars();
        showEntireCanvasIfPossible();
        restIdleTimers();
        // Keys go to the picture until Tab takes them to a control.
        if (Canvas1->widget())
            Canvas1->widget()->setFocus(Qt::OtherFocusReason);
    });
    if (!p) {
        // Without a picture the window can do nothing but fail on every event: it goes.
        platform::MsgBox(QStringLiteral("Sorry, but the picture could not be created."));
        close();
    }
}

bool PaintingWindow::eventKeyDown(const QString& key) {
    return subsystemHooks().keyDown(*this, key);
}

void PaintingWindow::eventActivate() {
    TessivarModule::targetWindow = this;
    restIdleTimers();
    senseTemporaryToolNow();
}

void PaintingWindow::eventDeactivate() {
    restIdleTimers();
    senseTemporaryToolNow();
}

void PaintingWindow::restIdleTimers() {
    if (isClosed())
        return;
    if (MarqueeTimer)
        MarqueeTimer->setHeld(!selectionExists);
}

void PaintingWindow::senseTemporaryToolNow() {
    // Every window senses, front or back: the tick then rests until the next input event.
    if (!isClosed() && TempToolSenserTimer)
        TempToolSenserTimer->fire();
}

bool PaintingWindow::eventCancelClose(bool) {
    if (!changesHaveBeenMadeSinceFileWasLastSaved)
        return false;
    try {
        // A prompt dismissed without an answer (Escape, its close box) cancels the close; an
        // answer left from an earlier prompt must not decide this one.
        TessivarModule::saveChangesState = QStringLiteral("Cancel");
        saveChangesPrompt()(*this);
        const QString& answer = TessivarModule::saveChangesState;
        if (platform::textEquals(answer, QStringLiteral("Save"))) {
            const bool saved = subsystemHooks().performFileSaveOperation(*this, false);
            TessivarModule::quitCancelled = !saved;
            return !saved;
        }
        if (platform::textEquals(answer, QStringLiteral("Cancel"))) {
            TessivarModule::quitCancelled = true;
            return true;
        }
        return false;
    } catch (...) {
        // The changes are not known to be saved: keep them, and stop a running Quit.
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.cancelClose"));
        TessivarModule::quitCancelled = true;
        platform::MsgBox(QStringLiteral("Sorry, but an error occurred, so the document was not closed."));
        return true;
    }
}

void PaintingWindow::eventClose() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Close"),
                                 [&] { removeWindowMenuEntry(this); });
}

void PaintingWindow::setPTo(PicturePtr picture) {
    PicturePtr fresh = picture ? documentCopy(*picture)
                               : platform::Picture::create(TessivarModule::newPictureWidth,
                                                           TessivarModule::newPictureHeight, 32);
    if (!fresh)
        throw std::runtime_error("the document picture could not be made");
    p = std::move(fresh);
    platform::Graphics& g = p->graphics();
    g.useOldRenderer = true;
    if (picture)
        isNoLongerABlankNewDocument = true;
    g.foreColor = currentForegroundColor;
    g.penWidth = currentToolThickness;
    g.penHeight = currentToolThickness;
    selectionLeft = 0;
    selectionTop = 0;
    selectionWidth = p->width();
    selectionHeight = p->height();
    selectionRight = p->width();
    selectionBottom = p->height();
}

void PaintingWindow::flattenPicture(bool force) {
    if (!selectionPicture)
        return;
    if (platform::textEquals(selectedTool, QStringLiteral("MoveFloatTool")) && !force)
        return;
    {
        HistoryChanges::Area dropped(
            *historyChanges,
            QRect(selectionLeft, selectionTop, selectionPicture->width(), selectionPicture->height()));
        p->graphics().drawPicture(*selectionPicture, selectionLeft, selectionTop);
    }
    selectionPicture.reset();
    markDocumentChanged();
    platform::EnableMenuItems();
}

void PaintingWindow::markDocumentChanged() {
    changesHaveBeenMadeSinceFileWasLastSaved = true;
    isNoLongerABlankNewDocument = true;
}
