#pragma once

#include "app/app.h"
#include "app/menubar1.h"
#include "app/preferencesmodule.h"
#include "app/tessivarimages.h"
#include "app/tessivarmodule.h"
#include "app/windowmenuitem.h"
#include "document/paintingwindow.h"
#include "platform/clipboard.h"
#include "platform/menudispatch.h"
#include "platform/scriptedseams.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// The application as start-up leaves it (menu bar and handlers, editor images, default
// preferences), with scripted seams and an in-memory clipboard; every window goes at the end.
class AppTest : public ::testing::Test {
protected:
    platform::ScriptedSeams seams;
    platform::ScopedSeams installed{seams};
    platform::MemoryClipboard clipboard;
    std::unique_ptr<App> app;

    void SetUp() override {
        platform::setClipboardStore(&clipboard);
        TessivarModule::reset();
        PreferencesModule::loadDefaultPreferences();
        app = std::make_unique<App>();
        QString missing;
        ASSERT_TRUE(TessivarImages::loadEditorImages(&missing)) << missing.toStdString();
    }

    void TearDown() override {
        while (platform::Window* window = platform::Window::front())
            delete window;
        flush();
        if (const platform::MenuItemPtr menu = windowMenu())
            while (menu->count() > kFixedWindowMenuItems)
                menu->remove(menu->count() - 1);
        app.reset();
        flush();
        TessivarImages::reset();
        PreferencesModule::reset();
        TessivarModule::reset();
        TessivarModule::setResourcesFolderForTesting({});
        platform::setClipboardStore(nullptr);
    }

    // A fresh start for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }

    static constexpr int kFixedWindowMenuItems = 4; // Minimize, Zoom, About, separator

    static void flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Chooses the menu item as the user does; returns whether something took it.
    static bool choose(const QString& name) {
        const platform::MenuItemPtr item = menuItem(name);
        EXPECT_TRUE(item) << name.toStdString();
        return item && platform::chooseMenuItem(*item);
    }

    // The titles of the open windows, front to back.
    static QStringList windowTitles() {
        QStringList titles;
        for (int i = 0; i < platform::windowCount(); ++i)
            titles << platform::windowAt(i)->title();
        return titles;
    }

    static std::vector<std::shared_ptr<WindowMenuItem>> windowMenuEntries() {
        std::vector<std::shared_ptr<WindowMenuItem>> entries;
        const platform::MenuItemPtr menu = windowMenu();
        for (int i = 0; menu && i < menu->count(); ++i)
            if (auto entry = std::dynamic_pointer_cast<WindowMenuItem>(menu->item(i)))
                entries.push_back(entry);
        return entries;
    }

    static QStringList windowMenuTexts() {
        QStringList texts;
        for (const auto& entry : windowMenuEntries())
            texts << entry->text();
        return texts;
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
