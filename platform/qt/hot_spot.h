#pragma once
// A transparent label that reports a left click: pressed and released inside it. The hot spots
// over drawn buttons use it, with the button's word as their accessible name. It tells its
// window when the pointer enters, leaves or holds it down, so that the window can draw the
// button's state under it. A screen reader sees a button whose Press action is a click.
//
// While a screen reader is on, one gesture of the player's takes one choice. A screen reader's
// click may arrive as a pointer click, a second click beside it and the button's Press, in any
// order, and the later ones land on whatever the first brought up. So once a hot spot has been
// activated, no hot spot answers the pointer or a Press until what came has been presented: the
// screen reader has asked for what the game announced or for the window that came (it does so
// only after its own click is through), or the player has pressed a key in the game.

#include "platform/qt/look.h"

#include <QLabel>
#include <QMouseEvent>

#include <initializer_list>

class QPainter;

namespace vortelia {

class HotSpot : public QLabel {
    Q_OBJECT
public:
    HotSpot(QWidget* parent, const char* objectName, QRect geometry, const QString& accessibleName = {});

    // Rest, Hover while the pointer is over it or it has the keyboard's focus, Down while the left
    // button pressed in it is held and the pointer is still inside.
    look::ButtonState state() const;
    // The window's area to draw the state in: the drawn button, which is the hot spot's rectangle
    // unless the picture draws the button smaller than the place the hot spot takes.
    QRect stateArea() const { return drawn_.isNull() ? geometry() : drawn_; }
    void setDrawnButton(QRect drawn) { drawn_ = drawn; }
    // What a screen reader's Press does: a click, while the hot spot is shown and enabled and
    // what the last activation brought has been presented.
    void activate();
    // Enter or Space on the hot spot in focus: a new gesture, always a click while it is shown.
    void activateFromKeyboard();

    // What the last activation brought has been presented to the player (see above), or the player
    // has begun a new gesture: hot spots answer again.
    static void presented();
    // Whether a hot spot would answer the pointer or a Press now.
    static bool answering();
    // The window of the hot spot last activated while a screen reader is on, or null.
    static const QWidget* activatedIn();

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
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The second press of a double click is no new click.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    void setLook(bool hovered, bool inside);
    // Has the window draw the button's state anew.
    void showState();
    // A click, unless it is part of a gesture that has already taken one.
    void take();

    bool pressed_ = false;
    bool hovered_ = false;
    bool inside_ = false; // the pointer is inside while the button is held
    QRect drawn_;
};

// Draws each shown hot spot's button state on the window under it; `radius` rounds the corners
// as the drawn button's are.
void paintButtonStates(QPainter& painter, std::initializer_list<const HotSpot*> spots, qreal radius = 6);

} // namespace vortelia
