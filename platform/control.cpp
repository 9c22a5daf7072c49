/*
 * Holds a control's layout row, bounds in window coordinates and state, and pushes them onto a Qt
 * widget once a subclass attaches one. Before attachWidget the setters only record values;
 * afterwards they also update the widget. Geometry has two layers: bounds_ is the current
 * rectangle, while designBounds_ and designWindow_ anchor the lock-based resizing done by
 * applyLocks. Moving a control drags its nested children along. The accessible name and the cursor
 * shown are derived from the row and the window's state.
 */
#include "platform/control.h"

#include "platform/accessibility.h"
#include "platform/dispatch.h"
#include "platform/textsize.h"
#include "platform/window.h"

#include <QFont>

#include <algorithm>

namespace platform {

// Negative widths and heights become 0. The parent is looked up by name in the window at
// construction; if it is not found or has no widget, a warning is logged.
Control::Control(Window& window, const ControlRow& spec)
    : QObject(&window), window_(window), spec_(spec), kind_(spec.kind), name_(spec.name),
      bounds_(spec.left, spec.top, std::max(0, spec.width), std::max(0, spec.height)), designBounds_(bounds_),
      designWindow_(window.width(), window.height()), locks_(spec.locks), enabled_(spec.enabled),
      visible_(spec.visible) {
    setObjectName(spec.name);
    if (!spec.parent.isEmpty()) {
        parentControl_ = window.control(spec.parent);
        if (!parentControl_ || !parentControl_->widget())
            qWarning("Control %s: no parent control %s", qPrintable(spec.name), qPrintable(spec.parent));
    }
}

Control::~Control() = default;

void Control::attachWidget(QWidget* widget) {
    // Marked first: Qt may make (and keep) the widget's accessible interface on any change below.
    // A canvas nobody named only draws (a bracket, an ornament): a screen reader would read its code
    // name, so it is left out like a line.
    const bool drawingOnly = kind_ == ControlKind::Canvas && spec_.accessibleName.isEmpty() &&
                             spec_.accessibleRole == AccessibleRole::Automatic;
    if (kind_ == ControlKind::Line || kind_ == ControlKind::Separator || drawingOnly)
        accessibility::markDecorative(widget);
    else if (kind_ == ControlKind::Canvas)
        accessibility::markCanvas(widget, spec_.accessibleRole);
    else if (kind_ == ControlKind::GroupBox)
        accessibility::markGroup(widget);
    widget_ = widget;
    // The widget is parented to the parent control's widget when one exists, else to the window
    // content, and placeWidget then converts window coordinates relative to that parent.
    QWidget* parent =
        parentControl_ && parentControl_->widget() ? parentControl_->widget() : window_.content();
    widget->setParent(parent);
    widget->setObjectName(name_);
    // Defaults to no focus; a subclass that takes focus, such as EditField, sets its own policy
    // after attaching.
    widget->setFocusPolicy(Qt::NoFocus);
    applyFont(widget);
    widget->setEnabled(enabled_);
    widget->setAccessibleName(accessibleName());
    widget->setAccessibleDescription(spec_.accessibleDescription);
    placeWidget(widget, bounds_);
    widget->setVisible(visible_);
    applyCursor();
}

void Control::applyFont(QWidget* widget) const {
    // With no size and no bold, the widget's inherited font is left untouched.
    if (spec_.textSize <= 0 && !spec_.bold)
        return;
    QFont font = sizedFont(widget->font(), spec_.textSize);
    font.setBold(spec_.bold);
    widget->setFont(font);
}

void Control::placeWidget(QWidget* widget, const QRect& bounds) const {
    if (!widget)
        return;
    QPoint offset;
    // Only a widget actually parented to the parent control's widget is offset; e.g. parent at
    // (100, 50) and child bounds (110, 60, 20, 20) give geometry (10, 10, 20, 20).
    if (parentControl_ && widget->parentWidget() == parentControl_->widget())
        offset = parentControl_->bounds().topLeft();
    widget->setGeometry(bounds.translated(-offset));
}

void Control::boundsChanged() {
    placeWidget(widget_, bounds_);
}

void Control::setBoundsInternal(const QRect& bounds) {
    const QRect old = bounds_;
    bounds_ = QRect(bounds.x(), bounds.y(), std::max(0, bounds.width()), std::max(0, bounds.height()));
    if (bounds_ == old)
        return;
    // Nested controls travel with their parent; their window coordinates follow.
    const QPoint delta = bounds_.topLeft() - old.topLeft();
    if (!delta.isNull()) {
        // Children's design bounds move as well, so a later applyLocks does not pull them back;
        // each child recurses for its own children.
        for (Control* child : window_.controls()) {
            if (child->parentControl_ == this) {
                child->designBounds_.translate(delta);
                child->setBoundsInternal(child->bounds_.translated(delta));
            }
        }
    }
    boundsChanged();
}

void Control::setBounds(int left, int top, int width, int height) {
    setBoundsInternal(QRect(left, top, width, height));
    // An explicit set re-anchors the locks at the current bounds and window size.
    designBounds_ = bounds_;
    designWindow_ = QSize(window_.width(), window_.height());
}

void Control::setLeft(int left) {
    setBounds(left, top(), width(), height());
}
void Control::setTop(int top) {
    setBounds(left(), top, width(), height());
}
void Control::setWidth(int width) {
    setBounds(left(), top(), width, height());
}
void Control::setHeight(int height) {
    setBounds(left(), top(), width(), height);
}

void Control::setLocks(unsigned locks) {
    locks_ = locks;
    designBounds_ = bounds_;
    designWindow_ = QSize(window_.width(), window_.height());
}

void Control::applyLocks(QSize content) {
    // Nested controls are skipped because they follow their parent through setBoundsInternal.
    if (parentControl_)
        return;
    // Deltas are measured from the anchor, not from the last size, so repeated resizes do not
    // accumulate. E.g. anchored in a 400-wide window at left 10, width 100: a 500-wide content
    // with LockLeft and LockRight gives width 200, and with LockRight alone gives left 110.
    const int dx = content.width() - designWindow_.width();
    const int dy = content.height() - designWindow_.height();
    QRect r = designBounds_;
    if ((locks_ & LockLeft) && (locks_ & LockRight))
        r.setWidth(r.width() + dx);
    else if (locks_ & LockRight)
        r.translate(dx, 0);
    if ((locks_ & LockTop) && (locks_ & LockBottom))
        r.setHeight(r.height() + dy);
    else if (locks_ & LockBottom)
        r.translate(0, dy);
    setBoundsInternal(r);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    if (widget_)
        widget_->setVisible(visible);
}

QString Control::accessibleName() const {
    if (!spec_.accessibleName.isEmpty())
        return spec_.accessibleName;
    // Code names mean nothing to a person: a text is named by what it says (also nothing), and what a
    // field holds is its value, not its name.
    if (kind_ == ControlKind::StaticText)
        return spec_.text;
    if (kind_ == ControlKind::EditField || kind_ == ControlKind::PopupMenu || kind_ == ControlKind::Slider)
        return {};
    // Any other kind falls back to its code name only when its text is empty.
    return spec_.text.isEmpty() ? name_ : spec_.text;
}

void Control::setAccessibleDescription(const QString& description) {
    spec_.accessibleDescription = description;
    if (widget_)
        widget_->setAccessibleDescription(description);
}

void Control::setAccessibleName(const QString& name) {
    spec_.accessibleName = name;
    if (widget_)
        widget_->setAccessibleName(accessibleName());
}

void Control::updateAccessibleText(const QString& text) {
    spec_.text = text;
    if (widget_)
        widget_->setAccessibleName(accessibleName());
}

void Control::setMouseCursor(const Cursor& cursor) {
    // The temporary-tool timer sets the cursor a hundred times a second; each change is a request
    // to the window system, so an unchanged one is not sent again.
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    applyCursor();
}

void Control::applyCursor() {
    if (!widget_)
        return;
    // A window-wide cursor overrides this control's own; with neither set, the widget's cursor is
    // unset and the default shows.
    const Cursor& effective = window_.mouseCursor() ? window_.mouseCursor() : cursor_;
    if (effective)
        widget_->setCursor(effective.qcursor());
    else
        widget_->unsetCursor();
}

void Control::raiseOpen() {
    if (open)
        guarded("control Open", open);
}

} // namespace platform
