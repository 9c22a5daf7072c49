#pragma once

#include "platform/cursor.h"
#include "platform/layout.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform {

class Window;

// Base of every control of a window. Controls are built by the window from its layout table and
// owned by it. Geometry is always in window content coordinates, also for a nested control.
// Events are std::function members named after the framework's events; an empty one is not raised.
class Control : public QObject {
    Q_OBJECT
public:
    ~Control() override;

    ControlKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    Window& window() const { return window_; }
    // The Qt widget, or nullptr for controls without one (timer, contextual menu).
    QWidget* widget() const { return widget_; }

    int left() const { return bounds_.x(); }
    int top() const { return bounds_.y(); }
    int width() const { return bounds_.width(); }
    int height() const { return bounds_.height(); }
    QRect bounds() const { return bounds_; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    void setBounds(int left, int top, int width, int height);

    unsigned locks() const { return locks_; }
    void setLocks(unsigned locks);

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool visible() const { return visible_; }
    void setVisible(bool visible);

    // What a screen reader calls the control: the name its row gives, else its caption or text; an
    // edit field, pop-up or slider is named by its label, never by what it holds.
    QString accessibleName() const;
    void setAccessibleName(const QString& name);
    QString accessibleDescription() const { return spec_.accessibleDescription; }
    void setAccessibleDescription(const QString& description);

    // The cursor shown over this control (nil: the window's or the system's). A window cursor wins.
    const Cursor& mouseCursor() const { return cursor_; }
    void setMouseCursor(const Cursor& cursor);

    // Open: raised once, after every control of the window exists and is bound, before the
    // window's own Open event.
    std::function<void()> open;

protected:
    Control(Window& window, const ControlRow& spec);
    // Adopts the widget (parented by the window to the content area or to the parent control),
    // applies geometry, enabled, visible, font and accessible name.
    void attachWidget(QWidget* widget);
    // Called after bounds change; the default moves the widget.
    virtual void boundsChanged();
    // The window is closing: stop whatever runs on its own (timers, drags).
    virtual void windowClosing() {}
    // Places the widget at the bounds (window coordinates) relative to its Qt parent.
    void placeWidget(QWidget* widget, const QRect& bounds) const;
    // Design-time font: textSize pixels (0: system), bold.
    void applyFont(QWidget* widget) const;
    const ControlRow& spec() const { return spec_; }
    // A control named by its text keeps its accessible name in step with it.
    void updateAccessibleText(const QString& text);

private:
    friend class Window;
    void applyLocks(QSize content); // the window content was resized
    void applyCursor();
    void raiseOpen();
    void setBoundsInternal(const QRect& bounds);

    Window& window_;
    ControlRow spec_;
    ControlKind kind_;
    QString name_;
    QRect bounds_;
    QRect designBounds_; // bounds when the locks were last anchored
    QSize designWindow_;
    unsigned locks_ = LockNone;
    bool enabled_ = true;
    bool visible_ = true;
    Cursor cursor_;
    QPointer<QWidget> widget_;
    Control* parentControl_ = nullptr;
};

} // namespace platform
