/*
 * Fits a picture to the printer's printable area and prints it on one page, and handles File >
 * Page Setup and File > Print, which share one printer setup and its saved settings string in
 * TessivarModule.
 */
#include "files/printing.h"

#include "document/paintingwindow.h"
#include "files/documentfiles.h"
#include "files/pictureformats.h"
#include "platform/picture.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"

#include <QPainter>
#include <QPrinter>

namespace files {

QRect printedRect(int pictureWidth, int pictureHeight, int pageWidth, int pageHeight) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || pageWidth <= 0 || pageHeight <= 0)
        return {};
    if (pictureWidth <= pageWidth && pictureHeight <= pageHeight)
        return {0, 0, pictureWidth, pictureHeight};
    const double heightRatio = double(pictureHeight) / pageHeight;
    const double widthRatio = double(pictureWidth) / pageWidth;
    // The larger ratio names the limiting side. For a 1000 by 500 picture on a 500 by 700 area the
    // ratios are 0.71 and 2.0, so the width limits: the scale 0.5 gives 500 by 250. Equal ratios
    // fall to the height branch.
    if (heightRatio < widthRatio) {
        const double scale = double(pageWidth) / pictureWidth;
        return {0, 0, pageWidth, platform::toInt(pictureHeight * scale)};
    }
    const double scale = double(pageHeight) / pictureHeight;
    return {0, 0, platform::toInt(pictureWidth * scale), pageHeight};
}

bool printPicture(QPrinter& printer, const platform::Picture& picture) {
    // The printable area is in points, matching the point scale set on the painter below.
    const QRect printable = printer.pageLayout().paintRectPoints();
    const QRect target =
        printedRect(picture.width(), picture.height(), printable.width(), printable.height());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Page coordinates in points from the printable area's corner, whatever the device resolution.
    const qreal pointScale = printer.resolution() / 72.0;
    painter.scale(pointScale, pointScale);
    // The picture's own pixels go to the page; a PDF would otherwise hold them as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    // A picture with no pixels gives an empty target: the page is begun and ended with nothing
    // drawn.
    if (!target.isEmpty())
        painter.drawImage(QRectF(target), picture.toImage());
    return painter.end() && printer.printerState() != QPrinter::Error;
}

} // namespace files

bool PaintingWindow::_FilePageSetup_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.FilePageSetup"), [&] {
        // The setup is made on first use and kept in TessivarModule for later dialogs.
        if (!TessivarModule::myPrinterSetup)
            TessivarModule::myPrinterSetup.emplace();
        platform::PrinterSetup& setup = *TessivarModule::myPrinterSetup;
        // The settings saved from the last accepted dialog are restored before it opens; a
        // cancelled dialog leaves them as they were.
        if (!TessivarModule::myPrinterSetupSettings.isEmpty())
            setup.setSetupString(TessivarModule::myPrinterSetupSettings);
        if (setup.pageSetupDialog())
            TessivarModule::myPrinterSetupSettings = setup.setupString();
    });
    return false;
}

bool PaintingWindow::_FilePrint_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.FilePrint"), [&] {
        if (!TessivarModule::myPrinterSetup)
            TessivarModule::myPrinterSetup.emplace();
        QPrinter printer(QPrinter::HighResolution);
        // The printer starts from the page setup, and the document name is the window title
        // without its extension.
        TessivarModule::myPrinterSetup->applyTo(printer);
        printer.setDocName(TessivarModule::removeFileNameExtension(title()));
        // Declining the print dialog ends the handler without a message.
        if (!platform::seams().printDialog(printer))
            return;
        // What the user sees, a floating selection included.
        const platform::PicturePtr picture = files::pictureAsShown(*this);
        if (!picture || !files::printPicture(printer, *picture))
            platform::MsgBox(QStringLiteral("Sorry, but the picture was unable to be printed."));
    });
    return false;
}
