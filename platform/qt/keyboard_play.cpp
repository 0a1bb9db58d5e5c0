#include "platform/qt/keyboard_play.h"

#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vortelia {
namespace {

bool isTextBox(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget);
}

bool usable(const QWidget* widget) {
    return widget && widget->isVisible() && widget->isEnabled();
}

// When each key was last let go, by the window system's clock.
QHash<int, quint64>& releases() {
    static QHash<int, quint64> at;
    return at;
}

// Sees every key let go in the program, to tell a held key's repeats.
class KeyReleases : public QObject {
public:
    explicit KeyReleases(QObject* application) : QObject(application) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            releases().insert(key->key(), key->timestamp());
        }
        return false;
    }
};

} // namespace

bool KeyboardPlay::repeated(const QKeyEvent& press) {
    if (press.isAutoRepeat())
        return true;
    const auto released = releases().constFind(press.key());
    return released != releases().constEnd() && *released == press.timestamp() && press.timestamp() != 0;
}

KeyboardPlay::KeyboardPlay(QWidget* window, std::vector<QWidget*> controls)
    : QObject(window), window_(window) {
    static const bool watching = [] {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(new KeyReleases(application));
        return true;
    }();
    (void)watching;
    window_->installEventFilter(this);
    for (QWidget* control : controls)
        insert(static_cast<int>(controls_.size()), control);
}

void KeyboardPlay::insert(int position, QWidget* control) {
    position = std::clamp(position, 0, static_cast<int>(controls_.size()));
    controls_.insert(controls_.begin() + position, control);
    control->installEventFilter(this);
    applyFocusPolicies();
}

void KeyboardPlay::applyFocusPolicies() {
    // Hot spots take the focus only from the keyboard, and only while a screen reader listens: a
    // click leaves the focus where it is, and without a screen reader they never take it.
    const bool on = screenReaderOn();
    for (const QPointer<QWidget>& control : controls_) {
        if (control && qobject_cast<HotSpot*>(control.data()))
            control->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    }
}

QWidget* KeyboardPlay::first() const {
    for (const QPointer<QWidget>& control : controls_) {
        if (usable(control))
            return control;
    }
    return nullptr;
}

void KeyboardPlay::focus(QWidget* control) {
    applyFocusPolicies();
    if (!screenReaderOn())
        return;
    QWidget* target = usable(control) ? control : first();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void KeyboardPlay::move(QWidget* from, int step) {
    std::vector<QWidget*> shown;
    for (const QPointer<QWidget>& control : controls_) {
        if (usable(control))
            shown.push_back(control);
    }
    if (shown.empty())
        return;
    const auto at = std::find(shown.begin(), shown.end(), from);
    const auto count = static_cast<int>(shown.size());
    int index = 0;
    if (at != shown.end())
        index = (static_cast<int>(at - shown.begin()) + step + count) % count;
    else if (step < 0)
        index = count - 1;
    shown[static_cast<size_t>(index)]->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool KeyboardPlay::handleKey(QWidget* at, QKeyEvent& key) {
    const int code = key.key();
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        move(at, code == Qt::Key_Backtab || key.modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1);
        return true;
    }
    // A text box keeps its own arrows, Enter and Space.
    if (isTextBox(at))
        return false;
    if (!keypad &&
        (code == Qt::Key_Down || code == Qt::Key_Right || code == Qt::Key_Up || code == Qt::Key_Left)) {
        move(at, code == Qt::Key_Down || code == Qt::Key_Right ? 1 : -1);
        return true;
    }
    auto* spot = qobject_cast<HotSpot*>(at);
    if (spot && (code == Qt::Key_Return || code == Qt::Key_Enter || code == Qt::Key_Space)) {
        // A held key repeats; one press is one choice.
        if (!repeated(key))
            spot->activateFromKeyboard();
        return true;
    }
    return false;
}

bool KeyboardPlay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched == window_) {
        applyFocusPolicies();
        // A screen comes with the focus where the player begins: the control that has it already,
        // or the first.
        QTimer::singleShot(0, this, [this] {
            QWidget* focused = window_->focusWidget();
            const bool ours = std::find(controls_.begin(), controls_.end(), focused) != controls_.end();
            focus(ours ? focused : nullptr);
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress || !screenReaderOn())
        return false;
    applyFocusPolicies();
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window's own filter sees a key its focused control let through; that control answers.
    if (watched == window_ && window_->focusWidget() && window_->focusWidget() != window_)
        return false;
    return handleKey(widget, *static_cast<QKeyEvent*>(event));
}

} // namespace vortelia
