/*
 * Checks the two printer dialogs that a Seams object offers, page setup and print, through one
 * parameterised suite. Each entry of kDialogs wraps the matching Seams call, so every test runs
 * once per dialog. The first test drives the real modal dialog with a polling timer that accepts
 * or rejects it. The second queues scripts on a ScriptedSeams and checks that they answer in
 * order, can change the printer, and cancel once the queue is empty.
 */
#include "platform/scriptedseams.h"

#include <QApplication>
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace platform::testing {
namespace {

using Dialog = std::function<bool(Seams&, QPrinter&)>;

struct DialogCase {
    const char* name;
    Dialog show;
};

// gtest calls this to show the parameter by its name in failure messages.
void PrintTo(const DialogCase& c, std::ostream* os) {
    *os << c.name;
}

const DialogCase kDialogs[] = {
    {"PageSetup", [](Seams& seams, QPrinter& printer) { return seams.pageSetupDialog(printer); }},
    {"Print", [](Seams& seams, QPrinter& printer) { return seams.printDialog(printer); }},
};

class PrinterDialogs : public ::testing::TestWithParam<DialogCase> {};

// The real dialogs run modally and report whether the person confirmed them.
TEST_P(PrinterDialogs, DefaultDialogReportsConfirmation) {
    Seams real;
    for (const bool confirm : {true, false}) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Answers the dialog as soon as it is up.
        QDialog* shown = nullptr;
        QTimer answer;
        // The timer ticks every millisecond while the dialog's own modal loop runs; until a modal
        // widget is up the slot just returns and waits for the next tick, then stops the timer so
        // the dialog is answered only once.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            answer.stop();
            if (confirm)
                shown->accept();
            else
                shown->reject();
        });
        answer.start(1);
        EXPECT_EQ(GetParam().show(real, printer), confirm);
        // Proves the answer came from a dialog that was really shown, not from a call that
        // returned without showing one.
        EXPECT_NE(shown, nullptr);
    }
}

// Scripts answer in turn, may change the printer, and an empty queue cancels.
TEST_P(PrinterDialogs, ScriptsAnswerInTurn) {
    ScriptedSeams scripted;
    // Picks the queue that matches the dialog under test; the other queue stays empty.
    auto& scripts =
        GetParam().name == std::string("Print") ? scripted.printScripts : scripted.pageSetupScripts;
    const QPageLayout chosen(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5));
    scripts.push_back([&](QPrinter& printer) { return printer.setPageLayout(chosen); });
    scripts.push_back([](QPrinter&) { return false; });
    QPrinter printer;
    EXPECT_TRUE(GetParam().show(scripted, printer));
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(chosen));
    EXPECT_FALSE(GetParam().show(scripted, printer));
    // The queue is empty by now, so this third showing cancels.
    EXPECT_FALSE(GetParam().show(scripted, printer));
    // The empty-queue call still counts as a showing, so three are expected although only two
    // scripts were queued.
    EXPECT_EQ(scripted.printShowings + scripted.pageSetupShowings, 3);
}

// The name generator turns each case's name into the test name, such as
// Dialogs/PrinterDialogs.Print.
INSTANTIATE_TEST_SUITE_P(Dialogs, PrinterDialogs, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace platform::testing
