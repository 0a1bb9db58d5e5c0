#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "shell/game_over.h"
#include "support/fakes.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

using namespace vortelia;

TEST(HotSpot, ALeftClickInsideCountsOnceAndNothingElseCounts) {
    QWidget window;
    window.resize(200, 100);
    auto* spot = new HotSpot(&window, "Label3", QRect(10, 10, 80, 40), QStringLiteral("Выполнить"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(spot, &HotSpot::clicked);

    // Each gesture starts well after the last one, so that none becomes a double click by accident.
    const int apart = 2 * QTest::mouseDoubleClickInterval;
    // Through the window, as the window system delivers them: a double click is press, release,
    // press (turned into a double-click event by Qt), release.
    QWindow* w = window.windowHandle();
    const QPoint inside(15, 15);
    QTest::mouseDClick(w, Qt::LeftButton, {}, inside, apart); // the second press is no new click
    EXPECT_EQ(clicks.count(), 1);
    QTest::mouseClick(w, Qt::LeftButton, {}, inside, apart);
    EXPECT_EQ(clicks.count(), 2);
    QTest::mouseClick(w, Qt::RightButton, {}, inside, apart);
    EXPECT_EQ(clicks.count(), 2);
    QTest::mousePress(w, Qt::LeftButton, {}, inside, apart);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 15)); // let go outside
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(spot->objectName(), QStringLiteral("Label3"));
    EXPECT_EQ(spot->accessibleName(), QStringLiteral("Выполнить"));
}

// A screen reader's click arrives as the pointer's click, a second click a pixel aside and the
// button's Press, in either order, each landing on whatever the first brought up. With one on, a
// gesture takes one choice until what it brought has been presented: the screen reader asked for
// the announcement, or the player pressed a key. Without a screen reader every click is a click.
TEST(HotSpot, WhileAScreenReaderIsOnOneGestureTakesOneChoiceUntilWhatItBroughtIsPresented) {
    enum Step { Click, ClickAside, Press };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } gestures[] = {
        {"click, a click aside, the Press", {Click, ClickAside, Press}},
        {"the Press, a click, a click aside", {Press, Click, ClickAside}},
        {"a click, the Press", {Click, Press}},
    };
    for (const bool reader : {true, false}) {
        for (const auto& gesture : gestures) {
            SCOPED_TRACE(std::string(gesture.name) +
                         (reader ? ", a screen reader on" : ", no screen reader"));
            std::optional<ScreenReaderStandIn> standIn;
            if (reader)
                standIn.emplace();
            QWidget window;
            window.resize(200, 100);
            auto* spot = new HotSpot(&window, "Label2", QRect(10, 10, 80, 40));
            auto* announcer = new Announcer(&window);
            int choices = 0;
            // As a new scene does: every choice brings up the next and announces it.
            QObject::connect(spot, &HotSpot::clicked, [&] {
                ++choices;
                announcer->announce(QStringLiteral("Сцена %1.").arg(choices));
            });
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            QWindow* w = window.windowHandle();
            const int apart = 2 * QTest::mouseDoubleClickInterval;
            const auto play = [&] {
                for (const Step step : gesture.steps) {
                    if (step == Press)
                        QAccessible::queryAccessibleInterface(spot)->actionInterface()->doAction(
                            QAccessibleActionInterface::pressAction());
                    else
                        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(step == Click ? 20 : 21, 20), apart);
                }
            };
            play();
            EXPECT_EQ(choices, reader ? 1 : static_cast<int>(gesture.steps.size()));
            // Asking for the announcement is the screen reader's, after its click: the next gesture
            // takes its one choice.
            QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name);
            const int before = choices;
            play();
            EXPECT_EQ(choices - before, reader ? 1 : static_cast<int>(gesture.steps.size()));
            // A key the player presses begins a new gesture as well.
            QTest::keyClick(w, Qt::Key_Shift);
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20), apart);
            EXPECT_EQ(choices - before, reader ? 2 : static_cast<int>(gesture.steps.size()) + 1);
        }
    }
}

// The window that a click brought up, asked for by the screen reader, has been presented; the
// window clicked in has not.
TEST(HotSpot, AScreenReaderAskingForTheWindowThatCameLetsTheNextGestureIn) {
    ScreenReaderStandIn standIn;
    // Two of the game's screens, each a frame of its own to a screen reader.
    vortelia::testing::Fakes f;
    GameOver first(f.services);
    auto* spot = new HotSpot(&first, "Label2", QRect(10, 10, 80, 40));
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
    GameOver second(f.services);
    QObject::connect(spot, &HotSpot::clicked, [&] { second.show(); });
    spot->activate();
    EXPECT_FALSE(HotSpot::answering());
    QAccessible::queryAccessibleInterface(&first)->text(QAccessible::Name);
    EXPECT_FALSE(HotSpot::answering()) << "the window clicked in is no news";
    QAccessible::queryAccessibleInterface(&second)->text(QAccessible::Name);
    EXPECT_TRUE(HotSpot::answering());
}
