#pragma once
// With a screen reader on, a window is played from the keyboard as accessible software is: its
// buttons and text boxes take the focus in reading order, Tab and Shift+Tab move it (the arrow
// keys too, between buttons), and Enter or Space presses the button in focus. Without a screen
// reader nothing of this exists: the buttons take no focus and every key but the window's own
// hotkeys is ignored, as the game is designed.

#include <QObject>
#include <QPointer>

#include <vector>

class QKeyEvent;
class QWidget;

namespace vortelia {

class KeyboardPlay : public QObject {
    Q_OBJECT
public:
    // `controls`: the window's hot spots and text boxes in reading order.
    KeyboardPlay(QWidget* window, std::vector<QWidget*> controls);

    // A control made after the window, at its place in reading order.
    void insert(int position, QWidget* control);
    // With a screen reader on, gives the focus to `control` if it is shown, else to the first shown
    // control; without one, does nothing.
    void focus(QWidget* control = nullptr);
    // The first shown and enabled control in reading order, or null.
    QWidget* first() const;

    // Whether a key press is a held key repeating: flagged so by Qt, or, where Qt's look ahead missed
    // it on a busy machine, a press that came with the very time of the key's release before it (the
    // window system repeats a key as a release and a press at one moment).
    static bool repeated(const QKeyEvent& press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFocusPolicies();
    bool handleKey(QWidget* at, QKeyEvent& key);
    void move(QWidget* from, int step);

    QWidget* window_;
    std::vector<QPointer<QWidget>> controls_;
};

} // namespace vortelia
