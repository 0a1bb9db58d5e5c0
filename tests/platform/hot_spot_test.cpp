#include "platform/qt/accessibility.h"
#include "platform/qt/hot_spot.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <optional>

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

// A screen reader that cannot tell the pointer moved clicks again a moment later, a pixel aside,
// on whatever its first click has brought up: with one on, that is no new click; a quick click at
// the same point or elsewhere is, and without a screen reader a player's quick second click is one
// too.
TEST(HotSpot, WhileAScreenReaderIsOnAClickMomentsAfterTheLastAndBesideItIsTheSameClick) {
    for (const bool reader : {true, false}) {
        SCOPED_TRACE(reader ? "a screen reader on" : "no screen reader");
        QWidget window;
        window.resize(200, 100);
        auto* first = new HotSpot(&window, "Label2", QRect(10, 10, 80, 40));
        auto* next = new HotSpot(&window, "Label3", QRect(10, 10, 80, 40));
        auto* elsewhere = new HotSpot(&window, "Label4", QRect(110, 10, 80, 40));
        next->hide();
        // As a new scene does, the click brings up another choice in the same place.
        QObject::connect(first, &HotSpot::clicked, [&] {
            first->hide();
            next->show();
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QSignalSpy firstClicks(first, &HotSpot::clicked);
        QSignalSpy nextClicks(next, &HotSpot::clicked);
        QSignalSpy elsewhereClicks(elsewhere, &HotSpot::clicked);
        QWindow* w = window.windowHandle();
        // Each click moves the test's clock on by the double-click interval besides the delay: one
        // click follows another within 1.2 s and is no double click.
        const int soon = QTest::mouseDoubleClickInterval;

        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 20), soon);
        std::optional<ScreenReaderStandIn> standIn;
        if (reader)
            standIn.emplace();
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(21, 20), soon);
        EXPECT_EQ(firstClicks.count(), 1);
        EXPECT_EQ(nextClicks.count(), reader ? 0 : 1);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(21, 20), 1600);
        EXPECT_EQ(nextClicks.count(), reader ? 1 : 2) << "a click well after the last one was held back";
        // The screen reader clicks an item at the same point each time: a click there is the
        // player's own.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(21, 20), soon);
        EXPECT_EQ(nextClicks.count(), reader ? 2 : 3) << "a quick click at the very same point was held back";
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(120, 20), soon);
        EXPECT_EQ(elsewhereClicks.count(), 1) << "a quick click elsewhere was held back";
    }
}
