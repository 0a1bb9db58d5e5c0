#include "platform/qt/hot_spot.h"

#include "platform/qt/accessibility.h"

#include <QMouseEvent>

#include <optional>

namespace vortelia {

HotSpot::HotSpot(QWidget* parent, const char* objectName, QRect geometry, const QString& accessibleName)
    : QLabel(parent) {
    installAccessibility();
    setObjectName(QLatin1String(objectName));
    setGeometry(geometry);
    setAttribute(Qt::WA_TranslucentBackground);
    if (!accessibleName.isEmpty())
        setAccessibleName(accessibleName);
}

look::ButtonState HotSpot::state() const {
    if (pressed_ && inside_)
        return look::ButtonState::Down;
    return hovered_ ? look::ButtonState::Hover : look::ButtonState::Rest;
}

void HotSpot::setLook(bool hovered, bool inside) {
    const look::ButtonState before = state();
    hovered_ = hovered;
    inside_ = inside;
    if (state() == before)
        return;
    if (QWidget* window = parentWidget())
        window->update(stateArea().adjusted(-12, -12, 12, 12));
    emit stateChanged();
}

void HotSpot::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
    setLook(hovered_, rect().contains(event->position().toPoint()));
}

void HotSpot::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    setLook(pressed_ ? hovered_ : inside, inside);
    event->ignore();
}

void HotSpot::enterEvent(QEnterEvent* event) {
    setLook(true, inside_);
    QLabel::enterEvent(event);
}

void HotSpot::leaveEvent(QEvent* event) {
    setLook(false, inside_);
    QLabel::leaveEvent(event);
}

void HotSpot::hideEvent(QHideEvent* event) {
    pressed_ = false;
    setLook(false, false);
    QLabel::hideEvent(event);
}

namespace {

// A screen reader clicks by moving the pointer and pressing its button; when it cannot tell that
// the pointer moved, it clicks again a moment later, a pixel aside (on the item's centre, where
// the first went just left of it), and presses the hot spot's action as well, after the first
// click has already changed the screen. So soon after a click, those are that same click.
constexpr quint64 sameClickMs = 1200;

// The last pointer click on any hot spot of the game, by the window system's clock and on the
// screen: the screen reader's second click may land on whatever the first one brought up.
struct PointerClick {
    quint64 at = 0;
    QPoint where;
};
std::optional<PointerClick>& lastClickAnywhere() {
    static std::optional<PointerClick> last;
    return last;
}

} // namespace

void HotSpot::activate() {
    if (lastPointerClick_.isValid() && static_cast<quint64>(lastPointerClick_.elapsed()) < sameClickMs)
        return;
    if (isVisible() && isEnabled())
        emit clicked();
}

void HotSpot::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    setLook(rect().contains(event->position().toPoint()), false);
    if (!click)
        return;
    // Only while a screen reader is on, and only a click a few pixels aside from the last: the
    // screen reader clicks the same item at the very same point every time, and a quick click
    // elsewhere, or any click of a sighted player, is a click.
    std::optional<PointerClick>& last = lastClickAnywhere();
    const PointerClick now{event->timestamp(), event->globalPosition().toPoint()};
    const int aside = last ? (now.where - last->where).manhattanLength() : 0;
    if (screenReaderOn() && last && now.at >= last->at && now.at - last->at < sameClickMs && aside >= 1 &&
        aside <= 4)
        return;
    last = now;
    lastPointerClick_.start();
    emit clicked();
}

void paintButtonStates(QPainter& painter, std::initializer_list<const HotSpot*> spots, qreal radius) {
    for (const HotSpot* spot : spots) {
        if (spot->isVisible())
            look::paintButtonState(painter, spot->stateArea(), spot->state(), radius);
    }
}

} // namespace vortelia
