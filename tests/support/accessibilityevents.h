#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// The events a listening screen reader receives, for the lifetime of the recorder: accessibility
// is switched on as a reader's arrival switches it on, and each event is kept with what its object
// said at that moment. One recorder at a time.
class AccessibilityEvents {
public:
    struct Event {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        QString value;
        QAccessible::State changed; // of a state change
        bool checked = false;       // the object's state at the time
    };

    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    std::vector<Event> events;

    // What notifications said, in order.
    QStringList announcements() const;
    // The names of the objects whose checked state changed to checked (true) or unchecked.
    QStringList checkedChanges(bool checked) const;
    void clear() { events.clear(); }
};

} // namespace testsupport
