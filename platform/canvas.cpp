/*
 * Implements a drawing-area control that paints into an offscreen backing picture and shows it
 * through a private CanvasWidget. The widget forwards paint, mouse, focus and key events to
 * Canvas, which runs the installed callbacks (paint, mouseDown, mouseDrag and the rest) through
 * guarded wrappers. The backing picture is rebuilt lazily when a size change marks it stale, or at
 * once by refresh(). A mouseDown that returns true starts a capture, during which a timer repeats
 * drags and a shared set of capturing canvases makes keys wait. Parts and grid cells give keyboard
 * stops and accessible children, whose interfaces are made on demand and cached by id.
 */
#include "platform/canvas.h"

#include "platform/accessibility.h"
#include "platform/canvasparts.h"
#include "platform/dispatch.h"
#include "platform/gesture.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <set>

namespace platform {

namespace {

// The canvases whose press was accepted and not yet released.
std::set<const Canvas*>& capturingCanvases() {
    // Shared by every canvas; the destructor and windowClosing erase their own entry, so no
    // pointer to a gone canvas stays in the set.
    static std::set<const Canvas*> canvases;
    return canvases;
}

} // namespace

bool canvasGestureInProgress() {
    return !capturingCanvases().empty();
}

// Holds a plain pointer that the Canvas destructor clears through detach(), which is why every
// handler checks canvas_ before use.
class CanvasWidget : public QWidget, public accessibility::AccessibleExtras {
public:
    CanvasWidget(Canvas& canvas) : canvas_(&canvas) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void detach() { canvas_ = nullptr; }

    // Press is offered only while the canvas can be activated, and toggle is added for the
    // radio-button role.
    QStringList accessibleActions() const override {
        if (!canvas_ || !canvas_->activatable())
            return {};
        QStringList actions{QAccessibleActionInterface::pressAction()};
        if (canvas_->spec().accessibleRole == AccessibleRole::RadioButton)
            actions << QAccessibleActionInterface::toggleAction();
        return actions;
    }
    // After the screen reader's call has returned: a press may open a modal window.
    void doAccessibleAction(const QString&) override {
        // The queued lambda holds a QPointer, so a canvas destroyed before the call runs is
        // skipped.
        QMetaObject::invokeMethod(
            canvas_,
            [canvas = QPointer<Canvas>(canvas_)] {
                if (canvas)
                    canvas->activatePart(canvas->currentPart(), false);
            },
            Qt::QueuedConnection);
    }
    // Accessible child i is whole part i (cell -1); cells are reached through the part's own
    // interface.
    int accessiblePartCount() const override { return canvas_ ? int(canvas_->parts().size()) : 0; }
    QAccessibleInterface* accessiblePart(int index) const override {
        return canvas_ ? canvas_->accessiblePart({index, -1}) : nullptr;
    }
    QAccessibleInterface* focusedAccessiblePart() const override {
        if (!canvas_ || !hasFocus() || !canvas_->part(canvas_->currentPart()))
            return nullptr;
        return canvas_->accessiblePart(canvas_->currentPart());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!canvas_)
            return;
        // Recorded before ensureBacking(), because remake() clears stale_ and would hide that a
        // new picture was made.
        const bool remade = canvas_->stale_ || !canvas_->backing_;
        canvas_->ensureBacking();
        QPainter painter(this);
        if (canvas_->backing_)
            painter.drawImage(event->rect(), canvas_->backing_->image(), event->rect());
        // The focus mark is drawn over what is shown, never into the backing picture.
        if (hasFocus()) {
            // The 2-pixel pen, with the rectangle inset by 1, keeps the ring inside the part's
            // rectangle.
            painter.setPen(QPen(QColor(0, 95, 204), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(canvas_->focusMark()).adjusted(1, 1, -1, -1));
        }
        canvas_->painted(event->region());
        // A backing picture made during this paint changed more than Qt asked to paint.
        if (remade)
            update(QRegion(rect()) - event->region());
    }
    // Only the left button reaches the canvas, but every press is accepted so it is not passed on
    // to the parent widget.
    void mousePressEvent(QMouseEvent* event) override {
        if (canvas_ && event->button() == Qt::LeftButton) {
            const QPoint p = event->position().toPoint();
            canvas_->pressMouse(p.x(), p.y());
        }
        event->accept();
    }
    // The second press of a double-click is a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (canvas_) {
            const QPoint p = event->position().toPoint();
            canvas_->moveMouse(p.x(), p.y());
        }
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (canvas_ && event->button() == Qt::LeftButton) {
            const QPoint p = event->position().toPoint();
            canvas_->releaseMouse(p.x(), p.y());
        }
        event->accept();
    }
    void enterEvent(QEnterEvent* event) override {
        QWidget::enterEvent(event);
        if (canvas_)
            canvas_->enter();
    }
    void leaveEvent(QEvent* event) override {
        QWidget::leaveEvent(event);
        if (canvas_)
            canvas_->leave();
    }
    void focusInEvent(QFocusEvent* event) override {
        QWidget::focusInEvent(event);
        if (canvas_)
            canvas_->focusEntered(event->reason());
        // Repaints so that the focus ring appears; focusOutEvent repaints to remove it.
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        // Cancels a pending Space press, so a release that comes after the focus has left does not
        // activate anything.
        spaceTap_.cancel();
        update();
    }
    // Tab first moves between the canvas's parts; only past the first or last stop does the focus
    // leave the widget.
    bool focusNextPrevChild(bool next) override {
        if (canvas_ && hasFocus() && canvas_->stepPart(next))
            return true;
        return QWidget::focusNextPrevChild(next);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (canvas_ && keyUsed(*event))
            event->accept();
        else
            event->ignore(); // on to the window's KeyDown
    }
    // Space activates on release rather than press. Auto-repeated releases are ignored, and
    // activation happens only when spaceTap_.released() is true and no capture is in progress.
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!canvas_ || event->key() != Qt::Key_Space || !canvas_->activatable()) {
            event->ignore();
            return;
        }
        event->accept();
        if (event->isAutoRepeat())
            return;
        if (spaceTap_.released() && !canvasGestureInProgress())
            canvas_->activatePart(canvas_->currentPart(), false);
    }

private:
    bool keyUsed(const QKeyEvent& event) {
        // Keys wait for the mouse, as the window's do.
        if (canvasGestureInProgress())
            return true;
        // Dropping the keypad flag lets keypad Enter and the keypad arrows count as keys pressed
        // without modifiers.
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        const int key = event.key();
        if (canvas_->activatable()) {
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier)) {
                // Alt+Return activates with alternate set to true; a plain Return or Enter
                // activates with it false.
                canvas_->activatePart(canvas_->currentPart(), modifiers == Qt::AltModifier);
                return true;
            }
            if (key == Qt::Key_Space && modifiers == Qt::NoModifier) {
                if (!event.isAutoRepeat())
                    spaceTap_.pressed();
                return true;
            }
        }
        // Otherwise only unmodified keys reach arrowKey, for moving between grid cells; anything
        // it rejects goes on to the window.
        return modifiers == Qt::NoModifier && canvas_->arrowKey(key);
    }

    Canvas* canvas_;
    SpaceTap spaceTap_;
};

Canvas::Canvas(Window& window, const ControlRow& spec) : Control(window, spec) {
    canvasWidget_ = new CanvasWidget(*this);
    // Parented to the canvas, so the repeat timer is deleted with it.
    repeat_ = new QTimer(this);
    repeat_->setInterval(kDragRepeatMs);
    connect(repeat_, &QTimer::timeout, this, &Canvas::repeatDrag);
    attachWidget(canvasWidget_);
    // A drawing area also takes the focus when clicked, so that keys go to it again; a button only
    // by Tab, so that a click leaves the focus where it was.
    if (spec.acceptFocus)
        canvasWidget_->setFocusPolicy(spec.accessibleRole == AccessibleRole::Automatic ? Qt::StrongFocus
                                                                                       : Qt::TabFocus);
}

// Unregisters every accessible part interface this canvas registered, leaves the capture set, and
// detaches the widget so its later events do nothing.
Canvas::~Canvas() {
    for (const auto& [index, id] : partIds_)
        QAccessible::deleteAccessibleInterface(id);
    capturingCanvases().erase(this);
    if (canvasWidget_)
        canvasWidget_->detach();
}

// The backing picture is never smaller than 1x1, hence the max(1, ...). On a size change it is
// only marked stale and rebuilt at the next paint or drawing call.
void Canvas::boundsChanged() {
    Control::boundsChanged();
    if (backing_ &&
        (backing_->width() != std::max(1, width()) || backing_->height() != std::max(1, height()))) {
        stale_ = true;
        canvasWidget_->update();
    }
}

// During remake() the paint callback may call graphics() or backing(); this check stops that from
// starting another remake.
void Canvas::ensureBacking() {
    if (remaking_)
        return;
    if (backing_ && !stale_)
        return;
    remake();
}

Graphics& Canvas::graphics() {
    ensureBacking();
    return backing_->graphics();
}

const PicturePtr& Canvas::backing() {
    ensureBacking();
    return backing_;
}

void Canvas::setBackdrop(PicturePtr picture) {
    backdrop_ = std::move(picture);
    refresh();
}

// Unlike ensureBacking, this always rebuilds the picture and repaints the whole widget; it is
// ignored while a remake is running.
void Canvas::refresh() {
    if (remaking_)
        return;
    remake();
    canvasWidget_->update();
}

// If Picture::create fails, the old backing picture and its stale flag stay as they were.
// Otherwise the new picture is filled with the window's back colour, gets the backdrop, and
// inherits the pen, colour and text settings.
void Canvas::remake() {
    PicturePtr fresh = Picture::create(std::max(1, width()), std::max(1, height()));
    if (!fresh)
        return;
    remaking_ = true;
    fresh->image().fill(QColor::fromRgb(window().backColor().toRgb()));
    Graphics& g = fresh->graphics();
    if (backdrop_)
        g.drawPicture(*backdrop_, 0, 0);
    // The drawing state belongs to the canvas, not to one backing picture.
    if (backing_) {
        const Graphics& old = backing_->graphics();
        g.foreColor = old.foreColor;
        g.penWidth = old.penWidth;
        g.penHeight = old.penHeight;
        g.useOldRenderer = old.useOldRenderer;
        g.textSize = old.textSize;
        g.textFont = old.textFont;
    }
    // Later drawing on the picture repaints only the rectangle it changed. The QPointer lets the
    // callback outlive the widget harmlessly.
    g.onChanged = [widget = QPointer<QWidget>(canvasWidget_)](const QRect& rect) {
        if (widget)
            widget->update(rect);
    };
    // Installed before paint runs, so the callback's calls to graphics() reach the new picture
    // instead of remaking it.
    backing_ = std::move(fresh);
    stale_ = false;
    if (paint)
        guarded("canvas Paint", [this] { paint(backing_->graphics()); });
    remaking_ = false;
}

void Canvas::painted(const QRegion& region) {
    lastPainted_ = region;
}

// Ignored while a capture is running or the control is disabled. Only a mouseDown that returns
// true starts a capture; without a mouseDown callback nothing is captured.
void Canvas::pressMouse(int x, int y) {
    if (dragging_ || !enabled())
        return;
    last_ = QPoint(x, y);
    const bool capture =
        mouseDown && guardedResult("canvas MouseDown", false, [this, x, y] { return mouseDown(x, y); });
    if (!capture)
        return;
    dragging_ = true;
    dragged_ = false;
    capturingCanvases().insert(this);
    repeat_->start();
}

void Canvas::moveMouse(int x, int y) {
    last_ = QPoint(x, y);
    if (dragging_) {
        // inDrag_ is set during the callback, so a repeat-timer tick arriving inside it, for
        // example from a nested event loop, does not re-enter mouseDrag.
        QScopedValueRollback<bool> inside(inDrag_, true);
        dragged_ = true;
        if (mouseDrag)
            guarded("canvas MouseDrag", [this, x, y] { mouseDrag(x, y); });
    } else if (mouseMove) {
        guarded("canvas MouseMove", [this, x, y] { mouseMove(x, y); });
    }
}

// Repeats the drag at the last known position, so the callback keeps running while the mouse is
// held still.
void Canvas::repeatDrag() {
    if (!dragging_ || !mouseDrag || inDrag_)
        return;
    const QPoint p = last_;
    QScopedValueRollback<bool> inside(inDrag_, true);
    dragged_ = true;
    guarded("canvas MouseDrag", [this, p] { mouseDrag(p.x(), p.y()); });
}

// mouseUp is called only to end a capture that mouseDown started; a release without one does
// nothing.
void Canvas::releaseMouse(int x, int y) {
    if (!dragging_)
        return;
    dragging_ = false;
    capturingCanvases().erase(this);
    repeat_->stop();
    last_ = QPoint(x, y);
    if (mouseUp)
        guarded("canvas MouseUp", [this, x, y] { mouseUp(x, y); });
}

void Canvas::enter() {
    if (mouseEnter)
        guarded("canvas MouseEnter", mouseEnter);
}

void Canvas::leave() {
    if (mouseExit)
        guarded("canvas MouseExit", mouseExit);
}

// Ends a capture without calling mouseUp.
void Canvas::windowClosing() {
    dragging_ = false;
    capturingCanvases().erase(this);
    repeat_->stop();
}

bool Canvas::checked() const {
    return accessibility::isChecked(widget());
}

void Canvas::setChecked(bool checked) {
    accessibility::setChecked(widget(), checked);
}

void Canvas::valueChanged() {
    accessibility::valueChanged(widget());
}

// --- Keys, focus and parts ------------------------------------------------------------------------

const CanvasPart* Canvas::part(PartIndex index) const {
    // Cell -1 means the whole part; any index out of range gives nullptr.
    if (index.part < 0 || index.part >= int(parts_.size()))
        return nullptr;
    const CanvasPart& whole = parts_[size_t(index.part)];
    if (index.cell < 0)
        return &whole;
    return index.cell < int(whole.cells.size()) ? &whole.cells[size_t(index.cell)] : nullptr;
}

namespace {

// A part's own stop: a grid is entered on a cell, anything else as a whole.
bool isStop(const std::vector<CanvasPart>& parts, PartIndex index) {
    // For a grid of 6 cells ({p, -1}) is no stop and ({p, 0}) to ({p, 5}) are; a part without
    // columns stops only at ({p, -1}).
    if (index.part < 0 || index.part >= int(parts.size()))
        return false;
    const CanvasPart& part = parts[size_t(index.part)];
    if (part.columns > 0)
        return index.cell >= 0 && index.cell < int(part.cells.size());
    return index.cell < 0;
}

} // namespace

void Canvas::setParts(std::vector<CanvasPart> parts) {
    std::vector<CanvasPart> old = std::exchange(parts_, std::move(parts));
    // Keeps the current stop if the new parts still have it; otherwise it moves to the first part
    // that has a stop, taking cell 0 of a grid.
    if (!isStop(parts_, current_)) {
        current_ = {};
        for (int i = 0; i < int(parts_.size()) && current_.part < 0; ++i)
            if (isStop(parts_, {i, parts_[size_t(i)].columns > 0 ? 0 : -1}))
                current_ = {i, parts_[size_t(i)].columns > 0 ? 0 : -1};
    }
    // A screen reader hears what changed on a part it knows (a swatch now shows another colour).
    if (QAccessible::isActive()) {
        // Matches parts by index only, and only for parts a screen reader has already asked for
        // (those with a registered id).
        for (const auto& [key, id] : partIds_) {
            const PartIndex index{key.first, key.second};
            const CanvasPart* now = part(index);
            const CanvasPart* before = nullptr;
            if (index.part >= 0 && index.part < int(old.size())) {
                const CanvasPart& whole = old[size_t(index.part)];
                before = index.cell < 0                         ? &whole
                         : index.cell < int(whole.cells.size()) ? &whole.cells[size_t(index.cell)]
                                                                : nullptr;
            }
            if (!now || !before)
                continue;
            if (now->name != before->name) {
                QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
            if (now->description != before->description) {
                QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
    // The focus mark may now be over a different rectangle.
    if (hasFocus())
        canvasWidget_->update();
}

void Canvas::setCurrentPart(PartIndex index) {
    if (!isStop(parts_, index) || index == current_)
        return;
    current_ = index;
    // Remembers the last cell per grid, so stepping back into that grid returns to it.
    if (index.cell >= 0)
        lastCell_[index.part] = index.cell;
    if (hasFocus()) {
        canvasWidget_->update();
        announceCurrentPart();
    }
}

bool Canvas::hasFocus() const {
    return canvasWidget_ && canvasWidget_->hasFocus();
}

bool Canvas::activatable() const {
    const AccessibleRole role = spec().accessibleRole;
    return activate || !parts_.empty() || role == AccessibleRole::Button ||
           role == AccessibleRole::RadioButton || role == AccessibleRole::PopUpButton;
}

// Without an activate callback, a click is simulated at the centre of the part, or of the whole
// canvas for an unknown part. mouseUp runs only if mouseDown captured.
void Canvas::activatePart(PartIndex index, bool alternate) {
    if (!enabled() || dragging_ || !activatable())
        return;
    if (activate) {
        guarded("canvas Activate", [this, index, alternate] { activate(index, alternate); });
        return;
    }
    const CanvasPart* target = part(index);
    const QPoint middle = (target ? target->rect : QRect(0, 0, width(), height())).center();
    pressMouse(middle.x(), middle.y());
    releaseMouse(middle.x(), middle.y());
}

QAccessibleInterface* Canvas::accessiblePart(PartIndex index) const {
    if (!part(index))
        return nullptr;
    // Each (part, cell) pair is registered once and reused; the destructor deletes the registered
    // interfaces.
    const std::pair<int, int> key{index.part, index.cell};
    if (const auto found = partIds_.find(key); found != partIds_.end())
        return QAccessible::accessibleInterface(found->second);
    QAccessibleInterface* made = makePartAccessible(const_cast<Canvas&>(*this), index);
    partIds_[key] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// The stop of a part, entering a grid on the cell the focus was on last.
static PartIndex stopOf(const std::vector<CanvasPart>& parts, const std::map<int, int>& lastCell, int part) {
    // A remembered cell beyond the grid's current size falls back to 0; for example last cell 8 in
    // a grid now holding 4 cells gives cell 0.
    if (parts[size_t(part)].columns <= 0)
        return {part, -1};
    const auto found = lastCell.find(part);
    const int cell = found != lastCell.end() ? found->second : 0;
    return {part, cell < int(parts[size_t(part)].cells.size()) ? cell : 0};
}

// Walks from the current part in the chosen direction to the next part that has a stop. It returns
// false past either end, so Tab then leaves the widget.
bool Canvas::stepPart(bool next) {
    const int count = int(parts_.size());
    for (int i = current_.part + (next ? 1 : -1); i >= 0 && i < count; i += next ? 1 : -1) {
        const PartIndex stop = stopOf(parts_, lastCell_, i);
        if (isStop(parts_, stop)) {
            setCurrentPart(stop);
            return true;
        }
    }
    return false;
}

void Canvas::focusEntered(Qt::FocusReason reason) {
    if (parts_.empty())
        return;
    const int count = int(parts_.size());
    // Tab enters at the first stop and Backtab at the last. Other reasons, such as a click, keep
    // the current stop while it is still valid.
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || !isStop(parts_, current_)) {
        const bool first = reason != Qt::BacktabFocusReason;
        for (int k = 0; k < count; ++k) {
            const PartIndex stop = stopOf(parts_, lastCell_, first ? k : count - 1 - k);
            if (isStop(parts_, stop)) {
                current_ = stop;
                break;
            }
        }
    }
    // Qt tells screen readers of the canvas itself after this; the part follows.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<Canvas>(this)] {
            if (self)
                self->announceCurrentPart();
        },
        Qt::QueuedConnection);
}

// With 3 columns and 7 cells: from cell 5, Right and Down stay put; from 3, Down goes to 6; from
// 6, Up goes to 3.
bool Canvas::arrowKey(int key) {
    const CanvasPart* grid = part({current_.part, -1});
    if (!grid || grid->columns <= 0 || current_.cell < 0)
        return false;
    const int columns = grid->columns;
    const int count = int(grid->cells.size());
    int cell = current_.cell;
    switch (key) {
    case Qt::Key_Left:
        cell -= cell % columns > 0 ? 1 : 0;
        break;
    case Qt::Key_Right:
        cell += cell % columns < columns - 1 && cell + 1 < count ? 1 : 0;
        break;
    case Qt::Key_Up:
        cell -= cell >= columns ? columns : 0;
        break;
    case Qt::Key_Down:
        cell += cell + columns < count ? columns : 0;
        break;
    default:
        return false;
    }
    // At the grid's edge the key does nothing: it must not scroll the picture behind.
    setCurrentPart({current_.part, cell});
    return true;
}

// Sends a Focus event for the current part, but only while a screen reader is active and the
// canvas has focus.
void Canvas::announceCurrentPart() {
    if (!QAccessible::isActive() || !hasFocus())
        return;
    if (QAccessibleInterface* focused = accessiblePart(current_)) {
        QAccessibleEvent event(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// The whole canvas when there are no parts or the current index names none.
QRect Canvas::focusMark() const {
    const CanvasPart* focused = parts_.empty() ? nullptr : part(current_);
    return focused ? focused->rect : QRect(0, 0, width(), height());
}

} // namespace platform
