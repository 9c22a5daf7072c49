#pragma once

#include "app/app.h"
#include "document/paintingwindow.h"
#include "platform/clipboard.h"
#include "platform/menudispatch.h"
#include "platform/scriptedseams.h"
#include "platform/window.h"
#include "session/menubar1.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testsupport {

// The application as start-up leaves it (menu bar and handlers, editor images, default
// preferences), with scripted seams and an in-memory clipboard. At the end every window goes and
// the shared menu bar loses the Window and Open Recent entries the test added.
class ShellTest : public ::testing::Test {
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
        if (const platform::MenuItemPtr recent = FileOpenRecent())
            while (recent->count() > 0)
                recent->remove(0);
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

    // The document windows, front to back.
    static std::vector<PaintingWindow*> documents() {
        std::vector<PaintingWindow*> found;
        for (int i = 0; i < platform::windowCount(); ++i)
            if (auto* document = qobject_cast<PaintingWindow*>(platform::windowAt(i)))
                found.push_back(document);
        return found;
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
};

} // namespace testsupport
