#pragma once

#include "platform/control.h"
#include "platform/cursor.h"
#include "platform/layout.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

class QKeyEvent;
class QMenuBar;
class QWidget;

namespace platform {

class PushButton;
class WindowFrame;

// A window of the program: a top-level Qt widget (frame) holding an optional menu bar above a content
// area where the controls sit at absolute positions. Sizes and positions are those of the content
// area, in screen pixels; the menu bar lies outside them.
//
// Subclasses describe themselves through layout() (build() with a window spec and a control table),
// bindEvents() (control handlers) and addMenuHandlers(), and override the event* virtuals. Create
// one with Window::create<W>(...): it builds the controls in table order, binds them, raises each
// control's Open, then the window's Open, shows it when its layout says visible, and returns.
//
// Every open window is in one front-to-back list (windowCount(), windowAt(i)), updated
// synchronously: a new window enters at the front when it is built (so its Open event counts it),
// activation moves it to the front, closing removes it. A closed window is deleted later
// (deleteLater); hold a QPointer<Window> to refer to one that may close.
//
// Keys: Return presses the default button and Escape the cancel button; in a fixed-size window
// without a cancel button Escape closes it, as its close box does. A window opens with the focus in
// its first field, the text selected.
class Window : public QObject {
    Q_OBJECT
public:
    template <class W, class... A> static W* create(A&&... args) {
        static_assert(std::is_base_of_v<Window, W>);
        W* window = new W(std::forward<A>(args)...);
        window->construct();
        return window;
    }
    ~Window() override;

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- Window list -------------------------------------------------------------------------
    static int count();
    static Window* at(int index); // 0 is the front window; nullptr out of range
    static Window* front();

    // --- Properties --------------------------------------------------------------------------
    QString title() const;
    void setTitle(const QString& title);

    int left() const { return geometry_.x(); }
    int top() const { return geometry_.y(); }
    int width() const { return geometry_.width(); }
    int height() const { return geometry_.height(); }
    void setLeft(int left);
    void setTop(int top);
    void setPosition(int left, int top);
    // Setting a size relays the controls by their locks and raises Resized (not while Resized
    // itself runs). Code may set sizes outside MinWidth..MaxHeight; a user's resize is held in them.
    void setWidth(int width);
    void setHeight(int height);
    void setSize(int width, int height);

    int minWidth() const { return minSize_.width(); }
    int minHeight() const { return minSize_.height(); }
    int maxWidth() const { return maxSize_.width(); }
    int maxHeight() const { return maxSize_.height(); }
    void setMinWidth(int value);
    void setMinHeight(int value);
    void setMaxWidth(int value);
    void setMaxHeight(int value);

    FrameKind frameKind() const { return spec_.frame; }
    bool resizable() const { return spec_.resizable; }
    Color backColor() const { return backColor_; }
    void setBackColor(Color color);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show(); // shows it and brings it to the front
    void hide();

    // Minimised. Restoring it (by code or by the user) raises Restore.
    bool collapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);

    // Brings the window to the front of the list and activates it.
    void activate();
    bool isFront() const { return front() == this; }

    // The cursor over the whole window, overriding its controls' cursors; nil: none of its own.
    const Cursor& mouseCursor() const { return cursor_; }
    void setMouseCursor(const Cursor& cursor);

    // The pointer in content coordinates.
    int mouseX() const;
    int mouseY() const;

    // --- Closing and modality ----------------------------------------------------------------
    // Raises CancelClose (True keeps it open); otherwise raises Close, leaves the window list, stops
    // the timers, hides the frame, ends a modal showing and deletes the window later. Returns
    // whether the window closed. appQuitting is passed to CancelClose.
    bool close(bool appQuitting = false);
    bool isClosed() const { return closed_; }

    // Shows the window modally and returns once it has closed. Goes through the test seam, whose
    // default runs a nested event loop; a window a test script left open is closed afterwards.
    void showModal();
    // The same, placed over (attached to) parent.
    void showModalWithin(Window* parent);
    bool isModal() const { return modalDepth_ > 0; }

signals:
    // Emitted once the window has closed (after Close, before its deletion).
    void windowClosed();

public:
    // --- Controls ----------------------------------------------------------------------------
    const std::vector<Control*>& controls() const { return controls_; }
    Control* control(const QString& name) const; // names compare ignoring case
    template <class C> C* find(const QString& name) const { return qobject_cast<C*>(control(name)); }
    PushButton* defaultButton() const;
    PushButton* cancelButton() const;

    // --- Menus and keys (for the menu module) --------------------------------------------------
    // Installs the handler run when the menu item of that name is chosen while this window is in
    // front; it returns True when it handled the choice.
    void addMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool hasMenuHandler(const QString& itemName) const;
    // Runs the handler of that item (guarded). found tells whether one is installed; the result is
    // the handler's (False when none or when it threw).
    bool handleMenu(const QString& itemName, bool* found = nullptr);
    // Raises EnableMenuItems at once.
    void runEnableMenuItems();
    // Raises KeyDown with the key text; returns whether it was handled. The menu module calls it
    // for a Ctrl combination that no enabled menu item takes while a dialog is in front.
    bool raiseKeyDown(const QString& key);
    // Raises MouseDown at content coordinates, as a click on the window background does.
    bool raiseMouseDown(int x, int y);

    bool showsMenuBar() const { return spec_.showsMenuBar; }
    // Places the bar above the content area and takes ownership (nullptr removes it). The content
    // size stays as it is; the frame grows or shrinks by the bar's height.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const;

    QWidget* frame() const;   // the top-level widget
    QWidget* content() const; // the area holding the controls

protected:
    Window();

    // Applies the window spec and builds the controls from the table, in order.
    void build(const WindowLayout& spec, std::span<const ControlRow> controls);
    // Builds one more control (layout() may call it after build()).
    Control* addControl(const ControlRow& spec);

    virtual void layout() = 0;   // build(...) and look up the controls
    virtual void bindEvents() {} // set the controls' event members
    virtual void addMenuHandlers() {}

    // Window events. Each is raised through the exception guard.
    virtual void eventOpen() {}
    virtual bool eventCancelClose(bool appQuitting) {
        (void)appQuitting;
        return false;
    }
    virtual void eventClose() {}
    virtual void eventActivate() {}
    virtual void eventDeactivate() {}
    virtual void eventResized() {}
    virtual void eventMoved() {}
    virtual void eventMinimize() {}
    virtual void eventRestore() {}
    virtual bool eventKeyDown(const QString& key) {
        (void)key;
        return false;
    }
    virtual bool eventMouseDown(int x, int y) {
        (void)x;
        (void)y;
        return false;
    }
    virtual void eventEnableMenuItems() {}

private:
    friend class WindowFrame;
    friend class WindowList;

    void construct();
    void applyFrameGeometry();
    void layoutFrame();
    void frameResized();
    void frameMoved();
    void frameStateChanged(bool minimized);
    void frameKeyPressed(QKeyEvent* event);
    void relayoutControls();
    void raiseResized();
    void activateNext();
    void activatedByQt();
    void finishClose();
    void focusFirstField();
    void runModalShowing(Window* parent);

    WindowLayout spec_;
    std::unique_ptr<WindowFrame> frame_;
    QWidget* content_ = nullptr;
    std::vector<Control*> controls_;
    std::map<QString, std::function<bool()>> menuHandlers_; // keys lower-cased
    QRect geometry_;                                        // content, screen coordinates
    QSize minSize_{64, 64};
    QSize maxSize_{32000, 32000};
    Color backColor_ = RGB(237, 237, 237);
    Cursor cursor_;
    bool visible_ = false;
    bool collapsed_ = false;
    bool closed_ = false;
    bool closing_ = false;
    bool constructed_ = false;
    bool inResized_ = false;
    bool ready_ = false;               // controls bound: events may be raised
    std::vector<Control*> focusOrder_; // the controls that take the focus, in tab order
    bool shownBefore_ = false;
    bool applyingGeometry_ = false;
    int modalDepth_ = 0;
    QMenuBar* menuBar_ = nullptr;
    int menuBarHeight_ = 0;
};

// The window list, for code that reads like the framework's WindowCount and Window(i).
inline int windowCount() {
    return Window::count();
}
inline Window* windowAt(int index) {
    return Window::at(index);
}

// Points where the menu module plugs into every window.
struct WindowHooks {
    // Gives a window whose layout shows the shared menu bar its own bar, while the window is
    // built (before its Open event). nullptr: no bar.
    std::function<QMenuBar*(Window&)> makeMenuBar;
    // A Ctrl (Command) key press in a window, before the window's KeyDown; returns true when an
    // enabled menu item took it.
    std::function<bool(Window&, QKeyEvent&)> menuShortcut;
    // After the window list changed: a window was added, moved to the front or removed.
    std::function<void()> windowListChanged;
};
WindowHooks& windowHooks();

} // namespace platform
