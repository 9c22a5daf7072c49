// The Edit menu's clipboard commands: Cut, Copy, Paste, Clear, Select All and Deselect, and the
// clearing of the selected area that Delete also uses.
#include "document/paintingwindow.h"

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/graphics.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

// The selection rectangle as the user placed it, possibly hanging over the picture's edges.
struct SelectionRect {
    int left, top, right, bottom, width, height;

    static SelectionRect of(const PaintingWindow& w) {
        return {w.selectionLeft,   w.selectionTop,   w.selectionRight,
                w.selectionBottom, w.selectionWidth, w.selectionHeight};
    }
    void putBack(PaintingWindow& w) const {
        w.selectionLeft = left;
        w.selectionTop = top;
        w.selectionRight = right;
        w.selectionBottom = bottom;
        w.selectionWidth = width;
        w.selectionHeight = height;
    }
};

} // namespace

bool PaintingWindow::performEditCopyAction() {
    const SelectionRect kept = SelectionRect::of(*this);
    if (!selectionExists) {
        platform::MsgBox(
            QStringLiteral("Sorry, but a picture needs to be selected in order for it to be copied."));
        return false;
    }
    try {
        // What the user sees is copied: a floating picture lands in the document first.
        flattenPicture(true);
        if (!p)
            throw std::runtime_error("no document picture");
        selectionLeft = std::max(0, selectionLeft);
        selectionTop = std::max(0, selectionTop);
        selectionRight = std::min(p->width(), selectionRight);
        selectionBottom = std::min(p->height(), selectionBottom);
        selectionWidth = selectionRight - selectionLeft;
        selectionHeight = selectionBottom - selectionTop;
        if (selectionWidth > 0 && selectionHeight > 0) {
            const PicturePtr copy = platform::Picture::create(selectionWidth, selectionHeight);
            if (!copy)
                throw std::runtime_error("no room for the copy");
            copy->graphics().drawPicture(*p, 0, 0, selectionWidth, selectionHeight, selectionLeft,
                                         selectionTop, selectionWidth, selectionHeight);
            platform::SetClipboardPicture(copy);
        }
        kept.putBack(*this);
        return true;
    } catch (const std::exception&) {
        // The selection keeps its place also when the copy failed.
        kept.putBack(*this);
        platform::MsgBox(QStringLiteral("Sorry, but an error occurred while copying."));
        return false;
    }
}

void PaintingWindow::clearSelectedPortionOfPicture() {
    if (!selectionExists)
        return;
    if (p) {
        const QRect selected(selectionLeft, selectionTop, selectionWidth, selectionHeight);
        HistoryChanges::Area cleared(*historyChanges, selected);
        platform::Graphics& g = p->graphics();
        g.foreColor = currentBackgroundColor;
        g.fillRect(selected.x(), selected.y(), selected.width(), selected.height());
        g.foreColor = currentForegroundColor;
    }
    // A floating picture is discarded, not dropped into the picture.
    selectionPicture.reset();
    performDeselectAction();
    // The state appended here holds any arrow-key move of the selection too; left pending, that
    // move would make the next Undo append this cleared state again instead of going back.
    marqueeIsBeingMoved = false;
    appendCurrentStateToHistory();
    markDocumentChanged();
    platform::EnableMenuItems();
}

bool PaintingWindow::_EditCut_Action() {
    try {
        const bool copied = performEditCopyAction();
        if (copied)
            clearSelectedPortionOfPicture();
        return copied;
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Sorry, but an error occurred while copying."));
        return false;
    }
}

bool PaintingWindow::_EditCopy_Action() {
    try {
        return performEditCopyAction();
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editCopy"));
        return false;
    }
}

bool PaintingWindow::_EditPaste_Action() {
    try {
        if (!platform::ClipboardHasPicture()) {
            TessivarModule::displayDebugMessage(
                QStringLiteral("Sorry, but the picture could not be pasted."));
            return false;
        }
        bool tooLarge = false;
        // Any depth, with or without transparency, arrives as an opaque 32-bit picture over white.
        const PicturePtr pasted = platform::ClipboardPicture(&tooLarge);
        if (!pasted) {
            platform::MsgBox(
                tooLarge ? QStringLiteral("Sorry, but the picture on the clipboard is too large to be "
                                          "pasted.")
                         : QStringLiteral("Sorry, but the picture could not be pasted."));
            return false;
        }
        flattenPicture(true);
        setSelectedToolTo(QStringLiteral("MoveFloatTool"));
        // Nothing lies under a pasted float, so the first press must not fill a hole.
        selHasBeenClearedSinceMoveFloatToolWasChosen = true;
        userClickedInExistingMarquee = true;
        selectionExists = true;
        selectionPicture = pasted;
        restIdleTimers();
        const int w = pasted->width();
        const int h = pasted->height();
        const double canvasWidth = Canvas1 ? Canvas1->width() : 0;
        const double canvasHeight = Canvas1 ? Canvas1->height() : 0;
        selectionLeft = platform::toInt(distanceScrolledX +
                                        ((canvasWidth - 2.0 * canvasXStart) / currentZoom) / 2.0 - w / 2.0);
        selectionTop = platform::toInt(distanceScrolledY +
                                       ((canvasHeight - 2.0 * canvasYStart) / currentZoom) / 2.0 - h / 2.0);
        selectionWidth = w;
        selectionHeight = h;
        selectionRight = selectionLeft + w;
        selectionBottom = selectionTop + h;
        marchingAntsShouldBeHidden = false;
        appendCurrentStateToHistory();
        markDocumentChanged();
        platform::EnableMenuItems();
        return true;
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editPaste"));
        return false;
    }
}

bool PaintingWindow::_EditClear_Action() {
    try {
        clearSelectedPortionOfPicture();
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editClear"));
    }
    return true;
}

bool PaintingWindow::_EditSelectAll_Action() {
    try {
        performSelectAllAction(true);
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editSelectAll"));
    }
    return false;
}

bool PaintingWindow::_EditDeselect_Action() {
    try {
        performDeselectAction();
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.editDeselect"));
    }
    return false;
}
