/*
 * Keeps a table of cursor handles, each either a Qt standard shape or pictures parsed from a
 * cursor file, and shows the handle chosen as arrow on every top-level window. setArrow resets the
 * animation and applies the arrow to all windows. An application-wide event filter applies it to
 * windows shown later and tracks the window under the pointer, and only while there is one does
 * the single-shot timer step an animated arrow. Built QCursors are cached per device pixel ratio
 * inside the shared pictures, so handles sharing a file share them too.
 */
#include "platform/qt/qt_cursor_system.h"

#include "platform/failure.h"
#include "platform/game_directory.h"
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vortelia {

namespace {

constexpr int kLogicalSize = 32;
// Cursor files are a few kilobytes; a larger file is not read into memory at all.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// One jiffy: a step of 0 would spin the timer.
constexpr int kMinStepMs = 16;
// The cursor this system last gave a window, so a cursor the window set itself is told apart.
constexpr char kGivenCursor[] = "vortelia_arrow";

int side(const QImage& image) {
    return std::max(image.width(), image.height());
}

} // namespace

QCursor cursorForFrame(const CursorFrame& frame, qreal devicePixelRatio, HotspotUnits units) {
    if (frame.sizes.empty())
        return QCursor();
    const double target = kLogicalSize * devicePixelRatio;
    const CursorImage* best = &frame.sizes.front();
    // Picks the image whose side is nearest the target, the larger on a tie: at ratio 1.5 the
    // target is 48, and between 32 and 64 (both 16 away) 64 wins.
    for (const CursorImage& candidate : frame.sizes) {
        const double d = std::abs(side(candidate.image) - target);
        const double bestD = std::abs(side(best->image) - target);
        if (d < bestD || (d == bestD && side(candidate.image) > side(best->image)))
            best = &candidate;
    }
    // Drawn at 32 logical pixels whatever its size, as Windows scales to its cursor size; a larger
    // image is scaled down here, since not every platform honours a pixmap's pixel ratio.
    QImage image = best->image;
    QPoint hotspot = best->hotspot;
    const int wanted = std::max(1, static_cast<int>(std::lround(target)));
    // Only shrinks; an image smaller than wanted is kept and later gets a ratio below 1 instead.
    if (side(image) > wanted) {
        const double f = static_cast<double>(wanted) / side(image);
        image = image.scaled(std::max(1, static_cast<int>(std::lround(image.width() * f))),
                             std::max(1, static_cast<int>(std::lround(image.height() * f))),
                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The hotspot scales with the image and is clamped inside it: with a 64 image and wanted
        // 48, f is 0.75 and (10,20) becomes (8,15).
        hotspot = QPoint(std::min(static_cast<int>(std::lround(hotspot.x() * f)), image.width() - 1),
                         std::min(static_cast<int>(std::lround(hotspot.y() * f)), image.height() - 1));
    }
    // This ratio makes the pixmap 32 logical pixels: a 48-pixel image gets 1.5, a 24-pixel one
    // 0.75.
    const qreal ratio = static_cast<qreal>(side(image)) / kLogicalSize;
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    if (units == HotspotUnits::ImagePixels)
        return QCursor(pixmap, hotspot.x(), hotspot.y());
    // Otherwise the hotspot is divided into logical pixels: (8,15) at ratio 1.5 becomes (5,10).
    return QCursor(pixmap, static_cast<int>(std::lround(hotspot.x() / ratio)),
                   static_cast<int>(std::lround(hotspot.y() / ratio)));
}

QtCursorSystem::QtCursorSystem(QObject* parent) : QObject(parent) {
    // Set before any cursor is built, since the units are baked into every cached QCursor.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        units_ = HotspotUnits::ImagePixels;
    // The first handle made, so Qt's arrow is handle 1.
    arrow_ = add(Shape{Qt::ArrowCursor, nullptr});
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QtCursorSystem::advanceArrow);
    // Filtering the whole application lets windows created later receive the arrow on Show or
    // Polish.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QtCursorSystem::~QtCursorSystem() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

CursorHandle QtCursorSystem::add(Shape shape) {
    // Handles count up from 1, so 0 stays free to mean failure.
    const CursorHandle handle = next_++;
    shapes_.emplace(handle, std::move(shape));
    return handle;
}

CursorHandle QtCursorSystem::loadFromFile(const QString& hostPath) {
    std::unique_ptr<QFile> file;
    try {
        // A regular file only: a pipe in its place would block the game for ever.
        file = openForReading(hostPath);
    } catch (const Failure&) {
        return 0;
    }
    // A file of more than 16 MiB gives 0; read() is capped at the same limit.
    if (file->size() > kMaxFileSize)
        return 0;
    QByteArray bytes = file->read(kMaxFileSize);
    // Reuses the previous parse only while some handle still holds it and the bytes match exactly;
    // the new handle then shares the pictures and their built cursors.
    if (std::shared_ptr<Pictures> same = lastPictures_.lock(); same && bytes == lastBytes_)
        return add(Shape{std::nullopt, std::move(same)});
    std::optional<CursorFile> parsed = parseCursorFile(bytes);
    if (!parsed)
        return 0;
    auto pictures = std::make_shared<Pictures>(Pictures{std::move(*parsed), {}});
    // The cache changes only on a successful parse; unparsable bytes leave it as it was.
    lastBytes_ = std::move(bytes);
    lastPictures_ = pictures;
    return add(Shape{std::nullopt, std::move(pictures)});
}

CursorHandle QtCursorSystem::current() {
    return arrow_;
}

CursorHandle QtCursorSystem::copy(CursorHandle cursor) {
    const auto it = shapes_.find(cursor);
    if (it == shapes_.end())
        return 0;
    // The pictures never change, so the copy may share them.
    return add(Shape{it->second.standard, it->second.pictures});
}

void QtCursorSystem::release(CursorHandle cursor) {
    const auto it = shapes_.find(cursor);
    if (it == shapes_.end())
        return;
    // The arrow in use is only marked, so windows keep a valid shape; setArrow erases it once
    // another handle replaces it.
    if (cursor == arrow_)
        it->second.released = true;
    else
        shapes_.erase(it);
}

void QtCursorSystem::setArrow(CursorHandle cursor) {
    if (shapes_.find(cursor) == shapes_.end())
        return;
    // Erases the outgoing arrow if it was released meanwhile; setting the same handle again keeps
    // it.
    if (const auto previous = shapes_.find(arrow_);
        previous != shapes_.end() && previous->second.released && arrow_ != cursor)
        shapes_.erase(previous);
    arrow_ = cursor;
    step_ = 0;
    // From now on Show and Polish apply the arrow to windows too.
    applied_ = true;
    timer_.stop();
    // With the display gone there are no windows left to show it.
    if (displayLost())
        return;
    applyToAll();
    scheduleStep();
}

void QtCursorSystem::advanceArrow() {
    const Shape& shape = shapes_.at(arrow_);
    // A still arrow, or one with a single step, leaves step_ and the timer alone.
    if (!shape.pictures || shape.pictures->file.steps.size() < 2)
        return;
    // Wraps around: with 4 steps, step 3 goes to 0.
    step_ = (step_ + 1) % static_cast<int>(shape.pictures->file.steps.size());
    applyToAll();
    scheduleStep();
}

void QtCursorSystem::scheduleStep() {
    const Shape& shape = shapes_.at(arrow_);
    // Stays idle unless the pointer is over a window; a step of 0 ms is raised to 16.
    if (under_ && shape.pictures && shape.pictures->file.animated())
        timer_.start(std::max(shape.pictures->file.steps[step_].durationMs, kMinStepMs));
}

QCursor QtCursorSystem::cursorFor(QWidget* window) const {
    const Shape& shape = shapes_.at(arrow_);
    if (shape.standard)
        return QCursor(*shape.standard);
    // Each ratio builds cursors for all frames once, on first use.
    std::vector<QCursor>& frames = shape.pictures->built[window->devicePixelRatio()];
    if (frames.empty()) {
        for (const CursorFrame& frame : shape.pictures->file.frames)
            frames.push_back(cursorForFrame(frame, window->devicePixelRatio(), units_));
    }
    return frames[shape.pictures->file.steps[step_].frame];
}

void QtCursorSystem::apply(QWidget* window) const {
    if (window->windowType() == Qt::Desktop)
        return;
    // A window with a cursor set keeps it unless that cursor is still the one this system last
    // gave it.
    if (window->testAttribute(Qt::WA_SetCursor)) {
        // A window that chose a cursor of its own keeps it.
        const QVariant given = window->property(kGivenCursor);
        if (!given.isValid() || given.value<QCursor>() != window->cursor())
            return;
    }
    const QCursor cursor = cursorFor(window);
    if (window->testAttribute(Qt::WA_SetCursor) && window->cursor() == cursor)
        return;
    window->setCursor(cursor);
    // Remembered so the next call recognises this cursor as its own.
    window->setProperty(kGivenCursor, QVariant::fromValue(cursor));
}

void QtCursorSystem::applyToAll() const {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (QWidget* window : QApplication::topLevelWidgets())
        apply(window);
}

bool QtCursorSystem::eventFilter(QObject* watched, QEvent* event) {
    // Events of child widgets pass on untouched.
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Polish:
        if (applied_)
            apply(window);
        break;
    case QEvent::Enter:
        // A window gets Enter and Leave only when the pointer crosses its outer edge.
        under_ = window;
        // A running timer is not restarted, so moving between windows keeps the step's timing.
        if (!timer_.isActive())
            scheduleStep();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        // Only leaving or hiding the tracked window stops the animation, not a late Leave from
        // another one.
        if (under_ == window) {
            under_ = nullptr;
            timer_.stop();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vortelia
