// The quest screen's window on the offscreen platform, driven by real Qt events.

#include "engine/engine_window.h"
#include "engine/places.h"
#include "platform/qt/accessibility.h"
#include "platform/qt/picture.h"
#include "platform/qt/text_pane.h"
#include "support/accessibility_events.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

#include <optional>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

const QColor normal(0, 170, 164);
const QColor highlight(5, 253, 244);

struct EngineWindowTest : ::testing::Test {
    EngineWindowTest() {
        f.game.writeStory(QStringLiteral("text\\gt1.tf"), {QStringLiteral("Ты входишь в миры."), QString()});
        f.game.writeStory(QStringLiteral("text\\gt57.tf"), {QStringLiteral("Конец.")});
        f.game.writeStory(QStringLiteral("text\\gt2.tf"), {QStringLiteral("Ресторан.")});
    }
    void open() {
        quest.open();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QLabel* slot(int i) const { return window.choiceSlot(i); }
    QColor colour(int i) const { return slot(i)->palette().color(QPalette::WindowText); }
    void moveTo(QWidget* w, QPoint p) { QTest::mouseMove(w, p); }
    std::array<QColor, 3> colours() const { return {colour(0), colour(1), colour(2)}; }
    // A screen reader asks for what was announced, and speaks it.
    void hearTheAnnouncement() {
        QAccessible::queryAccessibleInterface(window.findChild<QObject*>(QStringLiteral("announcer")))
            ->text(QAccessible::Name);
    }

    Fakes f;
    RecordingExits exits;
    Quest quest{f.files, f.yield, f.sound, exits};
    Engine window{quest, f.services};
};

// The quest screen's place picture and what a screen reader finds on the left: a graphic over
// the panel, named by what it shows.
struct SeenPlace {
    QString resource;
    QString name;
    QRect rect;
    bool operator==(const SeenPlace&) const = default;
    friend void PrintTo(const SeenPlace& seen, std::ostream* out) {
        const QRect& r = seen.rect;
        *out << seen.resource.toStdString() << " «" << seen.name.toStdString() << "» at " << r.x() << ','
             << r.y() << ' ' << r.width() << 'x' << r.height();
    }
};

} // namespace

TEST_F(EngineWindowTest, OpensWithTheFirstPassageAndChoicesInTheirPlaces) {
    open();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Миры \"Vortelia\""));
    EXPECT_EQ(window.size(), QSize(800, 598));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label1")), window.storyPanel());
    EXPECT_EQ(window.storyPanel()->geometry(), QRect(456, 8, 329, 465));
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Ты входишь в миры.\n\n"));
    const char* names[] = {"Label2", "Label3", "Label4"};
    const char* captions[] = {"Виртуальный ресторан", "Подводный мир", "Остров Сокровищ"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slot(i)->objectName(), QLatin1String(names[i]));
        EXPECT_EQ(slot(i)->geometry(), QRect(472, 504 + 32 * i, 297, 17));
        EXPECT_EQ(slot(i)->text(), QString::fromUtf8(captions[i]));
        EXPECT_TRUE(slot(i)->isVisible());
    }
    for (Flag flag : {Flag::B, Flag::C, Flag::BC})
        EXPECT_FALSE(window.flagHolder(flag)->isVisible());
    EXPECT_EQ(window.answerBox(), nullptr); // made when the story first shows it
    EXPECT_EQ(f.sound.commands, std::vector<QString>{"play sound\\trackgp.mp3"});
}

TEST_F(EngineWindowTest, AScreenReaderSeesAFrameThePassageAsTextAndTheChoicesAsButtons) {
    open();
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("Миры \"Vortelia\""));
    EXPECT_TRUE(frame->state().focused); // the window holds the focus itself: F8 works
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(window.storyPanel());
    ASSERT_TRUE(panel && panel->textInterface());
    EXPECT_EQ(panel->textInterface()->text(0, -1), QStringLiteral("Ты входишь в миры.\n\n"));
    QAccessibleInterface* slot2 = QAccessible::queryAccessibleInterface(slot(1));
    EXPECT_EQ(slot2->role(), QAccessible::Button);
    EXPECT_EQ(slot2->text(QAccessible::Name), QStringLiteral("Подводный мир"));
    // A marked caption reads by its spoken name; the slot still shows and compares the caption.
    f.game.writeStory(QStringLiteral("text\\gt16.tf"), {QStringLiteral("Банк.")});
    f.game.writeStory(QStringLiteral("text\\gt18.tf"), {QStringLiteral("Центр.")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Виртуал банк");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    EXPECT_EQ(slot(2)->text(), QStringLiteral("100|4|8"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(slot(2))->text(QAccessible::Name),
              QStringLiteral("100 черта 4 черта 8"));
    QAccessible::queryAccessibleInterface(slot(2))->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(quest.scene().story, QStringLiteral("Центр.\r\n")) << "Press did not run slot 3's table";
}

// Each scene is announced once it is whole, after the choice that was taken, and nothing else is:
// not its lines one by one, not a click that matched nothing, not the scene the player leaves.
TEST_F(EngineWindowTest, EachNewSceneIsAnnouncedOnceWithItsChoices) {
    AccessibilityEvents events;
    const QObject* announcer = window.findChild<QObject*>(QStringLiteral("announcer"));
    ASSERT_TRUE(announcer);
    open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.shown(announcer).isEmpty(); }, 2000));
    EXPECT_EQ(
        events.shown(announcer),
        QStringList{
            "Ты входишь в миры.\nВарианты. 1: Виртуальный ресторан. 2: Подводный мир. 3: Остров Сокровищ."});
    events.clear();
    const_cast<Scene&>(quest.scene()).choices[1].caption = QStringLiteral("Нет такого");
    QTest::mouseClick(slot(1), Qt::LeftButton);
    EXPECT_EQ(events.shown(announcer), QStringList{"Ничего не произошло."});
    events.clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_F8);
    EXPECT_EQ(events.shown(announcer), QStringList{"Конец.\nВарианты. 1: Конец."});
    events.clear();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?"), QStringLiteral("Скажи.")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    EXPECT_EQ(
        events.shown(announcer),
        QStringList{
            "Выбрано: Нет.\nПароль?\nСкажи.\nВарианты. 2: Enter parol, ввести пароль.\nПоле «Пароль»."});
    events.clear();
    // A click that nothing answers changes nothing on screen; a screen reader hears why.
    QTest::mouseClick(slot(1), Qt::LeftButton);
    EXPECT_EQ(events.shown(announcer), QStringList{"Ничего не произошло."});
    events.clear();
    window.answerBox()->setText(QStringLiteral("QZ"));
    QTest::mouseClick(slot(1), Qt::LeftButton, {}, QPoint(5, 5), 2 * QTest::mouseDoubleClickInterval);
    EXPECT_EQ(events.shown(announcer), QStringList{"Пароль не подошёл."});
    EXPECT_EQ(quest.scene().story, QStringLiteral("Пароль?\r\nСкажи.\r\n"));
    events.clear();
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::KeypadModifier); // the console key
    EXPECT_EQ(exits.calls, std::vector<QString>{"console"});
    EXPECT_EQ(events.shown(announcer), QStringList());
    window.answerBox()->setFocus(); // and keeps it, as it would after a click
    QCoreApplication::processEvents();
    events.clear();
    // Enter sends no word; a player who cannot see that is told what does.
    QTest::keyClick(window.answerBox(), Qt::Key_Return);
    EXPECT_EQ(events.shown(announcer), QStringList{"Слово вводит кнопка «Enter parol»: Tab, затем Enter."});
    EXPECT_EQ(quest.scene().story, QStringLiteral("Пароль?\r\nСкажи.\r\n"));
    events.clear();
    // The password's ending: the field, filled now, is offered no more.
    f.game.writeStory(QStringLiteral("text\\gt57.tf"), {QStringLiteral("Свобода.")});
    window.answerBox()->setText(QStringLiteral("qz"));
    QTest::mouseClick(slot(1), Qt::LeftButton);
    EXPECT_EQ(events.shown(announcer),
              QStringList{"Выбрано: Enter parol, ввести пароль.\nСвобода.\nВарианты. 2: Конец."});
}

// The centre's address list is one passage on five pages: turning a page says which page has come
// and its choices, not the passage again.
// Through the address list, into a closed address and back: a passage is read whole the first
// time; another page of the passage just read is its page alone; a passage heard before is its
// first sentence, with the page where the click turned to one.
TEST_F(EngineWindowTest, APassageIsReadWholeOnceThenByItsFirstSentenceOrItsPage) {
    f.game.writeStory(QStringLiteral("text\\gt15.tf"), {QStringLiteral("Адреса по кругу. Листай.")});
    f.game.writeStory(QStringLiteral("text\\gt19.tf"),
                      {QStringLiteral("Вход закрыт."), QStringLiteral("Табличка мерцает.")});
    AccessibilityEvents events;
    const QObject* announcer = window.findChild<QObject*>(QStringLiteral("announcer"));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.shown(announcer).isEmpty(); }, 2000));
    hearTheAnnouncement();
    const_cast<Scene&>(quest.scene()).choices[1].caption = QStringLiteral("Войти в главное меню");
    const struct {
        int slot;
        const char* heard;
    } turns[] = {
        {1, "Выбрано: Войти в главное меню.\nАдреса по кругу. Листай.\nВарианты. 1: Виртуал банк. 2: Центр "
            "Voriva "
            "VUR Control. 3: Далее, страница 2."},
        {2, "Страница 2.\nВарианты. 1: Ресторан Vibi. 2: Клуб Elen. 3: Далее, страница 3."},
        {2, "Страница 3.\nВарианты. 1: Музей. 2: Парк юрского периода. 3: Далее, страница 4."},
        {2, "Страница 4.\nВарианты. 1: Клиника EnemaLife. 2: Офис Melisa. 3: Далее, страница 5."},
        {0,
         "Выбрано: Клиника EnemaLife.\nВход закрыт.\nТабличка мерцает.\nВарианты. 2: Офис Melisa. 3: Далее, "
         "страница 5."},
        {1, "Выбрано: Офис Melisa.\nВход закрыт.\nВарианты. 1: Клиника EnemaLife. 3: Далее, страница 5."},
        {2, "Выбрано: Далее, страница 5.\nАдреса по кругу. Страница 5.\nВарианты. 1: Планетарий. 2: Назад, к "
            "странице 1."},
        {1, "Страница 1.\nВарианты. 1: Виртуал банк. 2: Центр Voriva VUR Control. 3: Далее, страница 2."},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.heard);
        events.clear();
        QTest::mouseClick(slot(turn.slot), Qt::LeftButton, {}, QPoint(5, 5),
                          2 * QTest::mouseDoubleClickInterval);
        EXPECT_EQ(events.shown(announcer), QStringList{QString::fromUtf8(turn.heard)});
        hearTheAnnouncement();
    }
}

// With a screen reader on, the quest is played from the keyboard: a digit takes its choice at once
// (the top row, or the keypad with NumLock on or off), a held key takes one, the focus goes to the
// new scene's first choice or to the answer box when it asks for a word, F5 reads the scene whole
// again, and F8 works with a choice in focus.
TEST_F(EngineWindowTest, WithAScreenReaderADigitTakesItsChoiceAndF5ReadsTheSceneAgain) {
    f.game.writeStory(QStringLiteral("text\\gt3.tf"), {QStringLiteral("Холл. Три арки.")});
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const ScreenReaderStandIn reader;
    AccessibilityEvents events;
    const QObject* announcer = window.findChild<QObject*>(QStringLiteral("announcer"));
    open();
    QCoreApplication::processEvents();
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focused(), key, modifiers);
    };
    EXPECT_EQ(focused(), slot(0));
    press(Qt::Key_1);
    EXPECT_EQ(quest.scene().story, QStringLiteral("Ресторан.\r\n"));
    hearTheAnnouncement();
    EXPECT_EQ(focused(), slot(1)) << "the first choice shown";
    QKeyEvent held(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"), true);
    QApplication::sendEvent(focused(), &held);
    EXPECT_EQ(quest.scene().story, QStringLiteral("Ресторан.\r\n")) << "a held key repeats";
    // A held key repeats as a release and a press at one moment, which Qt may not flag on a busy
    // machine.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    release.setTimestamp(424242);
    QApplication::sendEvent(focused(), &release);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    again.setTimestamp(424242);
    QApplication::sendEvent(focused(), &again);
    EXPECT_EQ(quest.scene().story, QStringLiteral("Ресторан.\r\n")) << "a repeat at the release's moment";
    events.clear();
    press(Qt::Key_F5);
    EXPECT_EQ(events.shown(announcer), QStringList{"Ресторан.\nВарианты. 2: Назад."});
    events.clear();
    press(Qt::Key_3);
    EXPECT_EQ(events.shown(announcer), QStringList{"Варианта 3 здесь нет."});
    press(Qt::Key_Down, Qt::KeypadModifier); // the keypad's 2 with NumLock off
    EXPECT_EQ(quest.scene().story, QStringLiteral("Холл. Три арки.\r\n"));
    EXPECT_EQ(focused(), slot(0));
    hearTheAnnouncement();
    events.clear();
    press(Qt::Key_1, Qt::KeypadModifier);
    press(Qt::Key_2);
    // The restaurant was heard before: its first sentence; the hall, left after it was read, too.
    press(Qt::Key_F5);
    EXPECT_EQ(
        events.shown(announcer),
        (QStringList{
            "Выбрано: Виртуальный ресторан.\nРесторан.\nВарианты. 2: Назад.",
            "Выбрано: Назад.\nХолл.\nВарианты. 1: Виртуальный ресторан. 2: Подводный мир. 3: Остров "
            "Сокровищ.",
            "Холл. Три арки.\nВарианты. 1: Виртуальный ресторан. 2: Подводный мир. 3: Остров Сокровищ."}));

    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    events.clear();
    press(Qt::Key_1);
    ASSERT_TRUE(window.answerBox());
    EXPECT_EQ(focused(), window.answerBox()) << "the scene asks for a word";
    QCoreApplication::processEvents();
    EXPECT_EQ(events.shown(announcer).filter(QStringLiteral("Впиши пароль")), QStringList())
        << "the scene says the field itself";
    press(Qt::Key_2);
    EXPECT_EQ(window.answerBox()->text(), QStringLiteral("2")) << "a digit in the box is typed";
    window.answerBox()->setText(QStringLiteral("qz"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), slot(1)) << "Tab leads from the box to «Enter parol»";
    press(Qt::Key_Return);
    EXPECT_EQ(quest.scene().story, QStringLiteral("Конец.\r\n"));
    EXPECT_EQ(focused(), slot(1)) << "the word taken, the scene's choice has the focus, not the box";
    press(Qt::Key_F8);
    EXPECT_EQ(quest.scene().story, QStringLiteral("Конец.\r\n"));
}

// Without a screen reader the quest screen is played with the pointer: the digits, Tab, Enter,
// Space, the arrows and F5 change nothing, and no choice takes the focus.
TEST_F(EngineWindowTest, WithoutAScreenReaderTheKeysOfKeyboardPlayChangeNothing) {
    open();
    QCoreApplication::processEvents();
    const Scene before = quest.scene();
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Space,
                              Qt::Key_Down, Qt::Key_Right, Qt::Key_F5, Qt::Key_End}) {
        for (const Qt::KeyboardModifiers modifiers :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)})
            QTest::keyClick(window.windowHandle(), key, modifiers);
    }
    EXPECT_EQ(quest.scene().story, before.story);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(slot(i)->hasFocus());
        EXPECT_EQ(slot(i)->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_TRUE(exits.calls.empty());
}

TEST_F(EngineWindowTest, HoverHighlightsTheSlotUnderThePointerByItsWholeRectangle) {
    open();
    moveTo(slot(1), QPoint(2, 2)); // the corner, far from the centred text
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, highlight, normal}));
    moveTo(window.storyPanel(), QPoint(100, 100));
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, highlight, normal}));
    moveTo(&window, QPoint(100, 300)); // the picture
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, normal, normal}));
    moveTo(slot(2), QPoint(150, 8));
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, normal, highlight}));
    // Over the place of a hidden slot the window is bare.
    QTest::keyClick(window.windowHandle(), Qt::Key_F8);
    EXPECT_FALSE(slot(1)->isVisible());
    moveTo(&window, slot(1)->geometry().center());
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, normal, normal}));
    // The hidden flag holders count as bare window too.
    moveTo(&window, window.flagHolder(Flag::B)->geometry().center());
    moveTo(slot(0), QPoint(5, 5));
    moveTo(&window, window.flagHolder(Flag::C)->geometry().center());
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, normal, normal}));
}

// What the window paints beside a slot's caption and around the answer box: the glow under a lit
// caption stays with it while the pointer is on the story panel, and goes with it; a word that does
// not open the way lights the box's frame in another colour for a moment.
TEST_F(EngineWindowTest, TheGlowGoesWithTheHighlightAndAWrongWordLightsTheBoxFrame) {
    open();
    // The row's left end, between the marker and the caption, where only the glow changes pixels.
    const auto rowPixels = [&](int i) {
        const QRect row = slot(i)->geometry();
        return window.grab(QRect(row.left() - 4, row.top() - 4, 10, row.height() + 8)).toImage();
    };
    const QImage rest = rowPixels(1);
    moveTo(slot(1), QPoint(2, 2));
    const QImage lit = rowPixels(1);
    EXPECT_NE(lit, rest);
    moveTo(window.storyPanel(), QPoint(100, 100));
    EXPECT_EQ(rowPixels(1), lit) << "the caption stays lit, and so does its glow";
    moveTo(&window, QPoint(100, 300));
    EXPECT_EQ(rowPixels(1), rest);

    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox());
    const QRect box = window.answerBox()->geometry();
    const auto frameColour = [&] {
        return window.grab(QRect(box.center().x(), box.top() - 3, 1, 1)).toImage().pixelColor(0, 0);
    };
    const QColor calm = frameColour();
    window.answerBox()->setText(QStringLiteral("не то"));
    QTest::mouseClick(slot(1), Qt::LeftButton, {}, QPoint(5, 5), 2 * QTest::mouseDoubleClickInterval);
    const QColor refused = frameColour();
    EXPECT_GT(refused.red(), refused.green())
        << "the frame after a wrong word is " << refused.name().toStdString();
    EXPECT_LT(calm.red(), calm.green()) << "the frame at rest is " << calm.name().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frameColour() == calm; }, 3000)) << "the refusal stays";
}

TEST_F(EngineWindowTest, ClickOnASlotRunsItsTable) {
    open();
    QTest::mouseClick(slot(0), Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Ресторан.\n"));
    EXPECT_FALSE(slot(0)->isVisible());
    EXPECT_EQ(slot(1)->text(), QStringLiteral("Назад"));
    EXPECT_FALSE(slot(2)->isVisible());
    // slot 1 reloads c, b and bc: the holders now show the files.
    EXPECT_EQ(window.flagHolder(Flag::B)->text(), QStringLiteral("0"));
}

TEST_F(EngineWindowTest, F8GivesTheClosingPassageWhateverTheModifiers) {
    open();
    QTest::keyClick(window.windowHandle(), Qt::Key_F8, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Конец.\n"));
    EXPECT_EQ(slot(0)->text(), QStringLiteral("Конец"));
    EXPECT_TRUE(slot(0)->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_FALSE(slot(2)->isVisible());
}

TEST_F(EngineWindowTest, OnceTheAnswerBoxHasTheFocusClicksLeaveItThereAndTheHotkeysDoNothing) {
    open();
    // The password scene, as the row "Нет..." makes it.
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox()->isVisible());
    QTest::mouseClick(window.answerBox(), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox()->hasFocus());
    for (char c : {'a', 'b', 'c'})
        QTest::keyClick(window.windowHandle(), c);
    QTest::mouseClick(slot(1), Qt::LeftButton); // a wrong password: nothing happens
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseClick(window.storyPanel(), Qt::LeftButton);
    EXPECT_TRUE(window.answerBox()->hasFocus());
    QTest::keyClick(window.windowHandle(), Qt::Key_F8, Qt::ShiftModifier);
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Пароль?\n"));
    EXPECT_EQ(slot(1)->text(), QStringLiteral("Enter parol"));
    EXPECT_TRUE(exits.calls.empty());
    EXPECT_EQ(quest.scene().answerText.left(3), QStringLiteral("abc"));
}

// Said after the screen reader's own word on the box, which may be only "blank": what the box wants.
// Not again when the window comes back with the focus still in the box.
TEST_F(EngineWindowTest, ComingIntoTheAnswerBoxTellsAScreenReaderWhatItWants) {
    AccessibilityEvents events;
    const QObject* announcer = window.findChild<QObject*>(QStringLiteral("announcer"));
    open();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    events.clear();
    QTest::mouseClick(window.answerBox(), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox()->hasFocus());
    EXPECT_TRUE(events.shown(announcer).isEmpty()) << "said with the focus event, which would cut it off";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.shown(announcer).isEmpty(); }, 2000));
    EXPECT_EQ(events.shown(announcer),
              QStringList{"Впиши пароль, затем Tab и Enter на кнопке «Enter parol»."});
    events.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(window.answerBox()->hasFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(events.shown(announcer), QStringList());
}

TEST_F(EngineWindowTest, TabAndShiftTabLeaveTheFocusInTheAnswerBox) {
    // Desktops hand Tab to every control that takes it (the offscreen platform only to text boxes),
    // and the quest window itself is one.
    QStyleHints* hints = QGuiApplication::styleHints();
    const Qt::TabFocusBehavior before = hints->tabFocusBehavior();
    hints->setTabFocusBehavior(Qt::TabFocusAllControls);
    const auto restore = qScopeGuard([&] { hints->setTabFocusBehavior(before); });
    open();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    QTest::mouseClick(window.answerBox(), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox()->hasFocus());
    // Each key alone: a Tab followed by a Backtab would hand the focus away and back again.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers()},
                                  std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                  std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        EXPECT_TRUE(window.answerBox()->hasFocus()) << "after key " << key << " with " << modifiers;
    }
    // With the focus still in the answer box, the hotkeys stay off.
    QTest::keyClick(window.windowHandle(), Qt::Key_F8);
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Пароль?\n"));
    EXPECT_TRUE(exits.calls.empty());
}

TEST_F(EngineWindowTest, TheKeypadSeparatorOpensTheConsoleUnlessTheAnswerBoxHasTheFocus) {
    open();
    const Scene before = quest.scene();
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma); // the main keyboard's comma
    EXPECT_TRUE(exits.calls.empty());
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::KeypadModifier | Qt::ShiftModifier);
    EXPECT_EQ(exits.calls, std::vector<QString>{"console"});
    EXPECT_EQ(quest.scene().story, before.story);
    EXPECT_EQ(f.sound.commands.size(), 1u); // only the opening's music
    EXPECT_EQ(f.game.readBytes(QStringLiteral("engdat\\b.gdf")), QByteArray("0\r\n"));

    exits.calls.clear();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    QTest::mouseClick(window.answerBox(), Qt::LeftButton);
    ASSERT_TRUE(window.answerBox()->hasFocus());
    QTest::keyClick(window.windowHandle(), Qt::Key_Comma, Qt::KeypadModifier);
    EXPECT_TRUE(exits.calls.empty());
}

TEST_F(EngineWindowTest, TypingIntoTheAnswerBoxReachesTheQuest) {
    open();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    QTest::mouseClick(window.answerBox(), Qt::LeftButton);
    for (char c : {'q', 'z'})
        QTest::keyClick(window.windowHandle(), c);
    EXPECT_EQ(quest.scene().answerText, QStringLiteral("qz"));
}

TEST_F(EngineWindowTest, CloseRestoresTheArrowResetsTheFlagsAndEndsTheProgram) {
    open();
    f.game.writeBytes(QStringLiteral("cursor\\cur.cgf"), "x");
    f.arrow.install();
    for (const char* flag : {"engdat\\b.gdf", "engdat\\c.gdf", "engdat\\bc.gdf"})
        f.game.writeBytes(QLatin1String(flag), "1\r\n");
    window.close();
    for (const char* flag : {"engdat\\b.gdf", "engdat\\c.gdf", "engdat\\bc.gdf"})
        EXPECT_EQ(f.game.readBytes(QLatin1String(flag)), QByteArray("0\r\n")) << flag;
    EXPECT_EQ(f.cursors.installed.back(), f.arrow.savedCopy());
    EXPECT_EQ(f.program.status, 0);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(EngineWindowTest, FailedCloseStillClosesReportsTheFileAndEndsWithAFailure) {
    open();
    QDir(f.game.path(QStringLiteral("engdat"))).removeRecursively();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(f.report.paths, std::vector<QString>{f.game.path(QStringLiteral("engdat\\b.gdf"))});
    EXPECT_EQ(f.program.status, 1);
}

TEST_F(EngineWindowTest, AClickDuringASlowLoadIsIgnoredAndACloseEndsTheLoad) {
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Строка %1 длинного рассказа.").arg(i);
    f.game.writeStory(QStringLiteral("text\\gt2.tf"), lines);
    open();
    f.yield.count = 0;
    f.yield.pumpEvents = true;
    f.yield.onYield = [&](int n) {
        if (n == 3)
            QTest::mouseClick(slot(1), Qt::LeftButton); // would load gt6 if it ran
        if (n == 10)
            window.close();
    };
    QTest::mouseClick(slot(0), Qt::LeftButton);
    EXPECT_EQ(f.yield.count, 10); // three flag reloads, then seven lines: stopped at the close
    EXPECT_EQ(quest.scene().story.count(QStringLiteral("\r\n")), 7);
    EXPECT_TRUE(quest.scene().choices[0].shown); // the slot settings after the load never ran
    EXPECT_EQ(slot(1)->text(), QStringLiteral("Подводный мир"));
    EXPECT_EQ(f.program.status, 0);
    EXPECT_EQ(f.game.readBytes(QStringLiteral("engdat\\b.gdf")), QByteArray("0\r\n"));
}

TEST_F(EngineWindowTest, TheLeftPanelShowsAndNamesThePlaceOfThePassageFromTheStartOfItsLoad) {
    open();
    const QRect panel(8, 8, 432, 582);
    const auto seen = [&] {
        QAccessibleInterface* graphic = QAccessible::queryAccessibleInterface(window.placePicture());
        EXPECT_EQ(graphic->role(), QAccessible::Graphic);
        EXPECT_FALSE(graphic->state().focusable);
        return SeenPlace{window.placePicture()->resource(), graphic->text(QAccessible::Name),
                         graphic->rect()};
    };
    const auto expected = [&](Place place) {
        return SeenPlace{placePicture(place), placeDescription(place),
                         QRect(window.mapToGlobal(panel.topLeft()), panel.size())};
    };
    EXPECT_EQ(seen(), expected(Place::Hall));
    const QImage inTheHall = window.grab(panel).toImage();

    // At the yield after the passage's first line (the flags are reloaded, with yields, before
    // it), the place has changed already.
    std::optional<SeenPlace> atFirstLine;
    f.yield.onYield = [&](int) {
        if (!atFirstLine && window.storyPanel()->text() == QStringLiteral("Ресторан.\n"))
            atFirstLine = seen();
    };
    QTest::mouseClick(slot(0), Qt::LeftButton, {}, slot(0)->rect().center());
    EXPECT_EQ(atFirstLine, expected(Place::Restaurant));
    EXPECT_EQ(seen(), expected(Place::Restaurant));
    const QImage inTheRestaurant = window.grab(panel).toImage();
    EXPECT_NE(inTheRestaurant, inTheHall);

    // The closing passage wakes in the real world: its picture replaces the restaurant's.
    QTest::keyClick(window.windowHandle(), Qt::Key_F8);
    EXPECT_EQ(window.storyPanel()->text(), QStringLiteral("Конец.\n"));
    EXPECT_EQ(seen(), expected(Place::RealWorld));
    const QImage awake = window.grab(panel).toImage();
    EXPECT_NE(awake, inTheRestaurant);
    EXPECT_NE(awake, inTheHall);
}

TEST_F(EngineWindowTest, HiddenSlotsLeaveNoMarkAndTheAnswerBoxHasItsCaption) {
    f.game.writeStory(QStringLiteral("text\\gt2.tf"), {QStringLiteral("Ресторан.")});
    open();
    const QRect rows(461, 497, 320, 90);
    const QImage threeShown = window.grab(rows).toImage();
    // The restaurant hides slots 1 and 3: their rows look like the empty panel, unlike before.
    QTest::mouseClick(slot(0), Qt::LeftButton, {}, slot(0)->rect().center());
    ASSERT_FALSE(slot(0)->isVisible());
    ASSERT_FALSE(slot(2)->isVisible());
    const QImage oneShown = window.grab(rows).toImage();
    const QRect row3(0, 568 - 497 - 4, 320, 25);
    EXPECT_NE(oneShown.copy(row3), threeShown.copy(row3));
    const QImage emptyRow = oneShown.copy(row3);
    const QRgb first = emptyRow.pixel(2, 12);
    int marked = 0;
    for (int x = 2; x < 318; ++x)
        marked += emptyRow.pixel(x, 12) != first ? 1 : 0;
    EXPECT_EQ(marked, 0) << "something is drawn on the hidden slot's row";

    // Separators lie between two shown rows only: none dangles beside the one shown row.
    auto lineMarks = [](const QImage& image, int y) {
        int marks = 0;
        for (int x = 40; x < 280; ++x)
            marks += image.pixel(x, y) != image.pixel(10, y) ? 1 : 0;
        return marks;
    };
    for (int y : {528 - 497, 560 - 497}) {
        EXPECT_GT(lineMarks(threeShown, y), 200) << "no separator between shown rows at y " << y + 497;
        EXPECT_EQ(lineMarks(oneShown, y), 0) << "a separator beside a hidden row at y " << y + 497;
    }

    // The answer box and its caption come together, both made as they first show.
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("answerCaption")), nullptr);
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[1].caption = QStringLiteral("Назад");
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    const_cast<Scene&>(quest.scene()).choices[0].shown = true;
    QTest::mouseClick(slot(0), Qt::LeftButton);
    auto* caption = window.findChild<QLabel*>(QStringLiteral("answerCaption"));
    ASSERT_TRUE(caption && window.answerBox());
    EXPECT_TRUE(caption->isVisible());
    EXPECT_TRUE(window.answerBox()->isVisible());
    EXPECT_EQ(window.answerBox()->objectName(), QStringLiteral("Text1"));
    EXPECT_EQ(window.answerBox()->geometry(), QRect(520, 504, 201, 19));
    EXPECT_EQ(caption->text(), QStringLiteral("Пароль:"));
    EXPECT_EQ(caption->buddy(), window.answerBox());
}

// The caption beside the answer box is there to be read: the pointer goes through it to slot 1's
// row, or to the bare window while slot 1 is hidden.
TEST_F(EngineWindowTest, TheAnswerBoxCaptionTakesNeitherClickNorHover) {
    open();
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(slot(0), Qt::LeftButton);
    auto* caption = window.findChild<QLabel*>(QStringLiteral("answerCaption"));
    ASSERT_TRUE(caption && caption->isVisible());
    const QPoint onCaption(490, 512);
    ASSERT_TRUE(caption->geometry().contains(onCaption));
    QWindow* w = window.windowHandle();

    QTest::mouseMove(w, slot(1)->geometry().center());
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, highlight, normal}));
    QTest::mouseMove(w, onCaption); // slot 1 is hidden: bare window
    EXPECT_EQ(colours(), (std::array<QColor, 3>{normal, normal, normal}));

    QTest::keyClick(w, Qt::Key_F8);
    ASSERT_TRUE(slot(0)->isVisible());
    ASSERT_EQ(slot(0)->text(), QStringLiteral("Конец"));
    ASSERT_TRUE(caption->isVisible()); // nothing hides the answer box
    QTest::mouseMove(w, QPoint(100, 300));
    QTest::mouseMove(w, onCaption);
    EXPECT_EQ(colours(), (std::array<QColor, 3>{highlight, normal, normal}));
    QTest::mouseClick(w, Qt::LeftButton, {}, onCaption);
    EXPECT_EQ(exits.calls, std::vector<QString>{"game over"});
}

TEST_F(EngineWindowTest, AOneLinePassageOfManyMegabytesLaysOutOnlyWhatCanBeSeen) {
    open();
    // One word with no blank, and words with blanks: either way the panel fills and stops.
    for (const QByteArray& line : {QByteArray(10 << 20, 'x'), QByteArray("word ").repeated(2 << 20)}) {
        f.game.writeBytes(QStringLiteral("text\\gt57.tf"), line + "\r\n");
        QTest::keyClick(window.windowHandle(), Qt::Key_F8);
        EXPECT_EQ(quest.scene().story.size(), line.size() + 2);
        EXPECT_TRUE(window.storyPanel()->full());
        EXPECT_LT(window.storyPanel()->text().size(), 20000);
        EXPECT_TRUE(window.storyPanel()->text().startsWith(QString::fromLatin1(line.left(100))));
    }
}
