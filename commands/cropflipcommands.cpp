// Crop, and the flips of the whole canvas and of the selection.
#include "commands/livepreview.h"
#include "commands/pixelblend.h"
#include "commands/wholecanvas.h"
#include "document/paintingwindow.h"
#include "platform/menudispatch.h"
#include "platform/pictureops.h"
#include "session/tessivarmodule.h"

#include <exception>
#include <utility>

namespace {

QRect selectionInPicture(const PaintingWindow& window) {
    // This clips the selection to the picture. On a 100 by 100 picture, a 50 by 50 selection at
    // (-10, -10) becomes 40 by 40 at (0, 0). A selection wholly outside the picture gives an empty
    // rectangle.
    return QRect(window.selectionLeft, window.selectionTop, window.selectionWidth, window.selectionHeight) &
           QRect(0, 0, window.p->width(), window.p->height());
}

bool flipCanvas(PaintingWindow& window, bool horizontal) {
    try {
        // Any selection ends before the canvas turns. If the mirror gives no picture, the window
        // keeps its old one.
        commands::endSelection(window);
        if (platform::PicturePtr flipped =
                horizontal ? platform::mirrorHorizontal(*window.p) : platform::mirrorVertical(*window.p))
            commands::installWholePicture(window, std::move(flipped));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(horizontal
                                                ? "Exception at PaintingWindow.ImageFlipCanvasHorizontal"
                                                : "Exception at PaintingWindow.ImageFlipCanvasVertical");
    }
    // Every path returns false, as every action in this file does.
    return false;
}

bool flipSelection(PaintingWindow& window, bool horizontal) {
    // A hidden selection is left unflipped, just like a missing one.
    if (!window.selectionExists || window.marchingAntsShouldBeHidden)
        return false;
    if (commands::selectionFloats(window)) {
        // The floating pixels turn over and keep floating.
        platform::PicturePtr flipped = horizontal ? platform::mirrorHorizontal(*window.selectionPicture)
                                                  : platform::mirrorVertical(*window.selectionPicture);
        if (!flipped)
            return false;
        window.selectionPicture = std::move(flipped);
    } else {
        // Only the pixels of the picture turn over; a rectangle reaching past the picture's edge
        // brings in nothing from outside it.
        const QRect area = selectionInPicture(window);
        if (area.isEmpty())
            return false;
        {
            // The braces end turned right after the mirror, before the selection picture is
            // refreshed and the state goes into history.
            HistoryChanges::Area turned(*window.historyChanges, area);
            commands::mirrorArea(window.p->image(), area, horizontal);
        }
        window.updateSelectionPicture();
    }
    // History, canvas, marquee, changed mark and menus are brought up to date after either kind of
    // flip.
    window.appendCurrentStateToHistory();
    window.updateCanvas();
    window.updateMarqueeOnCanvas();
    window.markDocumentChanged();
    platform::EnableMenuItems();
    return false;
}

} // namespace

bool PaintingWindow::_ImageCrop_Action() {
    try {
        // A selection with no width or no height leaves nothing to crop.
        if (!selectionExists || selectionWidth < 1 || selectionHeight < 1)
            return false;
        // A floating selection is kept whole; a marked one keeps the pixels of the picture under it.
        PicturePtr kept;
        if (commands::selectionFloats(*this)) {
            // A floating picture is kept whole, even the part reaching past the picture's edge.
            kept = selectionPicture;
        } else {
            const QRect area = selectionInPicture(*this);
            if (area.isEmpty())
                return false;
            // std::as_const picks the const image(), so the pixels are only read while the kept
            // area is copied.
            kept = platform::Picture::fromImage(std::as_const(*p).image().copy(area));
            if (!kept)
                return false;
        }
        // kept is taken before the selection it came from ends. The cropped picture then replaces
        // the whole canvas.
        commands::endSelection(*this);
        commands::installWholePicture(*this, std::move(kept));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.ImageCrop");
    }
    return false;
}

bool PaintingWindow::_ImageFlipCanvasHorizontal_Action() {
    return flipCanvas(*this, true);
}

bool PaintingWindow::_ImageFlipCanvasVertical_Action() {
    return flipCanvas(*this, false);
}

bool PaintingWindow::_EditTransformFlipHorizontal_Action() {
    return flipSelection(*this, true);
}

bool PaintingWindow::_EditTransformFlipVertical_Action() {
    return flipSelection(*this, false);
}
