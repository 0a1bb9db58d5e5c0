#pragma once
// Work that must not delay the first picture the player sees: it runs once, when the event loop
// is back after the application's first window has been painted and the frame has been sent to the
// window system, or after a time limit if no window paints by then.

#include <QObject>
#include <QTimer>

#include <functional>

namespace vortelia {

class AfterFirstPaint : public QObject {
public:
    // The limit is long enough that a slow first paint on a busy machine still comes first.
    explicit AfterFirstPaint(std::function<void()> task, int latestMs = 5000);
    ~AfterFirstPaint() override;

    // Runs the task now, if it has not run yet.
    void runNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stopWatching();

    std::function<void()> task_;
    QTimer latest_;
    bool watching_ = false;
    bool done_ = false;
};

} // namespace vortelia
