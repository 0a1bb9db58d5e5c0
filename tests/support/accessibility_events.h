#pragma once
// Records each time a widget is shown, with its accessible name at that moment: what the desktop's
// accessibility bridge tells a screen reader, which speaks a notification as it is shown. (The
// offscreen platform has no bridge of its own to listen to.)

#include <QObject>
#include <QStringList>

#include <vector>

namespace vortelia::testing {

class AccessibilityEvents : public QObject {
public:
    AccessibilityEvents();
    ~AccessibilityEvents() override;

    // The name the object had each time it was shown, in order.
    QStringList shown(const QObject* object) const;
    void clear() { shown_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<std::pair<const QObject*, QString>> shown_;
};

} // namespace vortelia::testing
