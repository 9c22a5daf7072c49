#include "fixture.h"
#include "pdfinspection.h"

#include "files/printing.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace printexport {
namespace {

// A 300 x 200 point page with margins 10, 20, 30, 40: a printable area of 260 x 140 points whose
// corner lies at (10, 20).
QPageLayout smallPage() {
    return QPageLayout(QPageSize(QSizeF(300, 200), QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(10, 20, 30, 40), QPageLayout::Point);
}

class Printing : public DocumentTest {
protected:
    // Page Setup, confirmed with layout.
    void pageSetup(PaintingWindow& document, const QPageLayout& layout) {
        seams.pageSetupScripts.push_back([layout](QPrinter& printer) {
            EXPECT_TRUE(printer.setPageLayout(layout));
            return true;
        });
        document._FilePageSetup_Action();
    }

    // Print, choosing "print to file" in the dialog; returns the page layout the dialog offered.
    QPageLayout printToPdf(PaintingWindow& document, const QString& pdf) {
        QPageLayout offered;
        seams.printScripts.push_back([&offered, pdf](QPrinter& printer) {
            offered = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        document._FilePrint_Action();
        return offered;
    }

    static PdfFacts readPdf(const QString& pdf) {
        QFile file(pdf);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        return inspectPdf(file.readAll());
    }
};

struct PrintCase {
    const char* name;
    int width;
    int height;
    QRectF printed; // points from the page's top-left corner
};

void PrintTo(const PrintCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintedPage : public Printing, public ::testing::WithParamInterface<PrintCase> {};

// One page holding the picture's own pixels, losslessly, placed at the printable area's corner,
// natural size when it fits, else scaled down with its proportions kept.
TEST_P(PrintedPage, HoldsThePictureLosslesslyWhereItBelongs) {
    const PrintCase& c = GetParam();
    TestDocument* document = openDocument("Picture.png", noisePicture(c.width, c.height));
    pageSetup(*document, smallPage());
    const QString pdf = path("page.pdf");
    printToPdf(*document, pdf);
    EXPECT_TRUE(seams.messages.isEmpty());

    const PdfFacts facts = readPdf(pdf);
    EXPECT_EQ(facts.pages, 1);
    EXPECT_NEAR(facts.mediaBox.width(), 300, 0.5);
    EXPECT_NEAR(facts.mediaBox.height(), 200, 0.5);
    ASSERT_EQ(facts.images.size(), 1u);
    const PdfImage& image = facts.images.front();
    EXPECT_EQ(image.filter.toStdString(), "/FlateDecode");
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, shownImage(*document).convertToFormat(QImage::Format_RGB888));
    ASSERT_EQ(facts.placements.size(), 1u);
    const QRectF placed = facts.placements.front();
    // The page's corner lies on the printer's device grid (1/1200 inch, 0.06 points).
    EXPECT_NEAR(placed.left(), c.printed.left(), 0.06);
    EXPECT_NEAR(placed.top(), c.printed.top(), 0.06);
    EXPECT_NEAR(placed.width(), c.printed.width(), 0.01);
    EXPECT_NEAR(placed.height(), c.printed.height(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PrintedPage,
                         ::testing::Values(PrintCase{"Smaller", 40, 30, {10, 20, 40, 30}},
                                           PrintCase{"Exact", 260, 140, {10, 20, 260, 140}},
                                           PrintCase{"Wider", 520, 140, {10, 20, 260, 70}},
                                           PrintCase{"Taller", 130, 280, {10, 20, 65, 140}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Printing, PrintsAFloatingSelectionAsShownWithoutTouchingTheDocument) {
    TestDocument* document = openDocument("Picture.png", noisePicture(60, 40));
    floatSelection(*document, 50, 30, 20, 20, qRgb(255, 0, 0)); // hangs over the corner
    const QImage before = document->p->toImage();
    pageSetup(*document, smallPage());
    const QString pdf = path("float.pdf");
    printToPdf(*document, pdf);

    const PdfFacts facts = readPdf(pdf);
    ASSERT_EQ(facts.images.size(), 1u);
    EXPECT_EQ(facts.images.front().pixels, shownImage(*document).convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(document->p->toImage(), before);
}

TEST_F(Printing, PageSetupIsKeptForTheRunAndUsedByPrint) {
    TestDocument* first = openDocument("First.png", noisePicture(8, 8));
    TestDocument* second = openDocument("Second.png", noisePicture(8, 8));

    // Print before any Page Setup uses the platform's defaults and makes the shared setup.
    const QPageLayout defaults = printToPdf(*first, path("defaults.pdf"));
    ASSERT_TRUE(TessivarModule::myPrinterSetup);
    EXPECT_TRUE(TessivarModule::myPrinterSetupSettings.isEmpty());

    // A cancelled Page Setup changes nothing; the dialog starts from the setup in force.
    QPageLayout shownInDialog;
    seams.pageSetupScripts.push_back([&](QPrinter& printer) {
        shownInDialog = printer.pageLayout();
        printer.setPageLayout(smallPage());
        return false;
    });
    first->_FilePageSetup_Action();
    EXPECT_TRUE(shownInDialog.isEquivalentTo(defaults));
    EXPECT_TRUE(TessivarModule::myPrinterSetupSettings.isEmpty());

    // A confirmed one is kept as text and serves every window's Print and the next Page Setup.
    pageSetup(*first, smallPage());
    EXPECT_FALSE(TessivarModule::myPrinterSetupSettings.isEmpty());
    const std::optional<QPageLayout> kept =
        platform::pageLayoutFromSetupString(TessivarModule::myPrinterSetupSettings);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isEquivalentTo(smallPage()));
    EXPECT_TRUE(printToPdf(*second, path("second.pdf")).isEquivalentTo(smallPage()));
    seams.pageSetupScripts.push_back([&](QPrinter& printer) {
        shownInDialog = printer.pageLayout();
        return false;
    });
    second->_FilePageSetup_Action();
    EXPECT_TRUE(shownInDialog.isEquivalentTo(smallPage()));
    EXPECT_EQ(seams.printShowings, 2);
    EXPECT_EQ(seams.pageSetupShowings, 3);
}

TEST_F(Printing, CancelledPrintDialogPrintsNothingAndSaysNothing) {
    TestDocument* document = openDocument("Picture.png", noisePicture(8, 8));
    seams.printScripts.push_back([this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path("cancelled.pdf"));
        return false;
    });
    document->_FilePrint_Action();
    EXPECT_EQ(seams.printShowings, 1);
    EXPECT_FALSE(QFile::exists(path("cancelled.pdf")));
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(Printing, PrintThatCannotBeWrittenIsReported) {
    TestDocument* document = openDocument("Picture.png", noisePicture(8, 8));
    printToPdf(*document, path("missing folder/page.pdf"));
    EXPECT_EQ(seams.messages, QStringList{"Sorry, but the picture was unable to be printed."});
}

} // namespace
} // namespace printexport
