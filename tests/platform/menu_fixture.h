#pragma once

#include "platform/application.h"
#include "platform/menu.h"
#include "platform/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace menutest {

using namespace platform;

// Records the events the platform raises on the application.
class RecordingApp : public Application {
public:
    QStringList events;
    std::function<void()> onEnable;
    std::function<void()> onClose;

protected:
    void eventOpen() override { events << "Open"; }
    void eventClose() override {
        events << "Close";
        if (onClose) {
            onClose();
        }
    }
    void eventActivate() override { events << "Activate"; }
    void eventDeactivate() override { events << "Deactivate"; }
    void eventEnableMenuItems() override {
        events << "App.EnableMenuItems";
        if (onEnable) {
            onEnable();
        }
    }
    void eventOpenDocument(const QString& path) override { events << "OpenDocument " + path; }
};

// A window with handlers and an enabling event given by the test.
class TestWindow : public Window {
public:
    TestWindow(QString title, bool showsMenuBar, QStringList* log)
        : title_(std::move(title)), showsMenuBar_(showsMenuBar), log_(log) {}

    std::map<QString, std::function<bool()>> handlers;
    std::function<void()> onEnable;
    QStringList keys;

    // Installs a handler after construction (the way addMenuHandlers would).
    void handle(const QString& name, std::function<bool()> handler) {
        addMenuHandler(name, std::move(handler));
    }

protected:
    void layout() override {
        WindowLayout spec;
        spec.title = title_;
        spec.showsMenuBar = showsMenuBar_;
        build(spec, {});
    }
    void eventEnableMenuItems() override {
        if (log_) {
            *log_ << title_ + ".EnableMenuItems";
        }
        if (onEnable) {
            onEnable();
        }
    }
    bool eventKeyDown(const QString& key) override {
        keys << key;
        return false;
    }

private:
    QString title_;
    bool showsMenuBar_;
    QStringList* log_;
};

// A Window menu entry: bound to its window, choosing it brings that window to the front.
class WindowEntry : public MenuItem {
public:
    explicit WindowEntry(Window* window, const QString& text = {})
        : MenuItem(text.isEmpty() ? window->title() : text), window_(window) {}
    bool action() override {
        if (window_) {
            window_->show();
        }
        return false;
    }
    bool actsOnItsOwn() const override { return !window_.isNull(); }

private:
    QPointer<Window> window_;
};

// File: New (Cmd+N, auto), Close (Cmd+W, off), Quit (Cmd+Q, auto; a QuitMenuItem)
// Edit: Undo (Cmd+Z, off), Redo (Cmd+Shift+Z, off), -, Transform > [Flip (off)], Zoom Out (Cmd+-, auto)
// Window: Minimize (Cmd+M, off)
inline std::shared_ptr<MenuBar> makeBar() {
    auto bar = std::make_shared<MenuBar>();
    auto file = std::make_shared<MenuItem>("FileMenu", "File", "", false);
    file->append(std::make_shared<MenuItem>("FileNew", "New...", "Cmd+N", true));
    file->append(std::make_shared<MenuItem>("FileClose", "Close", "Cmd+W", false));
    file->append(std::make_shared<QuitMenuItem>("FileQuit", "Quit", "Cmd+Q", true));
    auto edit = std::make_shared<MenuItem>("EditMenu", "Edit", "", false);
    edit->append(std::make_shared<MenuItem>("EditUndo", "Undo", "Cmd+Z", false));
    edit->append(std::make_shared<MenuItem>("EditRedo", "Redo", "Cmd+Shift+Z", false));
    edit->append(std::make_shared<MenuItem>("EditSeparator", "-", "", true));
    auto transform = std::make_shared<MenuItem>("EditTransform", "Transform", "", false);
    transform->append(std::make_shared<MenuItem>("EditFlip", "Flip", "", false));
    edit->append(transform);
    edit->append(std::make_shared<MenuItem>("EditZoomOut", "Zoom Out", "Cmd+-", true));
    auto window = std::make_shared<MenuItem>("WindowMenu", "Window", "", false);
    window->append(std::make_shared<MenuItem>("WindowMinimize", "Minimize", "Cmd+M", false));
    bar->append(file);
    bar->append(edit);
    bar->append(window);
    return bar;
}

// Runs the queued calls (menu bar updates, the stand-in's quit) and deletes closed windows. The
// window system's activation events are left alone: tests only follow the window list.
inline void flushPostedEvents() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<RecordingApp>();
        bar = makeBar();
        app->setMenuBar(bar);
        // The application makes new documents; the other commands wait for a test's handlers.
        app->addMenuHandler("FileNew", [] { return true; });
    }
    void TearDown() override {
        while (Window::count() > 0) {
            Window::at(0)->close();
        }
        flushPostedEvents();
        app.reset();
        flushPostedEvents();
    }

    TestWindow* openWindow(const QString& title, bool showsMenuBar = true) {
        return Window::create<TestWindow>(title, showsMenuBar, &app->events);
    }

    MenuItem& item(const QString& name) {
        const MenuItemPtr found = bar->find(name);
        EXPECT_TRUE(found) << name.toStdString();
        return *found;
    }

    std::unique_ptr<RecordingApp> app;
    std::shared_ptr<MenuBar> bar;
};

} // namespace menutest
