/*
 * Test support shared by the platform window tests. PrintTo overloads let gtest print Qt geometry
 * and strings readably in failures. TestWindow builds itself from any layout table, appends a line
 * to log for each event it handles, and hands the event to a per-test hook when one is set. The
 * input helpers send real Qt key and mouse events synchronously, and PlatformTest installs
 * scripted seams for each test and deletes every remaining window when the test ends.
 */
#pragma once

#include "platform/controls.h"
#include "platform/scriptedseams.h"
#include "platform/window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << "QSize(" << s.width() << ", " << s.height() << ")";
}
inline void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}
// The text is written as UTF-8 through toStdString, between double quotes.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace platform::testing {

// A window built from any layout table, recording its events; each hook may be set per test.
class TestWindow : public Window {
public:
    // Every hook is optional; without one, the handlers that return a bool answer false.
    struct Hooks {
        std::function<void(TestWindow&)> bind; // runs where a window binds its controls
        std::function<void(TestWindow&)> open;
        std::function<bool(bool)> cancelClose;
        std::function<void()> resized;
        std::function<bool(const QString&)> keyDown;
        std::function<bool(int, int)> mouseDown;
    };

    // The layout spec and control rows are kept and handed to build only when layout runs.
    TestWindow(WindowLayout spec, std::vector<ControlRow> controls, Hooks hooks = {})
        : spec_(std::move(spec)), table_(std::move(controls)), hooks_(std::move(hooks)) {}

    // One entry per handled event, in arrival order, such as "Open", "Resized 300x120" or
    // "MouseDown 4,7", so tests can compare whole sequences.
    QStringList log;
    Hooks& hooks() { return hooks_; }

protected:
    void layout() override { build(spec_, table_); }
    void bindEvents() override {
        if (hooks_.bind)
            hooks_.bind(*this);
    }
    void eventOpen() override {
        log << "Open";
        if (hooks_.open)
            hooks_.open(*this);
    }
    bool eventCancelClose(bool quitting) override {
        log << "CancelClose";
        return hooks_.cancelClose ? hooks_.cancelClose(quitting) : false;
    }
    void eventClose() override { log << "Close"; }
    void eventActivate() override { log << "Activate"; }
    void eventDeactivate() override { log << "Deactivate"; }
    void eventResized() override {
        // The size is read when the event arrives, so the entry shows the new size.
        log << QStringLiteral("Resized %1x%2").arg(width()).arg(height());
        if (hooks_.resized)
            hooks_.resized();
    }
    void eventMoved() override { log << "Moved"; }
    void eventMinimize() override { log << "Minimize"; }
    void eventRestore() override { log << "Restore"; }
    bool eventKeyDown(const QString& key) override {
        log << "KeyDown " + key;
        return hooks_.keyDown ? hooks_.keyDown(key) : false;
    }
    bool eventMouseDown(int x, int y) override {
        log << QStringLiteral("MouseDown %1,%2").arg(x).arg(y);
        return hooks_.mouseDown ? hooks_.mouseDown(x, y) : false;
    }
    void eventEnableMenuItems() override { log << "EnableMenuItems"; }

private:
    WindowLayout spec_;
    std::vector<ControlRow> table_;
    Hooks hooks_;
};

// A fixed-size movable modal dialog titled "Dialog", 300 by 120 unless other sizes are given.
inline WindowLayout dialogLayout(int width = 300, int height = 120) {
    WindowLayout spec;
    spec.title = "Dialog";
    spec.width = width;
    spec.height = height;
    spec.frame = FrameKind::MovableModal;
    spec.resizable = false;
    return spec;
}

// Real Qt input events, delivered the way the application delivers them (ignored keys travel up
// to the parent widgets).
namespace input {

inline void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                const QString& text = {}) {
    // Press then release, each sent with sendEvent, so both are handled before this returns.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types the characters (letters and digits) one by one.
inline void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // A letter maps to Qt::Key_A plus the offset of its lower case from 'a', so 'c' becomes
        // Key_C; a digit's Unicode value already equals its Qt key code. Upper-case letters add
        // Shift, and the character itself travels as the event text.
        const int code = c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode();
        key(widget, code, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

inline void mouse(QWidget* widget, QEvent::Type type, QPoint at) {
    // The left button is reported held for a press or move and released after a release; the
    // event's button is always the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The global position comes from mapToGlobal, so the local and global points describe the same
    // spot.
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, QPoint at) {
    mouse(widget, QEvent::MouseButtonPress, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// Runs the event loop for a while (timers fire).
inline void wait(int milliseconds) {
    // A nested loop that runs until the single-shot timer quits it, so timers and posted events
    // are processed meanwhile.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace input

// Scripted seams for every test, and no window outliving its test.
class PlatformTest : public ::testing::Test {
protected:
    // Declared before installed, so the seams are built first and outlive the ScopedSeams that
    // holds them.
    ScriptedSeams seams;
    ScopedSeams installed{seams};

    void TearDown() override {
        // The loop relies on each delete taking that window off what Window::front returns; it
        // stops when front returns null.
        while (Window* window = Window::front())
            delete window;
        // Objects queued for deferred deletion are destroyed now instead of leaking into the next
        // test.
        flushDeletes();
        // Window hooks are reset so that hooks set by one test do not reach the next.
        windowHooks() = {};
    }
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace platform::testing
