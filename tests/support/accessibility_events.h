#pragma once
// Records what the desktop's accessibility bridge would be told, for as long as it lives: turns
// accessibility on, as a screen reader does, and takes the events in the bridge's place.

#include <QAccessible>
#include <QObject>
#include <QStringList>

#include <vector>

namespace vortelia::testing {

class AccessibilityEvents {
public:
    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The name the object had each time it was shown, in order.
    QStringList shown(const QObject* object) const;
    void clear() { events_.clear(); }

private:
    struct Event {
        QAccessible::Event type;
        const QObject* object;
        QString name;
    };
    static void record(QAccessibleEvent* event);
    std::vector<Event> events_;
};

} // namespace vortelia::testing
