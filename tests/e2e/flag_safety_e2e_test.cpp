// The flag files survive the process being killed at any moment and two processes writing them at
// once, and a termination signal or the display going away during play ends the real game through
// its closing sequence.

#include "e2e/e2e_flow.h"

#include <QRandomGenerator>
#include <QStandardPaths>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

const QStringList flagFiles{QStringLiteral("b.gdf"), QStringLiteral("bc.gdf"), QStringLiteral("c.gdf")};

QStringList engdatEntries(const GameCopy& game) {
    QStringList names = QDir(game.path(QStringLiteral("engdat")))
                            .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Every flag file exists and holds exactly "0" CR LF or "1" CR LF.
::testing::AssertionResult flagsIntact(const GameCopy& game) {
    for (const QString& name : flagFiles) {
        const QByteArray bytes = game.read(QStringLiteral("engdat/") + name);
        if (bytes != "0\r\n" && bytes != "1\r\n")
            return ::testing::AssertionFailure()
                   << name.toStdString() << " holds \"" << bytes.toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

// An X server of the test's own, which it can take away from under the game.
class PrivateDisplay {
public:
    PrivateDisplay() {
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        // It writes its display number once it takes clients.
        if (server_.waitForStarted(10000) && server_.waitForReadyRead(20000))
            name_ = ":" + server_.readLine().trimmed();
    }
    ~PrivateDisplay() { end(); }
    void end() {
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.kill();
        server_.waitForFinished(10000);
    }
    const QByteArray& name() const { return name_; }

private:
    QProcess server_;
    QByteArray name_;
};

} // namespace

TEST(FlagSafety, KilledAtRandomMomentsWhileWritingTheFlagsLeavesThemWholeAndNoTemporaries) {
    const GameCopy game({QStringLiteral("text"), QStringLiteral("engdat")});
    QRandomGenerator random(20261211); // seeded: a failure can be replayed
    int killedWhileRunning = 0;
    for (int round = 0; round < 200; ++round) {
        QProcess clicker;
        clicker.setWorkingDirectory(game.root());
        clicker.start(QStringLiteral(VORTELIA_FLAG_CLICKER), {});
        ASSERT_TRUE(clicker.waitForStarted(10000));
        // The kill lands anywhere from the start-up to some hundred flag writes in.
        if (!clicker.waitForFinished(static_cast<int>(random.bounded(1, 150)))) {
            ++killedWhileRunning;
            ::kill(static_cast<pid_t>(clicker.processId()), SIGKILL);
            ASSERT_TRUE(clicker.waitForFinished(10000));
        }
        ASSERT_TRUE(flagsIntact(game))
            << "after round " << round << ": " << clicker.readAllStandardError().toStdString();
    }
    EXPECT_GT(killedWhileRunning, 150) << "the clicker stopped by itself";
    // The next write of each flag (the closing sequence's reset) clears what the kills left.
    QProcess reset;
    reset.setWorkingDirectory(game.root());
    reset.start(QStringLiteral(VORTELIA_FLAG_CLICKER), {QStringLiteral("reset")});
    ASSERT_TRUE(reset.waitForFinished(10000));
    EXPECT_EQ(reset.exitCode(), 0);
    EXPECT_EQ(engdatEntries(game), flagFiles);
    for (const QString& name : flagFiles)
        EXPECT_EQ(game.read(QStringLiteral("engdat/") + name), QByteArray("0\r\n"));
}

TEST(FlagSafety, TwoProcessesWritingTheSameFlagsAtOnceNeverFailEachOther) {
    const GameCopy game({QStringLiteral("text"), QStringLiteral("engdat")});
    QProcess clickers[2];
    for (QProcess& clicker : clickers) {
        clicker.setWorkingDirectory(game.root());
        clicker.start(QStringLiteral(VORTELIA_FLAG_CLICKER), {QStringLiteral("200")});
        ASSERT_TRUE(clicker.waitForStarted(10000));
    }
    for (QProcess& clicker : clickers) {
        ASSERT_TRUE(clicker.waitForFinished(60000));
        EXPECT_EQ(clicker.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(clicker.exitCode(), 0) << clicker.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(flagsIntact(game));
    EXPECT_EQ(engdatEntries(game), flagFiles);
}

TEST(FlagSafety, ATerminationSignalDuringPlayRunsTheClosingSequence) {
    X11Session x;
    ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
    const struct {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameCopy game;
        for (const QString& name : flagFiles)
            ASSERT_TRUE(game.write(QStringLiteral("engdat/") + name, "1\r\n"));
        QProcess process;
        ASSERT_TRUE(startGame(process, game.path(QStringLiteral("game")), game.root()));
        const auto [splash, menu] = waitForSplashThenMenu(x);
        ASSERT_TRUE(splash);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(playToQuest(x, *menu));

        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        EXPECT_TRUE(process.waitForFinished(5000)) << "did not end promptly";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        for (const QString& name : flagFiles)
            EXPECT_EQ(game.read(QStringLiteral("engdat/") + name), QByteArray("0\r\n")) << name.toStdString();
        EXPECT_EQ(engdatEntries(game), flagFiles);
        killAll(game.path(QStringLiteral("game")));
    }
}

TEST(FlagSafety, TheDisplayGoingAwayDuringPlayRunsTheClosingSequence) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "needs Xvfb, to take a display away from the game";
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    GameCopy game;
    for (const QString& name : flagFiles)
        ASSERT_TRUE(game.write(QStringLiteral("engdat/") + name, "1\r\n"));
    QProcess process;
    QProcessEnvironment env = onTheDisplay();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display.name()));
    ASSERT_TRUE(startGame(process, game.path(QStringLiteral("game")), game.root(), env));
    {
        // The test's own connection goes before the server does.
        X11Session x(display.name().constData());
        ASSERT_TRUE(x.ok());
        const auto [splash, menu] = waitForSplashThenMenu(x);
        ASSERT_TRUE(splash);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(playToQuest(x, *menu));
    }
    display.end();
    EXPECT_TRUE(process.waitForFinished(10000)) << "did not end";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    for (const QString& name : flagFiles)
        EXPECT_EQ(game.read(QStringLiteral("engdat/") + name), QByteArray("0\r\n")) << name.toStdString();
    EXPECT_EQ(engdatEntries(game), flagFiles);
    killAll(game.path(QStringLiteral("game")));
}
