#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace printexport {

// What a test needs to know of a PDF written by the printing code: its pages, the images it holds
// (with their pixels, when they are stored losslessly as 8-bit RGB) and where they are drawn.
struct PdfImage {
    int width = 0;
    int height = 0;
    QByteArray filter; // e.g. "/FlateDecode" or "/DCTDecode"
    QImage pixels;     // RGB888, only for a FlateDecode RGB image
};

struct PdfFacts {
    int pages = 0;
    QSizeF mediaBox;                // of the first page, in points
    std::vector<PdfImage> images;   // in file order
    std::vector<QRectF> placements; // each image drawn, in points from the page's top-left corner
};

PdfFacts inspectPdf(const QByteArray& pdf);

} // namespace printexport
