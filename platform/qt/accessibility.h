#pragma once
// What a screen reader is told about the game's own widgets: a hot spot is a button with a Press
// action, a text pane gives its shown text line by line with the place of every character, a
// picture is a graphic, each of the game's windows is a frame, and an Announcer speaks a new
// passage or reply without taking the keyboard focus. The widgets install this themselves.

#include <QLabel>
#include <QTextEdit>
#include <QWidget>

namespace vortelia {

// Registers the game's accessibility factory, once per program.
void installAccessibility();

// Whether a screen reader is listening now.
bool screenReaderOn();

// Makes screenReaderOn() true while it lives: the test platform has no accessibility bridge, and a
// screen reader's own ways (its clicks sent twice, its need to hear the end) are tested with it.
class ScreenReaderStandIn {
public:
    ScreenReaderStandIn();
    ~ScreenReaderStandIn();
    ScreenReaderStandIn(const ScreenReaderStandIn&) = delete;
    ScreenReaderStandIn& operator=(const ScreenReaderStandIn&) = delete;
};

// While a screen reader is on, makes a text box leave the numeric keypad's review keys alone (NumLock
// off: a screen reader reviews the screen with them, and they would otherwise type "-" or "/" into
// the box, or move the caret, in the middle of an answer). The keypad's digits always type, and
// without a screen reader the keypad types as anywhere else.
void leaveKeypadToScreenReader(QWidget& textBox);

// A caption for a control whose accessible name says the same words: kept out of a screen reader's
// review, which then shows the control alone, to find and click.
class SilentCaption : public QLabel {
    Q_OBJECT
public:
    SilentCaption(const QString& text, QWidget* parent);
};

// A read-only text box that a screen reader reads line by line as it is drawn, and whose lines
// scrolled out of sight are out of its review: reported where they lie, they would mingle with
// the window's controls above and below the box.
class ReadingBox : public QTextEdit {
    Q_OBJECT
public:
    explicit ReadingBox(QWidget* parent);
};

// A notification of no size. Each announce() shows it again with the new text: a screen reader
// speaks a notification as it appears, and this one never takes the focus or covers anything. Made
// while its window is not yet the active one, an announcement waits until it is: the screen
// reader first says which window has come, and would cut the announcement short with it.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* window);

    void announce(const QString& text);
    // What was announced last.
    QString text() const { return accessibleName(); }
    // Whether a screen reader has asked for the last announcement since it was made: it speaks what
    // it asks for whole, unless the player cuts it short.
    bool taken() const { return taken_; }
    void markTaken() { taken_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPending();

    bool pending_ = false;
    bool taken_ = false;
};

} // namespace vortelia
