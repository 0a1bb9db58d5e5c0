#pragma once
// A transparent label that reports a left click: pressed and released inside it. The hot spots
// over drawn buttons use it, with the button's word as their accessible name. It tells its
// window when the pointer enters, leaves or holds it down, so that the window can draw the
// button's state under it. A screen reader sees a button whose Press action is a click. While a
// screen reader is on, a pointer click on any hot spot less than 1.2 s after the last one and a
// few pixels aside from it is that screen reader's own click sent again, and is no new click.

#include "platform/qt/look.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>

#include <initializer_list>

class QPainter;

namespace vortelia {

class HotSpot : public QLabel {
    Q_OBJECT
public:
    HotSpot(QWidget* parent, const char* objectName, QRect geometry, const QString& accessibleName = {});

    // Rest, Hover while the pointer is over it, Down while the left button pressed in it is held
    // and the pointer is still inside.
    look::ButtonState state() const;
    // The window's area to draw the state in: the drawn button, which is the hot spot's rectangle
    // unless the picture draws the button smaller than the place the hot spot takes.
    QRect stateArea() const { return drawn_.isNull() ? geometry() : drawn_; }
    void setDrawnButton(QRect drawn) { drawn_ = drawn; }
    // What a screen reader's Press does: a click, while the hot spot is shown and enabled, unless
    // the pointer clicked it less than 1.2 s ago (the screen reader's own click, sent twice).
    void activate();

signals:
    void clicked();
    void stateChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The second press of a double click is no new click.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    void setLook(bool hovered, bool inside);

    bool pressed_ = false;
    bool hovered_ = false;
    bool inside_ = false; // the pointer is inside while the button is held
    QElapsedTimer lastPointerClick_;
    QRect drawn_;
};

// Draws each shown hot spot's button state on the window under it; `radius` rounds the corners
// as the drawn button's are.
void paintButtonStates(QPainter& painter, std::initializer_list<const HotSpot*> spots, qreal radius = 6);

} // namespace vortelia
