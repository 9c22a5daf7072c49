#include "platform/canvas.h"

#include "platform/accessibility.h"
#include "platform/dispatch.h"
#include "platform/gesture.h"
#include "platform/graphics.h"
#include "platform/window.h"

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
    static std::set<const Canvas*> canvases;
    return canvases;
}

} // namespace

bool canvasGestureInProgress() {
    return !capturingCanvases().empty();
}

class CanvasWidget : public QWidget {
public:
    CanvasWidget(Canvas& canvas) : canvas_(&canvas) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void detach() { canvas_ = nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!canvas_)
            return;
        const bool remade = canvas_->stale_ || !canvas_->backing_;
        canvas_->ensureBacking();
        QPainter painter(this);
        if (canvas_->backing_)
            painter.drawImage(event->rect(), canvas_->backing_->image(), event->rect());
        canvas_->painted(event->region());
        // A backing picture made during this paint changed more than Qt asked to paint.
        if (remade)
            update(QRegion(rect()) - event->region());
    }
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

private:
    Canvas* canvas_;
};

Canvas::Canvas(Window& window, const ControlRow& spec) : Control(window, spec) {
    canvasWidget_ = new CanvasWidget(*this);
    repeat_ = new QTimer(this);
    repeat_->setInterval(kDragRepeatMs);
    connect(repeat_, &QTimer::timeout, this, &Canvas::repeatDrag);
    attachWidget(canvasWidget_);
    canvasWidget_->setFocusPolicy(Qt::NoFocus);
}

Canvas::~Canvas() {
    capturingCanvases().erase(this);
    if (canvasWidget_)
        canvasWidget_->detach();
}

void Canvas::boundsChanged() {
    Control::boundsChanged();
    if (backing_ &&
        (backing_->width() != std::max(1, width()) || backing_->height() != std::max(1, height()))) {
        stale_ = true;
        canvasWidget_->update();
    }
}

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

void Canvas::refresh() {
    if (remaking_)
        return;
    remake();
    canvasWidget_->update();
}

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
    g.onChanged = [widget = QPointer<QWidget>(canvasWidget_)](const QRect& rect) {
        if (widget)
            widget->update(rect);
    };
    backing_ = std::move(fresh);
    stale_ = false;
    if (paint)
        guarded("canvas Paint", [this] { paint(backing_->graphics()); });
    remaking_ = false;
}

void Canvas::painted(const QRegion& region) {
    lastPainted_ = region;
}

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
        QScopedValueRollback<bool> inside(inDrag_, true);
        dragged_ = true;
        if (mouseDrag)
            guarded("canvas MouseDrag", [this, x, y] { mouseDrag(x, y); });
    } else if (mouseMove) {
        guarded("canvas MouseMove", [this, x, y] { mouseMove(x, y); });
    }
}

void Canvas::repeatDrag() {
    if (!dragging_ || !mouseDrag || inDrag_)
        return;
    const QPoint p = last_;
    QScopedValueRollback<bool> inside(inDrag_, true);
    dragged_ = true;
    guarded("canvas MouseDrag", [this, p] { mouseDrag(p.x(), p.y()); });
}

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

} // namespace platform
