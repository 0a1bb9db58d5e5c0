#include "support/accessibility_events.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>

namespace vortelia::testing {

AccessibilityEvents::AccessibilityEvents() {
    QCoreApplication::instance()->installEventFilter(this);
}

AccessibilityEvents::~AccessibilityEvents() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool AccessibilityEvents::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(watched);
        shown_.emplace_back(watched, iface ? iface->text(QAccessible::Name) : QString());
    }
    return false;
}

QStringList AccessibilityEvents::shown(const QObject* object) const {
    QStringList names;
    for (const auto& [who, name] : shown_) {
        if (who == object)
            names << name;
    }
    return names;
}

} // namespace vortelia::testing
