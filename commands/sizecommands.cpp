// Image Size and Canvas Size: the commands that give the whole picture a new size.
#include "commands/canvassizedialog.h"
#include "commands/imagemath.h"
#include "commands/imagesizedialog.h"
#include "commands/scaling.h"
#include "commands/wholecanvas.h"
#include "document/paintingwindow.h"
#include "platform/graphics.h"
#include "session/tessivarmodule.h"

#include <exception>

bool PaintingWindow::_ImageImageSize_Action() {
    try {
        // The dialog's Open events show this size and propose it as the new one.
        TessivarModule::currentWidth = p->width();
        TessivarModule::currentHeight = p->height();
        imageSizeDialog()->showModal();
        if (!TessivarModule::continueWithImageSizeChange)
            return false;
        // Cleared once read, so a later run starts without a stale yes.
        TessivarModule::continueWithImageSizeChange = false;
        // Held for the rest of the action, through each return below; the dialog's OK made the
        // application busy.
        const commands::BusyCursorEnd busyEnds;
        const int width = TessivarModule::desiredNewImageSizeW, height = TessivarModule::desiredNewImageSizeH;
        // An unchanged size returns without touching the selection or the picture.
        if (width == TessivarModule::currentWidth && height == TessivarModule::currentHeight)
            return false;
        if (!commands::allowedOrRefused(width, height))
            return false;
        commands::endSelection(*this);
        if (PicturePtr scaled = commands::scalePicture(*p, width, height))
            commands::installWholePicture(*this, std::move(scaled));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.ImageImageSize");
    }
    return false;
}

bool PaintingWindow::_ImageCanvasSize_Action() {
    try {
        // The same steps as Image Size up to the check of the new size.
        TessivarModule::currentWidth = p->width();
        TessivarModule::currentHeight = p->height();
        canvasSizeDialog()->showModal();
        if (!TessivarModule::continueWithCanvasSizeChange)
            return false;
        TessivarModule::continueWithCanvasSizeChange = false;
        const commands::BusyCursorEnd busyEnds;
        const int width = TessivarModule::desiredNewCanvasSizeW,
                  height = TessivarModule::desiredNewCanvasSizeH;
        if (width == TessivarModule::currentWidth && height == TessivarModule::currentHeight)
            return false;
        if (!commands::allowedOrRefused(width, height))
            return false;
        commands::endSelection(*this);
        PicturePtr canvas = platform::Picture::create(width, height);
        // A null picture means the new canvas could not be made; the old picture stays.
        if (!canvas)
            return false;
        platform::Graphics& g = canvas->graphics();
        // The new canvas is filled with the background colour first, so whatever the old picture
        // does not cover shows that colour; a smaller canvas crops the old picture.
        g.foreColor = currentBackgroundColor;
        g.fillRect(0, 0, width, height);
        // The crop anchor places the old picture inside the new size.
        const QPoint at =
            commands::anchorOffset(TessivarModule::cropAnchor, p->width(), p->height(), width, height);
        g.drawPicture(*p, at.x(), at.y());
        commands::installWholePicture(*this, std::move(canvas));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.ImageCanvasSize");
    }
    return false;
}
