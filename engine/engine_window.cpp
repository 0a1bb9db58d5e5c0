#include "engine/engine_window.h"

#include "engine/places.h"
#include "engine/spoken_captions.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/keyboard_play.h"
#include "platform/qt/look.h"
#include "platform/qt/picture.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/text_pane.h"
#include "session/closing.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace vortelia {
namespace {

QLabel* makeLabel(QWidget* parent, const char* name, QRect geometry) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

bool isConsoleKey(const QKeyEvent& event) {
    // The keypad's separator key: VK_SEPARATOR on Windows; keysym KP_Separator on X11, which Qt
    // reports as a keypad comma. Russian and German layouts also put KP_Separator on the keypad's
    // decimal key (keycode 91), which is VK_DECIMAL on Windows, not the console key.
#ifdef Q_OS_WIN
    constexpr quint32 windowsSeparator = 108;
    return event.nativeVirtualKey() == windowsSeparator;
#else
    constexpr quint32 x11Separator = 0xffac;
    constexpr quint32 x11DecimalKey = 91;
    if (event.nativeScanCode() == x11DecimalKey)
        return false;
    return event.nativeVirtualKey() == x11Separator ||
           (event.key() == Qt::Key_Comma && event.modifiers().testFlag(Qt::KeypadModifier));
#endif
}

Engine::Engine(Quest& quest, const Services& services) : quest_(quest), services_(services) {
    look::setupWindow(*this, gameTitle(), QSize(800, 598));
    // The left panel's illustration, inside the panel's frame of the background, below every other
    // child (the flag holders lie on it). A graphic named by what it shows, so that flat review
    // finds it on the left; like every picture, it takes no pointer and no focus.
    place_ = new Picture(this, "placePicture", vortelia::placePicture(Place::Hall), QRect(8, 8, 432, 582),
                         placeDescription(Place::Hall));
    place_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setMouseTracking(true);
    // Clicks on the labels or the picture leave the focus where it is: once the answer box has
    // it, it keeps it, and the window's hotkeys stay off.
    setFocusPolicy(Qt::TabFocus);
    // Which screen has come, as the other screens say; the scene itself is announced.
    setAccessibleDescription(QStringLiteral("Квест"));

    storyPanel_ = new TextPane(this);
    storyPanel_->setObjectName(QStringLiteral("Label1"));
    storyPanel_->setGeometry(456, 8, 329, 465);
    storyPanel_->setAttribute(Qt::WA_TranslucentBackground);
    look::setColours(*storyPanel_, {{QPalette::WindowText, look::highlight}});
    // A screen reader reads the passage itself, line by line: no accessible name over it.
    storyPanel_->setAccessibleDescription(QStringLiteral("Текст истории"));

    static const char* slotNames[] = {"Label2", "Label3", "Label4"};
    for (int i = 0; i < 3; ++i) {
        slots_[i] = new HotSpot(this, slotNames[i], QRect(472, 504 + 32 * i, 297, 17));
        slots_[i]->setAlignment(Qt::AlignCenter);
        connect(slots_[i], &HotSpot::stateChanged, this, [this] { update(); });
        connect(slots_[i], &HotSpot::clicked, this, [this, i] { choose(i); });
    }
    static const char* holderNames[] = {"Label11", "Label12", "Label13"};
    static const QRect holderPlaces[] = {{328, 232, 33, 25}, {328, 264, 33, 25}, {376, 264, 33, 25}};
    for (int i = 0; i < 3; ++i) {
        flagHolders_[i] = makeLabel(this, holderNames[i], holderPlaces[i]);
        flagHolders_[i]->hide();
    }

    storyPanel_->setMouseTracking(true);
    storyPanel_->installEventFilter(this);
    for (QLabel* slot : slots_) {
        slot->setMouseTracking(true);
        slot->installEventFilter(this);
    }

    connect(&quest_, &Quest::storyLoadStarted, this, [this](const QString& path) {
        const Place place = placeOf(path);
        place_->setResource(vortelia::placePicture(place));
        place_->setAccessibleName(placeDescription(place));
    });
    connect(&quest_, &Quest::storyCleared, storyPanel_, [this] { storyPanel_->setPaneText({}); });
    connect(&quest_, &Quest::storyLineAdded, storyPanel_, [this](const QString& line) {
        // Apart: a line of many megabytes is not copied once more to end it.
        storyPanel_->appendPaneText(line);
        storyPanel_->appendPaneText(u"\r\n");
    });
    connect(&quest_, &Quest::slotsChanged, this, &Engine::showSlots);
    connect(&quest_, &Quest::coloursChanged, this, &Engine::showColours);
    connect(&quest_, &Quest::flagsChanged, this, &Engine::showFlags);
    connect(&quest_, &Quest::answerBoxChanged, this, &Engine::showAnswerBox);
    announcer_ = new Announcer(this);
    keys_ = new KeyboardPlay(this, {slots_[0], slots_[1], slots_[2]});
    // Nothing changes on screen; a screen reader's player would hear nothing and could not tell a
    // missed click from a wrong word.
    connect(&quest_, &Quest::clickUnanswered, this, [this] {
        clickedCaption_.clear();
        const bool word = quest_.scene().answerShown && !quest_.scene().answerText.isEmpty();
        announcer_->announce(word ? QStringLiteral("Пароль не подошёл.")
                                  : QStringLiteral("Ничего не произошло."));
        // Seen too: the box's frame glows in the colour of a refusal for a moment.
        if (word) {
            refused_ = true;
            update();
            constexpr int refusalMs = 900;
            QTimer::singleShot(refusalMs, this, [this] {
                refused_ = false;
                update();
            });
        }
    });
    connect(&quest_, &Quest::settled, this, [this] {
        // The focus first, where the player goes on: a screen reader says the control in focus, and
        // the passage after it is not cut short by it.
        const bool waitsForWord = quest_.scene().answerShown && quest_.scene().answerText.isEmpty();
        const auto shownSlot =
            std::find_if(slots_.begin(), slots_.end(), [](const HotSpot* slot) { return !slot->isHidden(); });
        QWidget* firstChoice = shownSlot != slots_.end() ? *shownSlot : nullptr;
        keys_->focus(waitsForWord ? answerBox_ : firstChoice);
        announcer_->announce(sceneSpeech());
        announcedStory_ = quest_.scene().story;
        clickedCaption_.clear();
    });
    showSlots();
}

void Engine::showAnswerBox() {
    const bool shown = quest_.scene().answerShown;
    // Made when first shown: a screen reader that met them hidden would not learn that they show.
    if (shown && !answerBox_) {
        answerBox_ = new QLineEdit(this);
        answerBox_->setObjectName(QStringLiteral("Text1"));
        answerBox_->setGeometry(520, 504, 201, 19);
        answerBox_->setAlignment(Qt::AlignCenter);
        answerBox_->setFrame(false);
        answerBox_->setAccessibleName(QStringLiteral("Пароль"));
        look::setColours(*answerBox_,
                         {{QPalette::Base, look::answerBack}, {QPalette::Text, look::answerText}});
        answerBox_->setMouseTracking(true);
        answerBox_->installEventFilter(this);
        connect(answerBox_, &QLineEdit::textChanged, &quest_, &Quest::setAnswerText);
        keys_->insert(0, answerBox_);
        leaveKeypadToScreenReader(*answerBox_);
        // Enter does nothing here, which a player who cannot see the screen cannot tell.
        connect(answerBox_, &QLineEdit::returnPressed, this, [this] {
            announcer_->announce(QStringLiteral("Слово вводит кнопка «Enter parol»: Tab, затем Enter."));
        });
        // Tells the player what the box asks for; it comes and goes with the box.
        // It lies on slot 1's row, whose clicks and hovers go through it to the slot or to the bare
        // window beneath.
        answerCaption_ = new SilentCaption(QStringLiteral("Пароль:"), this);
        answerCaption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        answerCaption_->setObjectName(QStringLiteral("answerCaption"));
        answerCaption_->setGeometry(470, 504, 46, 19);
        answerCaption_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        answerCaption_->setAttribute(Qt::WA_TranslucentBackground);
        answerCaption_->setBuddy(answerBox_);
        look::setColours(*answerCaption_, {{QPalette::WindowText, look::highlight}});
    }
    if (answerBox_) {
        answerBox_->setVisible(shown);
        answerCaption_->setVisible(shown);
    }
    update();
}

void Engine::choose(int slot) {
    // The passage on screen, taken by the screen reader, has been heard as far as the player cared
    // to: a later visit says its first sentence. One the screen reader never took is read whole.
    if (announcer_->taken())
        heardStories_.insert(announcedStory_);
    clickedCaption_ = quest_.scene().choices[slot].caption;
    runHandler(services_.program, services_.report, [&] { quest_.click(slot); });
}

QString Engine::sceneSpeech(bool whole) const {
    // The passage as it reads, then the choices by their spoken names; a list without marks that
    // a screen reader would spell out. A passage heard before says its first sentence, to tell
    // where the player is (a closed door again, the address list again), and the page it is at;
    // another page of the passage just read says only which page it is. After a click, the choice
    // taken comes first: a click on a stale review of the screen may take another than meant.
    const Scene& scene = quest_.scene();
    QStringList parts;
    const int pageNumber = pageOf(clickedCaption_);
    const QString page = pageNumber > 0 ? QStringLiteral("Страница %1.").arg(pageNumber) : QString();
    if (!whole && scene.story == announcedStory_ && !page.isEmpty()) {
        parts << page;
    } else {
        if (!clickedCaption_.isEmpty())
            parts << QStringLiteral("Выбрано: %1.").arg(spokenCaption(clickedCaption_));
        if (whole || !heardStories_.contains(scene.story))
            parts << QString(scene.story).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed()
                  << page;
        else
            parts << QStringList{openingSentence(scene.story), page}.join(QLatin1Char(' ')).trimmed();
    }
    // Each by the digit that takes it.
    QStringList choices;
    for (int i = 0; i < 3; ++i) {
        if (scene.choices[i].shown)
            choices << QStringLiteral("%1: %2").arg(i + 1).arg(spokenCaption(scene.choices[i].caption));
    }
    if (!choices.isEmpty())
        parts << QStringLiteral("Варианты. ") + choices.join(QStringLiteral(". ")) + QLatin1Char('.');
    // The field is offered while it waits for a word; after the word has opened the way, the
    // ending would sound as if it asked for more.
    if (scene.answerShown && scene.answerText.isEmpty())
        parts << QStringLiteral("Поле «Пароль».");
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

void Engine::showSlots() {
    const Scene& scene = quest_.scene();
    for (int i = 0; i < 3; ++i) {
        slots_[i]->setText(scene.choices[i].caption);
        slots_[i]->setAccessibleName(spokenCaption(scene.choices[i].caption));
        slots_[i]->setVisible(scene.choices[i].shown);
    }
    update();
}

void Engine::showColours() {
    update(); // the glow under a lit slot
    const Scene& scene = quest_.scene();
    for (int i = 0; i < 3; ++i) {
        if (scene.colours[i] != SlotColour::Default)
            look::setColours(*slots_[i], {{QPalette::WindowText, scene.colours[i] == SlotColour::Highlight
                                                                     ? look::slotHighlight
                                                                     : look::slotNormal}});
    }
}

void Engine::showFlags() {
    for (int i = 0; i < 3; ++i)
        flagHolders_[i]->setText(quest_.scene().flags[i]);
}

void Engine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    backdrop_.paint(painter, QPoint(0, 0), ratio);
    paintChoiceRows(painter);
}

void Engine::paintChoiceRows(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Row markers only beside the slots that are shown: a hidden slot leaves an empty panel. The
    // markers sit between the panel's frame and the hover glow, so neither covers them.
    for (int i = 0; i < 3; ++i) {
        if (!slots_[i]->isVisible())
            continue;
        const QRect row = slots_[i]->geometry();
        // The glow goes with the caption's highlight, which stays when the pointer moves on to the
        // story panel, and with the keyboard's focus; held down, the slot shows it is pressed.
        const bool highlighted = quest_.scene().colours[i] == SlotColour::Highlight || slots_[i]->hasFocus();
        const look::ButtonState state = slots_[i]->state() == look::ButtonState::Down
                                            ? look::ButtonState::Down
                                        : highlighted ? look::ButtonState::Hover
                                                      : look::ButtonState::Rest;
        look::paintButtonState(painter, QRectF(row).adjusted(-4, -6, 4, 6), state, 4);
        const bool lit = state != look::ButtonState::Rest;
        painter.setPen(QPen(lit ? look::glowEdge : look::seeThrough(look::dimLight, 150), lit ? 1.4 : 1.0));
        const qreal y = row.center().y() + 0.5;
        painter.drawPolyline(QPolygonF({{463, y - 3.5}, {467, y}, {463, y + 3.5}}));
        painter.drawPolyline(QPolygonF({{779, y - 3.5}, {775, y}, {779, y + 3.5}}));
        // A separator only between two shown rows, never under the last one.
        if (i > 0 && slots_[i - 1]->isVisible()) {
            painter.setPen(QPen(look::seeThrough(look::dimLight, 31), 1.0));
            const qreal between = row.top() - 7.5;
            painter.drawLine(QPointF(490, between), QPointF(752, between));
        }
    }
    if (answerBox_ && answerBox_->isVisible()) {
        const QRectF box = QRectF(answerBox_->geometry()).adjusted(-2.5, -2.5, 2.5, 2.5);
        const QColor light = refused_ ? look::refusal : look::glow;
        painter.setPen(QPen(look::seeThrough(light, refused_ ? 140 : 60), 4.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
        painter.setPen(QPen(refused_ ? look::refusal : look::glowEdge, 1.0));
        painter.drawRoundedRect(box, 3, 3);
    }
    painter.restore();
}

void Engine::mouseMoveEvent(QMouseEvent*) {
    quest_.pointerOver(Quest::Pointer::Bare);
}

bool Engine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == answerBox_ && event->type() == QEvent::FocusIn)
        tellWhatTheAnswerBoxWants(static_cast<QFocusEvent*>(event)->reason());
    const auto slot = std::find(slots_.begin(), slots_.end(), watched);
    const int index = slot == slots_.end() ? -1 : static_cast<int>(slot - slots_.begin());
    if (event->type() != QEvent::MouseMove)
        return false;
    quest_.pointerOver(index >= 0 ? static_cast<Quest::Pointer>(index) : Quest::Pointer::Neutral);
    // The story panel swallows the move so that it does not reach the window as bare.
    return watched != answerBox_;
}

void Engine::tellWhatTheAnswerBoxWants(Qt::FocusReason reason) {
    // Coming back to the window returns the focus to the box the player is already in; the scene
    // that brings the box up says what it is for.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        reason == Qt::OtherFocusReason)
        return;
    // A screen reader may take the caret's move before the focus and then say only "blank"; what
    // the box is for is said after either. Queued: said with the focus event, it would be cut off by it.
    QTimer::singleShot(0, announcer_, [this] {
        // Once a word is in the box, the player knows what it is for.
        if (answerBox_->hasFocus() && answerBox_->text().isEmpty())
            announcer_->announce(QStringLiteral("Впиши пароль, затем Tab и Enter на кнопке «Enter parol»."));
    });
}

bool Engine::playKey(const QKeyEvent& event) {
    if (!screenReaderOn())
        return false;
    if (event.key() == Qt::Key_F5) {
        announcer_->announce(sceneSpeech(true));
        return true;
    }
    // The digits of the top row and of the keypad, with NumLock on or off.
    static const int digits[3][2] = {
        {Qt::Key_1, Qt::Key_End}, {Qt::Key_2, Qt::Key_Down}, {Qt::Key_3, Qt::Key_PageDown}};
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    for (int slot = 0; slot < 3; ++slot) {
        if (event.key() == digits[slot][0] || (keypad && event.key() == digits[slot][1])) {
            if (KeyboardPlay::repeated(event))
                return true;
            if (slots_[slot]->isVisible())
                slots_[slot]->activateFromKeyboard();
            else // nothing on screen would tell the player
                announcer_->announce(QStringLiteral("Варианта %1 здесь нет.").arg(slot + 1));
            return true;
        }
    }
    return false;
}

void Engine::keyPressEvent(QKeyEvent* event) {
    if (answerBox_ && answerBox_->hasFocus())
        return;
    if (playKey(*event))
        return;
    if (event->key() == Qt::Key_F8)
        runHandler(services_.program, services_.report, [&] { quest_.key(Quest::Key::F8); });
    else if (isConsoleKey(*event))
        runHandler(services_.program, services_.report, [&] { quest_.key(Quest::Key::Console); });
}

// Tab and Shift+Tab would hand the focus from the answer box to the window, whose hotkeys would
// then run: the answer box is the one control that takes the focus, and it keeps it. With a
// screen reader on, the keyboard play moves the focus before this is asked.
bool Engine::focusNextPrevChild(bool) {
    return true;
}

void Engine::hideEvent(QHideEvent* event) {
    // Hidden by the game, not minimised: the pictures are not needed until the window shows again.
    if (!event->spontaneous()) {
        backdrop_.release();
        place_->release();
    }
}

void Engine::closeEvent(QCloseEvent* event) {
    event->accept();
    runClosingSequence(services_, FlagReset::Yes);
}

} // namespace vortelia
