// A screen reader's click as it reaches the real game on a real X server: the pointer's click, a
// second click a pixel aside and the button's Press, at the moments and in the orders Orca sends
// them when it cannot tell that its click went through. The test is the assistive technology:
// it clicks with xdotool and presses and reads over the accessibility bus. One gesture takes one
// choice, and the scene that came answers once the screen reader has asked for it.

#include "e2e/e2e_support.h"
#include "support/screen_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include <QFile>
#include <QPoint>
#include <QRect>
#include <QThread>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

// The first line of a shipped passage, as the story panel shows it.
QString firstLineOf(int passage) {
    QFile file(QStringLiteral(VORTELIA_SOURCE_DIR "/assets/text/gt%1.txt").arg(passage));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<gt%1.txt missing>").arg(passage);
    return QString::fromUtf8(file.readLine()).trimmed();
}

class ScreenReaderClicks : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.failure().isEmpty())
            GTEST_SKIP() << "no accessibility desktop: " << desktop.failure().toStdString();
        game.setProcessEnvironment(desktop.environment());
        game.setWorkingDirectory(copy.root());
        game.start(copy.path(QStringLiteral("game")), {});
        ASSERT_TRUE(game.waitForStarted(10000));
        client.emplace(desktop, QStringLiteral("io.github.vortelia.Vortelia"));
        // Into the quest by the buttons' Press, as a screen reader presses them.
        for (const char* button : {"Запуск", "Начать игру"}) {
            const QString found = answered(QStringLiteral("find ") + QString::fromUtf8(button), 40s);
            ASSERT_FALSE(found.startsWith(QLatin1String("error"))) << found.toStdString();
            client->ask(QStringLiteral("announcement"));
            ASSERT_EQ(client->ask(QStringLiteral("press")), QStringLiteral("pressed"));
        }
        ASSERT_TRUE(until([&] { return story().startsWith(firstLineOf(1).left(20)); }))
            << "no quest: " << story().toStdString() << " for " << firstLineOf(1).toStdString();
        client->ask(QStringLiteral("announcement")); // heard, as a screen reader hears a scene
    }
    void TearDown() override { killAll(copy.path(QStringLiteral("game"))); }

    // Waits for the game's doing, seen from outside.
    template <typename Condition> bool until(Condition condition, std::chrono::milliseconds timeout = 20s) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeout.count())
                return false;
            QThread::msleep(50);
        }
        return true;
    }
    QString story() { return client->ask(QStringLiteral("story")); }
    // Asks until the answer is no error; the last answer.
    QString answered(const QString& request, std::chrono::milliseconds timeout = 20s) {
        QString answer;
        until([&] { return !(answer = client->ask(request)).startsWith(QLatin1String("error")); }, timeout);
        return answer;
    }

    // Finds the shown button and answers the points Orca clicks it at: left of its centre, then the
    // centre itself.
    std::pair<QPoint, QPoint> clickPoints(const QString& name) {
        const QStringList box = client->ask(QStringLiteral("find ") + name).split(QLatin1Char(' '));
        if (box.size() != 4)
            return {};
        const QRect r(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        const QPoint centre(r.x() + r.width() / 2, r.y() + r.height() / 2);
        return {centre - QPoint(1, 0), centre};
    }
    void clickAt(QPoint at) {
        desktop.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
    }

    ScreenReaderDesktop desktop{ScreenReaderDesktop::Reader::None};
    GameCopy copy;
    QProcess game;
    std::optional<AtSpiClient> client;
};

// Orca's own spacing of the three: each waits for the game to answer the request before it.
constexpr auto apart = std::chrono::milliseconds(800);

} // namespace

// On the second choice of the first scene (slot 2), whose next scene puts another choice on slot 2:
// a second choice taken would show gt8 instead of gt6; then, on gt8, the Press first and the two
// clicks after it, where a second choice would show gt11 instead of gt9.
TEST_F(ScreenReaderClicks, OneGestureTakesOneChoiceInEitherOrderAndTheNextSceneAnswersOncePresented) {
    auto [left, centre] = clickPoints(QStringLiteral("Подводный мир"));
    ASSERT_FALSE(left.isNull());
    clickAt(left);
    std::this_thread::sleep_for(apart);
    clickAt(centre);
    std::this_thread::sleep_for(apart);
    EXPECT_EQ(client->ask(QStringLiteral("press")), QStringLiteral("pressed"));
    ASSERT_TRUE(until([&] { return story().startsWith(firstLineOf(6).left(20)); })) << story().toStdString();
    // Anything late of that gesture would have come by now.
    std::this_thread::sleep_for(apart);
    EXPECT_TRUE(story().startsWith(firstLineOf(6).left(20)))
        << "a second choice was taken: " << story().toStdString();

    // Until the screen reader has asked for what came, the same click is still that gesture's.
    std::tie(left, centre) = clickPoints(QStringLiteral("Уйти"));
    ASSERT_FALSE(left.isNull());
    clickAt(left);
    std::this_thread::sleep_for(apart);
    EXPECT_TRUE(story().startsWith(firstLineOf(6).left(20)));
    EXPECT_FALSE(client->ask(QStringLiteral("announcement")).startsWith("error"));
    clickAt(left);
    ASSERT_TRUE(until([&] { return story().startsWith(firstLineOf(8).left(20)); })) << story().toStdString();
    client->ask(QStringLiteral("announcement"));

    std::tie(left, centre) = clickPoints(QStringLiteral("Ответить"));
    ASSERT_FALSE(left.isNull());
    EXPECT_EQ(client->ask(QStringLiteral("press")), QStringLiteral("pressed"));
    std::this_thread::sleep_for(apart);
    clickAt(left);
    std::this_thread::sleep_for(apart);
    clickAt(centre);
    ASSERT_TRUE(until([&] { return story().startsWith(firstLineOf(9).left(20)); })) << story().toStdString();
    std::this_thread::sleep_for(apart);
    EXPECT_TRUE(story().startsWith(firstLineOf(9).left(20)))
        << "a second choice was taken: " << story().toStdString();
}
