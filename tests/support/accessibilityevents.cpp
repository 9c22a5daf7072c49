/*
 * Records accessibility events for tests. Constructing an AccessibilityEvents makes it the current
 * recorder, installs record as Qt's update handler and switches platform accessibility on; the
 * destructor undoes these steps in reverse order. For each event, record copies the event's type
 * and its object's role, name, value and checked state at that moment into the recorder's events.
 * The two query methods filter that list afterwards.
 */
#include "accessibilityevents.h"

#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

namespace testsupport {

namespace {

// The handler is a plain function, so it reaches the recorder through this static. Constructing a
// second recorder replaces the first one here.
AccessibilityEvents*& current() {
    static AccessibilityEvents* recorder = nullptr;
    return recorder;
}

void record(QAccessibleEvent* event) {
    AccessibilityEvents* recorder = current();
    QAccessibleInterface* object = event->accessibleInterface();
    // Events that arrive with no live recorder, or that carry no accessible interface, are
    // dropped.
    if (!recorder || !object)
        return;
    AccessibilityEvents::Event kept{.type = event->type(),
                                    .role = object->role(),
                                    .name = object->text(QAccessible::Name),
                                    .value = object->text(QAccessible::Value),
                                    .changed = {},
                                    .checked = object->state().checked != 0};
    // Only state-change events carry changed states, and the type check above is what makes this
    // cast valid.
    if (event->type() == QAccessible::StateChanged)
        kept.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    recorder->events.push_back(kept);
}

QPlatformAccessibility* platformAccessibility() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

} // namespace

AccessibilityEvents::AccessibilityEvents() {
    current() = this;
    QAccessible::installUpdateHandler(record);
    // Without a platform integration the handler is still installed, but nothing is switched on.
    if (QPlatformAccessibility* accessibility = platformAccessibility())
        accessibility->setActive(true);
}

AccessibilityEvents::~AccessibilityEvents() {
    if (QPlatformAccessibility* accessibility = platformAccessibility())
        accessibility->setActive(false);
    // Removing the handler before clearing current() means no event reaches record while there is
    // no recorder.
    QAccessible::installUpdateHandler(nullptr);
    current() = nullptr;
}

QStringList AccessibilityEvents::announcements() const {
    QStringList said;
    // An announcement is an ObjectShow event from an object with the Notification role, and what
    // it said is that object's name.
    for (const Event& e : events)
        if (e.type == QAccessible::ObjectShow && e.role == QAccessible::Notification)
            said << e.name;
    return said;
}

QStringList AccessibilityEvents::checkedChanges(bool checked) const {
    QStringList names;
    // An event counts only if the checked bit is among its changed states, and it is matched on
    // the checked state recorded at that moment.
    for (const Event& e : events)
        if (e.type == QAccessible::StateChanged && e.changed.checked && e.checked == checked)
            names << e.name;
    return names;
}

} // namespace testsupport
