#pragma once

#include "platform/layout.h"

#include <QString>
#include <QStringList>

#include <span>

class QAccessibleInterface;
class QWidget;

namespace platform {

class Control;

// What screen readers see of a window's controls, decided once here from the layout tables rather
// than control by control. A control's widget is marked when it is built; our own accessible
// interfaces read the marks, so they hold no pointer that could outlive the control.
namespace accessibility {

// A widget that offers screen readers actions of its own, and parts drawn inside it (a palette's
// swatches and cells) as children after its child widgets. Its accessible interface asks it each
// time, so nothing outlives it.
class AccessibleExtras {
public:
    virtual ~AccessibleExtras() = default;
    virtual QStringList accessibleActions() const = 0;
    virtual void doAccessibleAction(const QString& action) = 0;
    virtual int accessiblePartCount() const = 0;
    virtual QAccessibleInterface* accessiblePart(int index) const = 0;
    virtual QAccessibleInterface* focusedAccessiblePart() const = 0;
};

// Installs our accessible interfaces with Qt; later calls do nothing.
void install();

// A top-level window shows itself as a window, or as a dialog when it is modal.
void markWindow(QWidget* frame, bool dialog);
// A canvas shows itself as the role its layout row gives it.
void markCanvas(QWidget* widget, AccessibleRole role);
// Lines and separators are decoration: their container leaves them out.
void markDecorative(QWidget* widget);
// A widget holding controls (a window's content area) hides its decorative children.
void markContainer(QWidget* widget);
// A group box holds controls too, named by its caption.
void markGroup(QWidget* widget);
// The chosen state of a canvas drawn as a radio button; tells listening screen readers, and says
// the name of the button chosen (a tool chosen by its key, away from the focus).
void setChecked(QWidget* widget, bool checked);
bool isChecked(const QWidget* widget);

// A pop-up button's value (the labels drawn on it) changed: tells listening screen readers, and
// says its name and value while its window is in front.
void valueChanged(QWidget* popUpButton);

// Says text to a listening screen reader, as a notification of the window holding widget, when
// that window is the active one: what changed away from the control that has the focus.
void announce(QWidget* widget, const QString& text);

// A label's text as the name of the control it labels: "Width:" names a field "Width".
QString nameFromLabel(const QString& labelText);
// Names each edit field, pop-up menu and slider without a name of its own by its label (a static
// text to its left on the same row, else just above it), and describes it by the unit written
// right after it ("Pixels", "%").
void nameByLabels(std::span<Control* const> controls);

} // namespace accessibility

} // namespace platform
