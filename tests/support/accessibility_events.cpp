#include "support/accessibility_events.h"

namespace vortelia::testing {
namespace {
AccessibilityEvents* recording = nullptr;
} // namespace

AccessibilityEvents::AccessibilityEvents() {
    recording = this;
    QAccessible::installUpdateHandler(&AccessibilityEvents::record);
    QAccessible::setActive(true);
}

AccessibilityEvents::~AccessibilityEvents() {
    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    recording = nullptr;
}

void AccessibilityEvents::record(QAccessibleEvent* event) {
    if (!recording)
        return;
    QAccessibleInterface* iface = event->accessibleInterface();
    recording->events_.push_back(
        {event->type(), event->object(), iface ? iface->text(QAccessible::Name) : QString()});
}

QStringList AccessibilityEvents::shown(const QObject* object) const {
    QStringList names;
    for (const Event& event : events_) {
        if (event.type == QAccessible::ObjectShow && event.object == object)
            names << event.name;
    }
    return names;
}

} // namespace vortelia::testing
