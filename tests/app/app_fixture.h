#pragma once

#include "document/paintingwindow.h"
#include "platform/window.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"
#include "support/shell_fixture.h"

#include <QStringList>

#include <functional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace apptest {

// A document window whose close prompt the test decides: keep() returning true keeps it open, as
// a cancelled save-changes prompt does. Closing removes its Window-menu entry.
class TestDocument : public PaintingWindow {
public:
    TestDocument() = default;

    std::function<bool()> keep;
    QStringList* log = nullptr;

protected:
    bool eventCancelClose(bool appQuitting) override {
        if (log)
            *log << "CancelClose " + title();
        if (keep && keep())
            return true;
        return PaintingWindow::eventCancelClose(appQuitting);
    }
    void eventClose() override {
        PaintingWindow::eventClose();
        removeWindowMenuEntry(this);
    }
};

// The application as start-up leaves it, with the document windows a test opens.
class AppTest : public testsupport::ShellTest {
protected:
    // The titles of the open windows, front to back.
    static QStringList windowTitles() {
        QStringList titles;
        for (int i = 0; i < platform::windowCount(); ++i)
            titles << platform::windowAt(i)->title();
        return titles;
    }

    // A document window made the way the shell makes one, with its Window-menu entry.
    TestDocument* openDocument(const QString& title, QStringList* log = nullptr) {
        // A document window that cannot make its picture closes at once.
        if (TessivarModule::newPictureWidth <= 0 || TessivarModule::newPictureHeight <= 0) {
            TessivarModule::newPictureWidth = 64;
            TessivarModule::newPictureHeight = 48;
        }
        auto* document = platform::Window::create<TestDocument>();
        document->setTitle(title);
        document->log = log;
        appendWindowMenuEntry(*document);
        return document;
    }
};

} // namespace apptest
