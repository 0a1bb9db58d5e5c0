// What a screen reader is told about the game's own widgets, through Qt's accessibility interfaces on
// the offscreen platform: the same interfaces the desktop's accessibility bridge reads.

#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/keyboard_play.h"
#include "platform/qt/look.h"
#include "platform/qt/picture.h"
#include "platform/qt/text_pane.h"
#include "support/accessibility_events.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

struct Window : ::testing::Test {
    Window() {
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    QWidget window;
};

} // namespace

TEST_F(Window, AHotSpotIsAButtonWhosePressIsAClickWhileItShows) {
    auto* named = new HotSpot(&window, "Label3", QRect(10, 10, 80, 40), QStringLiteral("Запуск"));
    auto* captioned = new HotSpot(&window, "Label2", QRect(10, 60, 80, 20));
    captioned->setText(QStringLiteral("Начать игру"));
    named->show();
    captioned->show();
    QSignalSpy clicks(named, &HotSpot::clicked);
    QAccessibleInterface* button = accessible(named);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Запуск"));
    EXPECT_EQ(accessible(captioned)->text(QAccessible::Name), QStringLiteral("Начать игру"));
    EXPECT_FALSE(button->state().focusable); // the pointer plays the game, not the keyboard
    QAccessibleActionInterface* actions = button->actionInterface();
    ASSERT_TRUE(actions);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1);
    named->hide();
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 1) << "a hidden hot spot was pressed";
    named->show();
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.count(), 2) << "a second Press is a second click";
}

TEST_F(Window, APictureIsAGraphicWithItsName) {
    auto* picture = new Picture(&window, "Image3", QStringLiteral(":/art/console_portrait.svg"),
                                QRect(5, 5, 100, 75), QStringLiteral("Фотография"));
    EXPECT_EQ(accessible(picture)->role(), QAccessible::Graphic);
    EXPECT_EQ(accessible(picture)->text(QAccessible::Name), QStringLiteral("Фотография"));
}

// A left-aligned and a centred pane of several wrapped lines: every line the pane draws is a line
// of its text, and each character's box lies over the ink of that very character.
TEST_F(Window, ATextPaneGivesItsDrawnLinesAndWhereEachCharacterIs) {
    for (const Qt::Alignment alignment : {Qt::AlignLeft | Qt::AlignTop, Qt::AlignHCenter | Qt::AlignTop}) {
        SCOPED_TRACE(alignment == Qt::AlignLeft ? "left" : "centred");
        auto* pane = new TextPane(&window);
        pane->setGeometry(20, 30, 160, 200);
        pane->setAlignment(alignment);
        pane->setFont(look::sansFont(14));
        pane->show();
        pane->setPaneText(
            QStringLiteral("Первая строка, длинная настолько, что переносится.\r\nВторая.\r\n\r\nЧетвёртая"));
        QAccessibleInterface* iface = accessible(pane);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::StaticText);
        EXPECT_TRUE(iface->state().readOnly);
        EXPECT_EQ(iface->text(QAccessible::Name), QString()); // the text is read as text, not as a name
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_TRUE(text);
        ASSERT_EQ(text->characterCount(), pane->shownText().size());
        EXPECT_EQ(text->text(0, -1), pane->shownText());

        const QImage drawn = pane->grab().toImage();
        const QPoint origin = pane->mapToGlobal(QPoint(0, 0));
        const auto inked = [&](QRect box) {
            box.translate(-origin);
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x)
                    if (drawn.rect().contains(x, y) && qAlpha(drawn.pixel(x, y)) > 128)
                        return true;
            return false;
        };
        QStringList lines;
        int lastTop = -1;
        for (int offset = 0; offset < text->characterCount();) {
            int start = 0, end = 0;
            lines << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            ASSERT_EQ(start, offset);
            ASSERT_GT(end, start);
            const QRect first = text->characterRect(start);
            EXPECT_GT(first.top(), lastTop) << "line " << lines.size() << " is not below the one before";
            lastTop = first.top();
            for (int i = start; i < end; ++i) {
                const QRect box = text->characterRect(i);
                EXPECT_EQ(box.top(), first.top()) << "character " << i << " off its line";
                if (!pane->shownText().at(i).isSpace()) {
                    EXPECT_TRUE(inked(box)) << "no ink under character " << i << " of line " << lines.size();
                }
                EXPECT_EQ(text->offsetAtPoint(box.center()), i);
            }
            offset = end;
        }
        EXPECT_GE(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Вторая.\n")));
        EXPECT_TRUE(lines.last() == QStringLiteral("Четвёртая"));
        int start = 0, end = 0;
        EXPECT_EQ(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), lines[1]);
        EXPECT_EQ(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), lines[0]);
        delete pane;
    }
}

TEST_F(Window, ATextPaneGivesNoLineBelowItsBottomEdge) {
    auto* pane = new TextPane(&window);
    pane->setGeometry(0, 0, 200, 40);
    pane->show();
    pane->setPaneText(QStringLiteral("один\nдва\nтри\nчетыре\nпять\nшесть\nсемь\n"));
    QAccessibleTextInterface* text = accessible(pane)->textInterface();
    const int count = text->characterCount();
    ASSERT_GT(count, 0);
    EXPECT_LT(count, pane->shownText().size());
    EXPECT_LT(text->characterRect(count - 1).top(), pane->mapToGlobal(QPoint(0, 40)).y());
    // A changed text is read anew.
    pane->setPaneText(QStringLiteral("ноль"));
    EXPECT_EQ(text->text(0, -1), QStringLiteral("ноль"));
}

// A screen reader's review keeps to what the window shows: a line of the reading box scrolled out
// of sight must not be found among the window's controls above or below it; the caret still reads
// the text line by line as it is drawn, all of it.
TEST_F(Window, AReadingBoxShowsAScreenReaderOnlyTheLinesInSightAndReadsByDrawnLines) {
    // Lines out of sight would lie inside the window, above and below the box.
    window.resize(400, 500);
    auto* box = new ReadingBox(&window);
    box->setGeometry(20, 200, 200, 80);
    box->show();
    QStringList paragraphs;
    for (int i = 1; i <= 6; ++i)
        paragraphs << QStringLiteral("Абзац %1, в нём довольно длинная строка, которая переносится.").arg(i);
    box->setPlainText(paragraphs.join(QLatin1Char('\n')));
    QAccessibleInterface* iface = accessible(box);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_TRUE(iface->state().readOnly);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_TRUE(text);
    ASSERT_EQ(text->characterCount(), box->toPlainText().size());
    const QRect view(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
    const QRect whole(window.mapToGlobal(QPoint(0, 0)), window.size());
    const auto inSight = [&](int offset) { return view.intersects(text->characterRect(offset)); };
    const auto outOfWindow = [&](int offset) { return !whole.intersects(text->characterRect(offset)); };
    const int last = text->characterCount() - 1;
    EXPECT_TRUE(inSight(0));
    EXPECT_TRUE(outOfWindow(last));
    EXPECT_GT(text->characterRect(last).top(), view.bottom()) << "what lies below is told as below";

    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    EXPECT_TRUE(outOfWindow(0));
    EXPECT_LT(text->characterRect(0).bottom(), view.top()) << "what lies above is told as above";
    EXPECT_TRUE(inSight(last));
    EXPECT_EQ(text->offsetAtPoint(text->characterRect(last).center()), last);
    EXPECT_EQ(text->offsetAtPoint(view.topLeft() - QPoint(5, 5)), -1);

    // At every scroll, a line whose extents as the accessibility bridge gives them (its characters
    // and the next one, together) reach into the window begins in it: a review, which cuts a line
    // to the window, would show one begun far above at the window's top.
    QScrollBar* scroll = box->verticalScrollBar();
    for (int value = 0; value <= scroll->maximum(); value += 2) {
        scroll->setValue(value);
        for (int offset = 0; offset < text->characterCount();) {
            int lineStart = -1, lineEnd = -1;
            text->textAtOffset(offset, QAccessible::LineBoundary, &lineStart, &lineEnd);
            ASSERT_GT(lineEnd, lineStart);
            QRect extents = text->characterRect(lineStart);
            for (int i = lineStart + 1; i <= lineEnd; ++i)
                extents |= text->characterRect(i);
            EXPECT_TRUE(!whole.intersects(extents) || extents.top() >= whole.top())
                << "at scroll " << value << " the line at " << lineStart << " lies at y " << extents.y()
                << ", " << extents.height() << " high";
            offset = std::max(lineEnd, offset + 1);
        }
    }
    scroll->setValue(scroll->maximum());

    // Lines as drawn: a paragraph wider than the box is several lines; a paragraph's last line
    // ends with its last letter, not its break.
    int start = -1, end = -1;
    const QString first = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_TRUE(paragraphs[0].startsWith(first));
    EXPECT_LT(first.size(), paragraphs[0].size());
    const QString second = text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, first.size());
    EXPECT_TRUE(second.isEmpty() || paragraphs[0].mid(first.size()).startsWith(second.trimmed()));
    EXPECT_EQ(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), first);
    const auto secondParagraph = static_cast<int>(paragraphs[0].size()) + 1;
    EXPECT_TRUE(text->textBeforeOffset(secondParagraph, QAccessible::LineBoundary, &start, &end)
                    .endsWith(QStringLiteral("переносится.")));
    EXPECT_EQ(end, secondParagraph - 1);
    // The text has no attributes, in one run that holds each offset: a run of no length would
    // make a screen reader drop a line's last letter.
    text->attributes(3, &start, &end);
    EXPECT_LE(start, 3);
    EXPECT_GT(end, 3);
    // The caret a screen reader follows is the box's own.
    text->setCursorPosition(42);
    EXPECT_EQ(box->textCursor().position(), 42);
    EXPECT_EQ(text->cursorPosition(), 42);
}

TEST_F(Window, AnAnnouncementIsANotificationShownAgainEachTime) {
    AccessibilityEvents events;
    auto* announcer = new Announcer(&window);
    EXPECT_EQ(announcer->size(), QSize(0, 0));
    EXPECT_EQ(accessible(announcer)->role(), QAccessible::Notification);
    EXPECT_FALSE(accessible(announcer)->state().focusable);
    announcer->announce(QStringLiteral("Текст."));
    announcer->announce(QStringLiteral("Текст."));
    EXPECT_EQ(events.shown(announcer), (QStringList{QStringLiteral("Текст."), QStringLiteral("Текст.")}));

    // Another window in front: the announcement waits for its own window to come, and is made once.
    events.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    announcer->announce(QStringLiteral("Первое."));
    announcer->announce(QStringLiteral("Второе."));
    EXPECT_EQ(events.shown(announcer), QStringList());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !events.shown(announcer).isEmpty(); }, 2000));
    EXPECT_EQ(events.shown(announcer), QStringList{QStringLiteral("Второе.")});
}

// With a screen reader on, the window is played from the keyboard: Tab, Shift+Tab and the arrows
// move the focus along the shown controls in reading order and round, a text box keeps its own
// arrows, and Enter or Space presses the button in focus, once however long it is held. Without
// one, the buttons take no focus and the keys do nothing.
TEST_F(Window, WithAScreenReaderTheKeyboardMovesAlongTheControlsAndPressesTheOneInFocus) {
    auto* first = new HotSpot(&window, "Label1", QRect(10, 10, 80, 20), QStringLiteral("Первая"));
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 40, 80, 20);
    auto* second = new HotSpot(&window, "Label2", QRect(10, 70, 80, 20), QStringLiteral("Вторая"));
    auto* hidden = new HotSpot(&window, "Label3", QRect(10, 100, 80, 20), QStringLiteral("Третья"));
    for (QWidget* control :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(box), static_cast<QWidget*>(second)})
        control->show();
    hidden->hide();
    window.setFocusPolicy(Qt::TabFocus);
    auto* keys = new KeyboardPlay(&window, {first, box, second, hidden});
    QSignalSpy firstClicks(first, &HotSpot::clicked);
    QSignalSpy secondClicks(second, &HotSpot::clicked);

    window.setFocus();
    keys->focus();
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(&window, key);
    EXPECT_FALSE(first->hasFocus() || second->hasFocus());
    EXPECT_EQ(first->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(firstClicks.count() + secondClicks.count(), 0);

    ScreenReaderStandIn standIn;
    keys->focus();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_TRUE(accessible(first)->state().focusable);
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(press(Qt::Key_Tab), box);
    EXPECT_EQ(press(Qt::Key_Left), box) << "a text box keeps its arrows";
    EXPECT_EQ(press(Qt::Key_Tab), second);
    EXPECT_EQ(press(Qt::Key_Tab), first) << "round, past the hidden one";
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), second);
    EXPECT_EQ(press(Qt::Key_Up), box);
    EXPECT_EQ(press(Qt::Key_Backtab, Qt::ShiftModifier), first);
    EXPECT_EQ(press(Qt::Key_Up), second);
    EXPECT_EQ(press(Qt::Key_Return), second);
    EXPECT_EQ(press(Qt::Key_Space), second);
    EXPECT_EQ(secondClicks.count(), 2);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(second, &held);
    EXPECT_EQ(secondClicks.count(), 2) << "a held key repeats";
    EXPECT_EQ(firstClicks.count(), 0);
}

TEST_F(Window, WithoutAScreenReaderATextBoxTypesFromTheKeypad) {
    auto* box = new QLineEdit(&window);
    leaveKeypadToScreenReader(*box);
    box->show();
    box->setFocus();
    ASSERT_FALSE(QAccessible::isActive()) << "the offscreen platform has no accessibility bridge";
    for (const Qt::Key key :
         {Qt::Key_Slash, Qt::Key_Minus, Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_7, Qt::Key_Comma})
        QTest::keyClick(box, key, Qt::KeypadModifier);
    EXPECT_EQ(box->text(), QStringLiteral("/-*+7,"));
}

TEST_F(Window, ACaptionKeptFromTheScreenReaderLeavesItsControlAloneInReview) {
    auto* box = new QLineEdit(&window);
    box->setAccessibleName(QStringLiteral("Пароль"));
    auto* caption = new SilentCaption(QStringLiteral("Пароль:"), &window);
    caption->setBuddy(box);
    auto* other = new QLabel(QStringLiteral("Подпись"), &window);
    box->show();
    caption->show();
    other->show();
    EXPECT_TRUE(accessible(caption)->state().invisible);
    EXPECT_FALSE(accessible(other)->state().invisible);
    EXPECT_FALSE(accessible(box)->state().invisible);
    EXPECT_EQ(accessible(box)->text(QAccessible::Name), QStringLiteral("Пароль"));
}
