#include "platform/qt/after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace vortelia {

AfterFirstPaint::AfterFirstPaint(std::function<void()> task, int latestMs) : task_(std::move(task)) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
        watching_ = true;
    }
    latest_.setSingleShot(true);
    connect(&latest_, &QTimer::timeout, this, &AfterFirstPaint::runNow);
    latest_.start(latestMs);
}

AfterFirstPaint::~AfterFirstPaint() {
    stopWatching();
}

void AfterFirstPaint::stopWatching() {
    if (!watching_)
        return;
    watching_ = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void AfterFirstPaint::runNow() {
    if (done_)
        return;
    done_ = true;
    latest_.stop();
    stopWatching();
    // The painted frame may still wait in the window system's output buffer, which the event loop
    // flushes only before it sleeps: send it now, before the task holds the thread.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::sync();
    task_();
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    // The first paint of a window: run once the event loop is back, after the frame is flushed.
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        stopWatching();
        latest_.start(0);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vortelia
