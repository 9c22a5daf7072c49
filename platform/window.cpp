/*
 * Builds and runs one window: a frame widget with an optional menu bar on top and a content area
 * below it that holds the controls. geometry_ is the content rectangle in screen coordinates; the
 * frame is kept menuBarHeight_ taller and placed that much higher. applyFrameGeometry,
 * frameResized and frameMoved keep the frame and geometry_ in step and raise Moved and Resized. A
 * static list orders the windows front to back and tracks the active one. The required order is
 * build, which sets geometry, controls, focus order, mnemonics and text growth, then construct,
 * which lists the window, binds it, sends the Open events and shows it. Closing asks CancelClose,
 * then finishClose hides the window and deletes it later.
 */
#include "platform/window.h"

#include "platform/accessibility.h"
#include "platform/controls.h"
#include "platform/dispatch.h"
#include "platform/gesture.h"
#include "platform/keyboard.h"
#include "platform/keytext.h"
#include "platform/mnemonic.h"
#include "platform/seams.h"
#include "platform/textsize.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

// --- The Qt side of a window --------------------------------------------------------------------

class WindowFrame : public QWidget {
public:
    // Window's destructor clears this pointer, so Qt events that arrive during teardown never
    // reach a destroyed Window.
    explicit WindowFrame(Window& window) : window_(&window) {}
    void detach() { window_ = nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (window_)
            window_->frameResized();
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (window_)
            window_->frameMoved();
    }
    void changeEvent(QEvent* event) override {
        QWidget::changeEvent(event);
        if (!window_ || window_->isClosed())
            return;
        if (event->type() == QEvent::WindowStateChange)
            window_->frameStateChanged(isMinimized());
        else if (event->type() == QEvent::ActivationChange && isActiveWindow())
            window_->activatedByQt();
    }
    void closeEvent(QCloseEvent* event) override {
        // Closing is ours: CancelClose may keep the window, and a closed window hides itself.
        event->ignore();
        if (window_)
            window_->close();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (window_)
            window_->frameKeyPressed(event);
        else
            event->ignore();
    }

private:
    Window* window_;
};

namespace {

// The area under the menu bar that holds the controls; a click on its background is the window's
// MouseDown.
class ContentArea : public QWidget {
public:
    ContentArea(Window& window, QWidget* parent) : QWidget(parent), window_(&window) {
        setAutoFillBackground(true);
    }
    void detach() { window_ = nullptr; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint p = event->position().toPoint();
        // The click is accepted only when the window's MouseDown handler returns true; otherwise
        // it goes on to the parent widget.
        if (window_ && event->button() == Qt::LeftButton && window_->raiseMouseDown(p.x(), p.y()))
            event->accept();
        else
            event->ignore();
    }

private:
    Window* window_;
};

Qt::WindowFlags flagsFor(const WindowLayout& spec) {
    // CustomizeWindowHint turns off Qt's default decorations, so only the hints added below show.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    switch (spec.frame) {
    case FrameKind::Document:
        flags |= Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        break;
    case FrameKind::MovableModal:
        flags |= Qt::Dialog | Qt::WindowTitleHint;
        break;
    case FrameKind::Modal:
        flags |= Qt::Dialog;
        break;
    case FrameKind::Floating:
        flags |= Qt::Tool | Qt::WindowTitleHint;
        break;
    case FrameKind::Plain:
        flags |= Qt::Window | Qt::FramelessWindowHint;
        break;
    }
    if (spec.closeButton)
        flags |= Qt::WindowCloseButtonHint;
    // Minimise is offered only on Document frames. Maximise also needs the window to be resizable.
    if (spec.minimizeButton && spec.frame == FrameKind::Document)
        flags |= Qt::WindowMinimizeButtonHint;
    if (spec.maximizeButton && spec.resizable && spec.frame == FrameKind::Document)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Each window with default placement steps 22 pixels down and right, and the steps wrap after ten.
// The third window (step 2) lands at 20 + 44 = 64 pixels from the screen's top-left corner, plus
// the menu bar height vertically.
int cascadeStep = 0;

// Qt reads "[*]" in a window title as the place of the unsaved-changes mark and hides it; a
// doubled one shows as written, so a file named "a[*].png" keeps its name in the title bar.
QString literalWindowTitle(const QString& title) {
    QString shown = title;
    return shown.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

// The title also names the minimised window: Qt names a minimised window by its icon text, which
// would otherwise be empty.
void showTitle(QWidget& frame, const QString& title) {
    frame.setWindowTitle(literalWindowTitle(title));
    frame.setWindowIconText(literalWindowTitle(title));
}

// Raising needs a window system; the headless test platform only complains about it.
void raiseFrame(QWidget* frame) {
    // The platform name is checked once per run.
    static const bool headless = QGuiApplication::platformName() == QLatin1String("offscreen");
    if (!headless)
        frame->raise();
    frame->activateWindow();
}

// Text larger than the tables were drawn for (a larger font, a higher font resolution) grows a
// fixed window and its controls alike, enough that no caption is cut; pictures keep their size.
// At the standard size nothing moves.
void growForText(Window& window) {
    double scale = textScale();
    // Scales of 1.01 or less are treated as standard, so tiny rounding differences move nothing.
    if (scale <= 1.01)
        return;
    const std::vector<Control*>& controls = window.controls();
    for (Control* control : controls)
        if (control->widget() && control->kind() != ControlKind::Canvas)
            scale = std::max(scale, textOverflow(control->widget()) * 1.02);
    const auto grown = [scale](int length) { return int(std::lround(length * scale)); };
    // The controls' bounds are taken before setSize, because setSize lays the controls out by
    // their locks and would change them.
    std::vector<QRect> designed;
    for (Control* control : controls)
        designed.push_back(control->bounds());
    window.setMinWidth(grown(window.minWidth()));
    window.setMinHeight(grown(window.minHeight()));
    // A maximum width of 32000 or more is left alone, and the maximum height with it.
    if (window.maxWidth() < 32000) {
        window.setMaxWidth(grown(window.maxWidth()));
        window.setMaxHeight(grown(window.maxHeight()));
    }
    // setSize relays out by the locks and raises Resized. The loop below then overrides each
    // control's bounds from the designed rectangles.
    window.setSize(grown(window.width()), grown(window.height()));
    for (size_t i = 0; i < controls.size(); ++i) {
        Control* control = controls[i];
        const QRect r = designed[i];
        if (auto* line = qobject_cast<Line*>(control)) {
            line->setEnds(grown(line->x1()), grown(line->y1()), grown(line->x2()), grown(line->y2()));
        } else if (control->kind() == ControlKind::Canvas) {
            // A picture keeps its size and stays in the middle of the place it had.
            control->setBounds(grown(r.center().x()) - r.width() / 2, grown(r.center().y()) - r.height() / 2,
                               r.width(), r.height());
        } else {
            control->setBounds(grown(r.left()), grown(r.top()), grown(r.width()), grown(r.height()));
        }
    }
}

// In a window the user sizes, a caption that larger text no longer fits widens its control, and
// what stands to its right on its row moves over (a control stretched to the right edge gives up
// the width instead). At the standard size nothing moves.
void widenForText(Window& window) {
    if (textScale() <= 1.01)
        return;
    const std::vector<Control*>& controls = window.controls();
    // A control placed inside another moves with it.
    const auto nested = [&window](const Control* c) {
        // A control whose widget sits inside another widget is neither widened nor moved here; it
        // goes with its parent.
        return c->widget() && c->widget()->parentWidget() != window.content();
    };
    // The controls are worked left to right. Bounds are read fresh on each pass, so a control
    // already pushed right is measured where it now stands.
    std::vector<Control*> byLeft = controls;
    std::stable_sort(byLeft.begin(), byLeft.end(), [](const Control* a, const Control* b) {
        return a->bounds().left() < b->bounds().left();
    });
    const auto sameRow = [](const QRect& a, const QRect& b) {
        // Two rectangles share a row when their vertical ranges overlap.
        return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
    };
    for (Control* control : byLeft) {
        if (!control->widget() || control->kind() == ControlKind::Canvas || nested(control))
            continue;
        const double overflow = textOverflow(control->widget());
        const QRect r = control->bounds();
        if (overflow <= 1.0 || r.width() <= 0)
            continue;
        // A width of 80 with an overflow of 1.3 gives ceil(104) − 80 + 1 = 25 extra pixels.
        const int extra = int(std::ceil(r.width() * overflow)) - r.width() + 1;
        for (Control* other : controls) {
            const QRect o = other->bounds();
            // What starts within a few pixels of its right edge stands to its right too.
            if (other == control || nested(other) || o.left() < r.left() + r.width() - 4 || !sameRow(o, r))
                continue;
            if (auto* line = qobject_cast<Line*>(other))
                line->setEnds(line->x1() + extra, line->y1(), line->x2() + extra, line->y2());
            else if ((other->locks() & LockLeft) && (other->locks() & LockRight))
                other->setBounds(o.left() + extra, o.top(), std::max(0, o.width() - extra), o.height());
            else
                other->setBounds(o.left() + extra, o.top(), o.width(), o.height());
        }
        // The control is widened from its rectangle as it was before the others moved.
        control->setBounds(r.left(), r.top(), r.width() + extra, r.height());
    }
}

// Alt mnemonics for the buttons, given in focus order, with the letters of the menu bar's titles
// left to them.
void assignMnemonics(const QMenuBar* menuBar, const std::vector<Control*>& focusOrder,
                     const std::vector<Control*>& controls) {
    // These are the lower-case mnemonic letters of the menu bar's titles, handed on to every
    // button's assignment.
    QString taken;
    if (menuBar)
        for (const QAction* menu : menuBar->actions())
            if (const QKeySequence keys = QKeySequence::mnemonic(menu->text()); !keys.isEmpty())
                taken += QKeySequence(keys[0].key()).toString().toLower();
    // Controls that are not in the focus order follow it, in creation order.
    std::vector<Control*> byFocus = focusOrder;
    for (Control* control : controls)
        if (std::find(byFocus.begin(), byFocus.end(), control) == byFocus.end())
            byFocus.push_back(control);
    for (Control* control : byFocus)
        if (auto* button = qobject_cast<QAbstractButton*>(control->widget()))
            mnemonic::assign(button, taken);
}

} // namespace

// --- The window list ----------------------------------------------------------------------------

class WindowList {
public:
    static std::vector<Window*>& windows() {
        static std::vector<Window*> list;
        return list;
    }
    static Window*& active() {
        static Window* window = nullptr;
        return window;
    }
    // A new window goes to the front of the list.
    static void add(Window* window) { windows().insert(windows().begin(), window); }
    static void remove(Window* window) { std::erase(windows(), window); }
    static void toFront(Window* window) {
        auto& list = windows();
        auto it = std::find(list.begin(), list.end(), window);
        // The rotation brings the window to index 0 and shifts the windows that were in front of
        // it back by one: [A, B, C] with C brought forward becomes [C, A, B].
        if (it != list.end())
            std::rotate(list.begin(), it, it + 1);
    }
    static void changed() {
        if (windowHooks().windowListChanged)
            guarded("window list hook", windowHooks().windowListChanged);
    }
};

WindowHooks& windowHooks() {
    static WindowHooks hooks;
    return hooks;
}

int Window::count() {
    return int(WindowList::windows().size());
}

Window* Window::at(int index) {
    const auto& list = WindowList::windows();
    // An index out of range gives nullptr. Index 0 is the front window.
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

Window* Window::front() {
    return at(0);
}

// --- Building -----------------------------------------------------------------------------------

Window::Window() : frame_(std::make_unique<WindowFrame>(*this)) {
    accessibility::install();
    accessibility::markWindow(frame_.get(), false);
    content_ = new ContentArea(*this, frame_.get());
    accessibility::markContainer(content_);
    // The window is 300 × 200 until build sets its real geometry.
    geometry_ = QRect(0, 0, 300, 200);
}

Window::~Window() {
    // Detaching first means that events sent while the widgets are destroyed do not call back into
    // this half-destroyed window.
    frame_->detach();
    static_cast<ContentArea*>(content_)->detach();
    // A closed window has already left the list in finishClose.
    if (!closed_) {
        if (WindowList::active() == this)
            WindowList::active() = nullptr;
        WindowList::remove(this);
    }
    // The controls go before the widgets they drive.
    for (Control* control : controls_)
        delete control;
    controls_.clear();
    // Resetting the frame destroys the menu bar, the content area and the widgets inside them.
    frame_.reset();
}

void Window::construct() {
    // The window is listed before layout and Open, so code run by them already finds it at the
    // front.
    WindowList::add(this);
    guarded("window layout", [this] { layout(); });
    guarded("window event binding", [this] { bindEvents(); });
    guarded("window menu handlers", [this] { addMenuHandlers(); });
    // ready_ opens the gates on Moved, Resized, Activate, CancelClose and the other events that
    // check it.
    ready_ = true;
    // This is a copy because Open handlers may add controls, which would invalidate an iteration
    // over controls_.
    const std::vector<Control*> built = controls_;
    for (Control* control : built) {
        // An Open handler may close the window; the controls still waiting then get no Open event.
        if (closed_)
            break;
        control->raiseOpen();
    }
    if (!closed_)
        guarded("window Open", [this] { eventOpen(); });
    constructed_ = true;
    // The window is shown only after Open, so Open can change its visibility and place the focus
    // first.
    if (!closed_ && spec_.visible)
        show();
    WindowList::changed();
}

void Window::build(const WindowLayout& spec, std::span<const ControlRow> controls) {
    spec_ = spec;
    // The limits are copied so that growForText can scale them later.
    minSize_ = QSize(spec.minWidth, spec.minHeight);
    maxSize_ = QSize(spec.maxWidth, spec.maxHeight);
    frame_->setWindowFlags(flagsFor(spec));
    showTitle(*frame_, spec.title);
    if (spec.hasBackColor)
        setBackColor(spec.backColor);
    if (spec.showsMenuBar && windowHooks().makeMenuBar)
        setMenuBar(guardedResult<QMenuBar*>("menu bar hook", nullptr,
                                            [this] { return windowHooks().makeMenuBar(*this); }));

    const QRect screen = seams().availableGeometry(this);
    QRect content(0, 0, std::max(1, spec.width), std::max(1, spec.height));
    const bool dialog = spec.frame == FrameKind::MovableModal || spec.frame == FrameKind::Modal;
    accessibility::markWindow(frame_.get(), dialog);
    // A document-style window with default placement cascades from the screen's top-left, moved
    // down by the menu bar so the bar stays on screen. Dialogs and every other placement are
    // centred in the available screen area.
    if (spec.placement == Placement::Default && !dialog) {
        const int step = 22 * (cascadeStep++ % 10);
        content.moveTopLeft(screen.topLeft() + QPoint(20 + step, 20 + step + menuBarHeight_));
    } else {
        content.moveCenter(screen.center());
    }
    geometry_ = content;
    applyFrameGeometry();

    for (const ControlRow& control : controls)
        addControl(control);

    // Keyboard focus order among the controls that take focus.
    std::vector<Control*> focusable;
    for (Control* control : controls_)
        if (control->widget() &&
            (control->widget()->focusPolicy() != Qt::NoFocus || control->spec().acceptFocus))
            focusable.push_back(control); // a radio button not chosen is a stop while chosen
    std::stable_sort(focusable.begin(), focusable.end(), [](Control* a, Control* b) {
        // A negative tabIndex counts as INT_MAX and sorts last, and the stable sort keeps creation
        // order among equal keys. Tab indices 2, −1 and 0 give the order 0, 2, −1.
        const auto key = [](Control* c) { return c->spec().tabIndex < 0 ? INT_MAX : c->spec().tabIndex; };
        return key(a) < key(b);
    });
    // Chaining each pair sets the whole tab order.
    for (size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
    focusOrder_ = std::move(focusable);
    accessibility::nameByLabels(controls_);

    assignMnemonics(menuBar_, focusOrder_, controls_);
    // A fixed-size window grows as a whole; in a resizable window only the controls that overflow
    // widen.
    if (!spec.resizable)
        growForText(*this);
    else
        widenForText(*this);
}

Control* Window::addControl(const ControlRow& spec) {
    // A duplicate name is only warned about. The new control is still added, but control() keeps
    // finding the earlier one.
    if (control(spec.name))
        qWarning("Window: a second control named %s", qPrintable(spec.name));
    Control* control = nullptr;
    switch (spec.kind) {
    case ControlKind::Canvas:
        control = new Canvas(*this, spec);
        break;
    case ControlKind::PushButton:
        control = new PushButton(*this, spec);
        break;
    case ControlKind::StaticText:
        control = new StaticText(*this, spec);
        break;
    case ControlKind::EditField:
        control = new EditField(*this, spec);
        break;
    case ControlKind::CheckBox:
        control = new CheckBox(*this, spec);
        break;
    case ControlKind::RadioButton:
        control = new RadioButton(*this, spec);
        break;
    case ControlKind::Slider:
        control = new Slider(*this, spec);
        break;
    case ControlKind::ScrollBar:
        control = new ScrollBar(*this, spec);
        break;
    case ControlKind::GroupBox:
        control = new GroupBox(*this, spec);
        break;
    case ControlKind::Line:
        control = new Line(*this, spec);
        break;
    case ControlKind::Separator:
        control = new Separator(*this, spec);
        break;
    case ControlKind::PopupMenu:
        control = new PopupMenu(*this, spec);
        break;
    case ControlKind::ContextualMenu:
        control = new ContextualMenu(*this, spec);
        break;
    case ControlKind::Timer:
        control = new Timer(*this, spec);
        break;
    }
    controls_.push_back(control);
    return control;
}

Control* Window::control(const QString& name) const {
    // The search ignores case and returns the first match in creation order.
    for (Control* control : controls_)
        if (control->name().compare(name, Qt::CaseInsensitive) == 0)
            return control;
    return nullptr;
}

PushButton* Window::defaultButton() const {
    for (Control* control : controls_)
        if (auto* button = qobject_cast<PushButton*>(control); button && button->isDefault())
            return button;
    return nullptr;
}

PushButton* Window::cancelButton() const {
    for (Control* control : controls_)
        if (auto* button = qobject_cast<PushButton*>(control); button && button->isCancel())
            return button;
    return nullptr;
}

QWidget* Window::frame() const {
    return frame_.get();
}
QWidget* Window::content() const {
    return content_;
}

// --- Properties ---------------------------------------------------------------------------------

QString Window::title() const {
    return spec_.title;
}

void Window::setTitle(const QString& title) {
    spec_.title = title;
    showTitle(*frame_, title);
}

void Window::setBackColor(Color color) {
    backColor_ = color;
    QPalette palette = content_->palette();
    // Only the content area is recoloured; the menu bar keeps its own palette.
    palette.setColor(QPalette::Window, QColor::fromRgb(color.toRgb()));
    content_->setPalette(palette);
}

void Window::setLeft(int left) {
    setPosition(left, top());
}
void Window::setTop(int top) {
    setPosition(left(), top);
}

void Window::setPosition(int left, int top) {
    // An unchanged position does nothing and raises no Moved event.
    if (QPoint(left, top) == geometry_.topLeft())
        return;
    geometry_.moveTopLeft(QPoint(left, top));
    applyFrameGeometry();
    if (ready_ && !closed_)
        guarded("window Moved", [this] { eventMoved(); });
}

void Window::setWidth(int width) {
    setSize(width, height());
}
void Window::setHeight(int height) {
    setSize(width(), height);
}

void Window::setSize(int width, int height) {
    // Code-set sizes are clamped only to at least 1 × 1, not to the minimum and maximum sizes;
    // only frameResized applies those limits.
    const QSize size(std::max(1, width), std::max(1, height));
    if (size == geometry_.size())
        return;
    geometry_.setSize(size);
    applyFrameGeometry();
    relayoutControls();
    raiseResized();
}

void Window::setMinWidth(int value) {
    minSize_.setWidth(value);
}
void Window::setMinHeight(int value) {
    minSize_.setHeight(value);
}
void Window::setMaxWidth(int value) {
    maxSize_.setWidth(value);
}
void Window::setMaxHeight(int value) {
    maxSize_.setHeight(value);
}

void Window::applyFrameGeometry() {
    // With geometry_ at (100, 150, 300, 200) and a 24-pixel menu bar, the frame goes to (100, 126,
    // 300, 224).
    const QRect frameRect(geometry_.x(), geometry_.y() - menuBarHeight_, geometry_.width(),
                          geometry_.height() + menuBarHeight_);
    // While this flag is set, the resize and move events that setGeometry causes are not taken as
    // the user's changes.
    QScopedValueRollback<bool> applying(applyingGeometry_, true);
    // Fixing the frame's size stops the user from resizing a window that is not resizable.
    if (!spec_.resizable)
        frame_->setFixedSize(frameRect.size());
    frame_->setGeometry(frameRect);
    layoutFrame();
}

void Window::layoutFrame() {
    if (menuBar_)
        menuBar_->setGeometry(0, 0, geometry_.width(), menuBarHeight_);
    content_->setGeometry(0, menuBarHeight_, geometry_.width(), geometry_.height());
}

void Window::relayoutControls() {
    const QSize size = geometry_.size();
    // Each control applies its locks against the new content size.
    for (Control* control : controls_)
        control->applyLocks(size);
}

void Window::raiseResized() {
    // inResized_ keeps a Resized handler that resizes the window from raising Resized again.
    if (!ready_ || closed_ || inResized_)
        return;
    QScopedValueRollback<bool> inside(inResized_, true);
    guarded("window Resized", [this] { eventResized(); });
}

void Window::frameResized() {
    // The content height is the frame's height minus the menu bar.
    const QSize size(frame_->width(), frame_->height() - menuBarHeight_);
    if (applyingGeometry_ || size == geometry_.size()) {
        layoutFrame();
        return;
    }
    // A resize by the user or the window system, held within the window's limits.
    const QSize held = size.boundedTo(maxSize_).expandedTo(minSize_).expandedTo(QSize(1, 1));
    geometry_.setSize(held);
    if (held != size)
        applyFrameGeometry();
    else
        layoutFrame();
    relayoutControls();
    raiseResized();
}

void Window::frameMoved() {
    if (applyingGeometry_)
        return;
    // Adding the menu bar's height to the frame's top-left gives the content's top-left, which is
    // what geometry_ holds.
    const QPoint position = frame_->geometry().topLeft() + QPoint(0, menuBarHeight_);
    if (position == geometry_.topLeft())
        return;
    geometry_.moveTopLeft(position);
    if (ready_ && !closed_)
        guarded("window Moved", [this] { eventMoved(); });
}

void Window::frameStateChanged(bool minimized) {
    // Repeated state reports are dropped. The state is recorded even before construct, but events
    // are raised only once the window is ready.
    if (minimized == collapsed_)
        return;
    collapsed_ = minimized;
    if (!ready_)
        return;
    if (minimized)
        guarded("window Minimize", [this] { eventMinimize(); });
    else
        guarded("window Restore", [this] { eventRestore(); });
}

void Window::setCollapsed(bool collapsed) {
    if (collapsed == collapsed_ || closed_)
        return;
    collapsed_ = collapsed;
    // A hidden window only records the state; show applies it later.
    if (visible_) {
        if (collapsed)
            frame_->showMinimized();
        else
            frame_->showNormal();
    }
    if (!ready_)
        return;
    if (collapsed)
        guarded("window Minimize", [this] { eventMinimize(); });
    else
        guarded("window Restore", [this] { eventRestore(); });
}

void Window::setVisible(bool visible) {
    if (visible)
        show();
    else
        hide();
}

void Window::show() {
    if (closed_)
        return;
    visible_ = true;
    if (collapsed_)
        frame_->showMinimized();
    else
        frame_->show();
    raiseFrame(frame_.get());
    // The focus is placed only on the first showing; later showings keep wherever it was.
    if (!shownBefore_) {
        shownBefore_ = true;
        focusFirstField();
    }
    activate();
}

// A window opens with the focus in its first field (unless its Open event placed it), the text
// selected so that typing replaces it; without a field, on the first control that takes the focus.
void Window::focusFirstField() {
    const auto firstUsable = [this](bool fieldsOnly) -> QWidget* {
        for (Control* c : focusOrder_)
            if ((!fieldsOnly || c->kind() == ControlKind::EditField) && c->enabled() && c->visible() &&
                c->widget())
                return c->widget();
        return nullptr;
    };
    QWidget* first = frame_->focusWidget();
    if (!first)
        first = firstUsable(true);
    if (!first)
        first = firstUsable(false);
    if (!first)
        return;
    first->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll();
}

void Window::hide() {
    if (!visible_)
        return;
    visible_ = false;
    frame_->hide();
    // Hiding the active window clears the active slot, raises Deactivate and passes activation to
    // the next visible window in list order.
    if (WindowList::active() == this) {
        WindowList::active() = nullptr;
        if (ready_)
            guarded("window Deactivate", [this] { eventDeactivate(); });
        activateNext();
    }
}

void Window::activate() {
    if (closed_)
        return;
    // The frame is raised only if it is actually shown; the list and the events are updated either
    // way.
    if (visible_ && frame_->isVisible())
        raiseFrame(frame_.get());
    activatedByQt();
}

// Qt has activated the frame: bring the window to the front of our list without asking Qt to
// activate it again, which would make several windows take the activation in turns for ever.
void Window::activatedByQt() {
    if (closed_)
        return;
    WindowList::toFront(this);
    Window*& active = WindowList::active();
    // The new window is made active before Deactivate runs, so that handler already sees it.
    // Activate is skipped if a Deactivate handler activated some other window, and the QPointer
    // guards against the previous window being deleted in between.
    if (visible_ && active != this) {
        QPointer<Window> previous = active;
        active = this;
        if (previous && previous->ready_)
            guarded("window Deactivate", [&previous] { previous->eventDeactivate(); });
        if (active == this && ready_)
            guarded("window Activate", [this] { eventActivate(); });
    }
    WindowList::changed();
}

void Window::activateNext() {
    // Windows are tried front to back, and the first visible, open one other than this is
    // activated.
    for (Window* window : WindowList::windows()) {
        if (window != this && window->visible_ && !window->closed_) {
            window->activate();
            return;
        }
    }
}

void Window::setMouseCursor(const Cursor& cursor) {
    cursor_ = cursor;
    // An empty cursor unsets the content area's cursor; each control then reapplies its own.
    if (cursor)
        content_->setCursor(cursor.qcursor());
    else
        content_->unsetCursor();
    for (Control* control : controls_)
        control->applyCursor();
}

int Window::mouseX() const {
    // The screen mouse position is mapped into content coordinates, so the menu bar is not
    // counted.
    return content_->mapFromGlobal(MousePosition()).x();
}
int Window::mouseY() const {
    return content_->mapFromGlobal(MousePosition()).y();
}

// --- Closing and modality -----------------------------------------------------------------------

bool Window::close(bool appQuitting) {
    // Returns true if the window is already closed. Returns false when called from inside
    // CancelClose, or when CancelClose keeps the window.
    if (closed_)
        return true;
    if (closing_)
        return false;
    closing_ = true;
    const bool keep = ready_ && guardedResult("window CancelClose", false,
                                              [this, appQuitting] { return eventCancelClose(appQuitting); });
    closing_ = false;
    if (keep)
        return false;
    finishClose();
    return true;
}

void Window::finishClose() {
    if (closed_)
        return;
    // closing_ stays set during Close, so a close() call from that handler returns false instead
    // of starting again.
    closing_ = true;
    if (ready_)
        guarded("window Close", [this] { eventClose(); });
    // closed_ is set only after Close, because Close runs before it and the other event gates
    // refuse a closed window.
    closed_ = true;
    closing_ = false;
    for (Control* control : controls_)
        control->windowClosing();
    const bool wasActive = WindowList::active() == this;
    if (wasActive)
        WindowList::active() = nullptr;
    WindowList::remove(this);
    visible_ = false;
    frame_->hide();
    emit windowClosed();
    if (wasActive)
        activateNext();
    WindowList::changed();
    // deleteLater leaves the object alive for the callers still on the stack until control returns
    // to the event loop.
    deleteLater();
}

void Window::showModal() {
    runModalShowing(nullptr);
}

void Window::showModalWithin(Window* parent) {
    runModalShowing(parent);
}

void Window::runModalShowing(Window* parent) {
    if (closed_)
        return;
    // The window may be deleted while the modal loop runs, so self is checked after it.
    QPointer<Window> self(this);
    ++modalDepth_;
    // Qt applies a change of modality only while the window is hidden; show() below shows it
    // again.
    if (frame_->windowModality() != Qt::ApplicationModal) {
        const bool shown = frame_->isVisible();
        if (shown)
            frame_->hide();
        frame_->setWindowModality(Qt::ApplicationModal);
    }
    // Given a parent, the window is centred horizontally on it and lined up with its top.
    if (parent && parent != this) {
        QRect placed = geometry_;
        placed.moveCenter(parent->geometry_.center());
        placed.moveTop(parent->top());
        setPosition(placed.left(), placed.top());
    }
    show();
    seams().runModal(*this, parent);
    // A modal showing always ends closed: if CancelClose keeps the window, finishClose closes it
    // anyway.
    if (self && !self->closed_ && !self->close())
        self->finishClose();
    // modalDepth_ counts the modal showings in progress, nested ones included.
    if (self)
        --self->modalDepth_;
}

// --- Menus and keys -----------------------------------------------------------------------------

void Window::addMenuHandler(const QString& itemName, std::function<bool()> handler) {
    // Names are stored in lower case, so lookups ignore case, and a second handler for the same
    // name replaces the first.
    menuHandlers_[itemName.toLower()] = std::move(handler);
}

bool Window::hasMenuHandler(const QString& itemName) const {
    return menuHandlers_.count(itemName.toLower()) != 0;
}

bool Window::handleMenu(const QString& itemName, bool* found) {
    const auto it = menuHandlers_.find(itemName.toLower());
    // An empty handler counts as not found.
    const bool has = it != menuHandlers_.end() && it->second;
    if (found)
        *found = has;
    if (!has)
        return false;
    // The handler is copied because it may replace its own entry in the map while it runs.
    const std::function<bool()> handler = it->second; // the handler may replace itself
    return guardedResult("menu handler", false, handler);
}

void Window::runEnableMenuItems() {
    if (ready_ && !closed_)
        guarded("window EnableMenuItems", [this] { eventEnableMenuItems(); });
}

bool Window::raiseKeyDown(const QString& key) {
    // A key with empty text never reaches KeyDown.
    if (!ready_ || closed_ || key.isEmpty())
        return false;
    return guardedResult("window KeyDown", false, [this, &key] { return eventKeyDown(key); });
}

bool Window::raiseMouseDown(int x, int y) {
    if (!ready_ || closed_)
        return false;
    return guardedResult("window MouseDown", false, [this, x, y] { return eventMouseDown(x, y); });
}

void Window::frameKeyPressed(QKeyEvent* event) {
    // Keys wait for the mouse: a press in the middle of a canvas gesture is dropped.
    if (canvasGestureInProgress()) {
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Control-key combinations go to the menu shortcut hook first; if it handles one, nothing else
    // sees it.
    if (modifiers.testFlag(Qt::ControlModifier) && windowHooks().menuShortcut &&
        guardedResult("menu shortcut hook", false,
                      [this, event] { return windowHooks().menuShortcut(*this, *event); })) {
        event->accept();
        return;
    }
    // Shift alone still counts as plain.
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    PushButton* button = nullptr;
    // Return or Enter pushes the default button and Escape pushes the Cancel button, but only when
    // that button is enabled and visible.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        button = defaultButton();
    else if (plain && event->key() == Qt::Key_Escape)
        button = cancelButton();
    if (button && button->enabled() && button->visible()) {
        button->push();
        event->accept();
        return;
    }
    // A key that was not used so far goes to KeyDown, as text.
    if (raiseKeyDown(keyText(*event))) {
        event->accept();
        return;
    }
    // Escape in a fixed-size box without a Cancel button (About, Preferences) does what its close
    // box does.
    if (plain && event->key() == Qt::Key_Escape && !cancelButton() && !spec_.resizable && spec_.closeButton) {
        close();
        event->accept();
        return;
    }
    // An unhandled key is ignored, so Qt passes it on.
    event->ignore();
}

void Window::setMenuBar(QMenuBar* bar) {
    if (bar == menuBar_)
        return;
    // The old bar is hidden now and deleted once control is back in the event loop.
    if (menuBar_) {
        menuBar_->hide();
        menuBar_->deleteLater();
    }
    menuBar_ = bar;
    menuBarHeight_ = 0;
    if (bar) {
        bar->setParent(frame_.get());
        menuBarHeight_ = std::max(0, bar->sizeHint().height());
        bar->show();
    }
    // Reapplying the geometry keeps the content where geometry_ says and extends the frame upward
    // by the bar's height.
    applyFrameGeometry();
}

QMenuBar* Window::menuBar() const {
    return menuBar_;
}

} // namespace platform
