// The programs on the desktops players have. Each test starts its own display server: an X server
// of 1280 x 1024 with a window manager (Openbox), where the windows' frames are placed and their
// class is what a dock matches against the desktop entry; and Weston's headless backend, where the
// app_id a Wayland dock matches is read from the compositor's protocol log.

#include "e2e/e2e_flow.h"

#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

const QString launcherTitle = QStringLiteral("ZOLKAPrelaunch");
const QSize launcherSize(484, 293);

// The desktop entry that dist/ installs: its id (the file name without ".desktop") and the window
// class it claims.
struct DesktopEntry {
    QString id;
    QString startupWmClass;
};

DesktopEntry shippedEntry() {
    const QDir dist(QStringLiteral(VORTELIA_SOURCE_DIR "/dist"));
    const QStringList files = dist.entryList({QStringLiteral("*.desktop")}, QDir::Files);
    if (files.size() != 1)
        return {};
    DesktopEntry entry{files.first().chopped(8), {}};
    QFile file(dist.filePath(files.first()));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (line.startsWith("StartupWMClass="))
                entry.startupWmClass = QString::fromUtf8(line.mid(15)).trimmed();
    return entry;
}

// Reads a started server's output until it says what the test waits for, bounded.
bool readUntil(QProcess& process, QByteArray& seen, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeout.count() || process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
        seen += process.readAll();
    }
    return true;
}

// Xvfb at 1280 x 1024 on a display number it picks itself, with Openbox managing its windows.
class PrivateDesktop {
public:
    PrivateDesktop() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            missing_ = QStringLiteral("Xvfb or openbox is not installed (./dev/setup installs them)");
            return;
        }
        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
        QByteArray number;
        if (!readUntil(
                xvfb_, number, [&] { return number.endsWith('\n'); }, 10s)) {
            broken_ = QStringLiteral("Xvfb did not start");
            return;
        }
        display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        x_ = std::make_unique<X11Session>(display_.toLocal8Bit().constData());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        windowManager_.setProcessEnvironment(env);
        windowManager_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QElapsedTimer clock;
        clock.start();
        while (!x_->hasWindowManager() && clock.elapsed() < 10000)
            QThread::msleep(20); // the window manager takes the screen when it is ready: poll, bounded
        if (!x_->hasWindowManager())
            broken_ = QStringLiteral("openbox did not take the screen");
    }
    ~PrivateDesktop() {
        x_.reset(); // before its server goes, which Xlib would take for a fatal error
        for (QProcess* server : {&windowManager_, &xvfb_}) {
            server->terminate();
            if (!server->waitForFinished(5000))
                server->kill();
            server->waitForFinished(5000);
        }
    }
    // What is not installed, or empty; and what failed, or empty.
    const QString& missing() const { return missing_; }
    const QString& broken() const { return broken_; }
    X11Session& x() { return *x_; }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = onTheDisplay();
        env.insert(QStringLiteral("DISPLAY"), display_);
        return env;
    }

private:
    QString missing_;
    QString broken_;
    QString display_;
    QProcess xvfb_;
    QProcess windowManager_;
    std::unique_ptr<X11Session> x_;
};

struct Desktop : ::testing::Test {
    void SetUp() override {
        if (!desktop.missing().isEmpty())
            GTEST_SKIP() << desktop.missing().toStdString();
        ASSERT_TRUE(desktop.broken().isEmpty()) << desktop.broken().toStdString();
    }
    void TearDown() override {
        killAll(game.path(QStringLiteral("game")));
        killAll(game.path(QStringLiteral("Prelaunch")));
        process.waitForFinished(5000);
    }
    void start(const QString& program, const QProcessEnvironment& env) {
        ASSERT_TRUE(startGame(process, game.path(program), game.root(), env));
    }
    // Waits until the window's frame stands where the predicate wants it; false with the last frame
    // seen otherwise. The window manager frames the window, then the game centres it again.
    bool frameSettles(unsigned long window, const std::function<bool(QRect)>& wanted, QRect& frame) {
        QElapsedTimer clock;
        clock.start();
        do {
            frame = desktop.x().frameGeometry(window);
            if (frame.height() > 0 && wanted(frame))
                return true;
            QThread::msleep(20); // the frame is the window manager's: poll, bounded
        } while (clock.elapsed() < 10000);
        return false;
    }

    // Starts the game and expects the frames of its splash and menu, once the window manager has
    // framed them (a title bar above the client area of the given size), where `placed` wants them.
    void expectSplashAndMenuFrames(const QProcessEnvironment& env, QSize client,
                                   const std::function<bool(QRect)>& placed) {
        start(QStringLiteral("game"), env);
        const auto framedAndPlaced = [&](QRect frame) {
            return frame.height() > client.height() && placed(frame);
        };
        QRect frame;
        const auto splash = desktop.x().waitForWindow(gameTitle, 20s, client);
        ASSERT_TRUE(splash) << "no splash";
        EXPECT_TRUE(frameSettles(*splash, framedAndPlaced, frame))
            << "the splash's frame stays at " << frame.x() << ", " << frame.y() << ", " << frame.width()
            << " x " << frame.height();
        const auto menu = waitForNewWindow(desktop.x(), client, splash, 30s);
        ASSERT_TRUE(menu) << "no menu";
        EXPECT_TRUE(frameSettles(*menu, framedAndPlaced, frame))
            << "the menu's frame stays at " << frame.x() << ", " << frame.y() << ", " << frame.width()
            << " x " << frame.height();
    }

    PrivateDesktop desktop;
    GameCopy game;
    QProcess process;
};

} // namespace

TEST_F(Desktop, AtScaleOneEveryScreenFrameIsCentred) {
    const QSize screen = desktop.x().screenSize();
    expectSplashAndMenuFrames(desktop.environment(), splashSize, [&](QRect frame) {
        return std::abs(2 * frame.x() + frame.width() - screen.width()) <= 1 &&
               std::abs(2 * frame.y() + frame.height() - screen.height()) <= 1;
    });
}

TEST_F(Desktop, AtScaleTwoAWindowTallerThanTheScreenKeepsItsTitleBarOnIt) {
    QProcessEnvironment env = desktop.environment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const QSize screen = desktop.x().screenSize();
    // 1598 x 1186 on a 1280 x 1024 screen: the frame starts at the top left, where its title bar is.
    expectSplashAndMenuFrames(env, splashSize * 2, [&](QRect frame) {
        return frame.top() >= 0 && frame.left() >= 0 && frame.top() < screen.height() - frame.height() / 4;
    });
}

TEST_F(Desktop, BothProgramsWindowsCarryTheDesktopEntrysIdentity) {
    const DesktopEntry entry = shippedEntry();
    ASSERT_FALSE(entry.id.isEmpty()) << "dist/ holds no single desktop entry";
    // The launcher, then the game it starts.
    start(QStringLiteral("Prelaunch"), desktop.environment());
    const struct {
        QString program;
        QString title;
        QSize size;
    } windows[] = {{QStringLiteral("Prelaunch"), launcherTitle, launcherSize},
                   {QStringLiteral("game"), gameTitle, splashSize}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.program.toStdString());
        const auto window = desktop.x().waitForWindow(w.title, 20s, w.size);
        ASSERT_TRUE(window) << "no window";
        // Docks and task bars find a window's desktop entry by its class, through StartupWMClass.
        EXPECT_EQ(desktop.x().windowClass(*window).second.toStdString(), entry.startupWmClass.toStdString());
    }
}

namespace {

// Weston on its headless backend, in a runtime folder of its own, logging every request it gets.
class HeadlessWeston {
public:
    HeadlessWeston() {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
            missing_ = QStringLiteral("weston is not installed (./dev/setup installs it)");
            return;
        }
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                               QStringLiteral("/platforms/libqwayland-generic.so"))) {
            missing_ = QStringLiteral(
                "Qt's Wayland platform is not installed (qt6-wayland; ./dev/setup installs it)");
            return;
        }
        QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("server"));
        weston_.setProcessEnvironment(env);
        weston_.setProcessChannelMode(QProcess::MergedChannels);
        weston_.start(QStringLiteral("weston"),
                      {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
                       QStringLiteral("--idle-time=0"), QStringLiteral("--width=1280"),
                       QStringLiteral("--height=1024")});
        if (!readUntil(
                weston_, log_, [&] { return QFileInfo::exists(runtime_.filePath(socket)); }, 20s))
            broken_ = QStringLiteral("weston did not start: ") + QString::fromLocal8Bit(log_.right(2000));
    }
    ~HeadlessWeston() {
        weston_.terminate();
        if (!weston_.waitForFinished(5000))
            weston_.kill();
        weston_.waitForFinished(5000);
    }
    const QString& missing() const { return missing_; }
    const QString& broken() const { return broken_; }
    // The environment of a client of this compositor and of nothing else.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket);
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
    // The app_ids the compositor has been given so far, waiting until there are `count`, bounded.
    QStringList appIds(qsizetype count, std::chrono::milliseconds timeout) {
        static const QRegularExpression request(
            QStringLiteral(R"re(xdg_toplevel@\d+\.set_app_id\("([^"]*)"\))re"));
        QStringList ids;
        readUntil(
            weston_, log_,
            [&] {
                ids.clear();
                for (auto it = request.globalMatch(QString::fromUtf8(log_)); it.hasNext();)
                    ids << it.next().captured(1);
                return ids.size() >= count;
            },
            timeout);
        return ids;
    }
    bool hasToplevel() const { return log_.contains(".get_toplevel("); }

    static inline const QString socket = QStringLiteral("vortelia-test");

private:
    QString missing_;
    QString broken_;
    QTemporaryDir runtime_;
    QProcess weston_;
    QByteArray log_;
};

struct Wayland : ::testing::Test {
    void SetUp() override {
        if (!weston.missing().isEmpty())
            GTEST_SKIP() << weston.missing().toStdString();
        ASSERT_TRUE(weston.broken().isEmpty()) << weston.broken().toStdString();
    }
    void TearDown() override {
        killAll(game.path(QStringLiteral("game")));
        killAll(game.path(QStringLiteral("Prelaunch")));
        process.waitForFinished(5000);
    }

    HeadlessWeston weston;
    GameCopy game;
    QProcess process;
};

} // namespace

TEST_F(Wayland, WithoutAnXServerBothProgramsRunNativelyWithTheDesktopEntrysIdAsAppId) {
    const DesktopEntry entry = shippedEntry();
    ASSERT_FALSE(entry.id.isEmpty()) << "dist/ holds no single desktop entry";
    // The launcher's window, then the game's splash once the launcher has started it.
    ASSERT_TRUE(
        startGame(process, game.path(QStringLiteral("Prelaunch")), game.root(), weston.clientEnvironment()));
    const QStringList ids = weston.appIds(2, 30s);
    EXPECT_EQ(ids.join(QStringLiteral(", ")).toStdString(),
              QStringList({entry.id, entry.id}).join(QStringLiteral(", ")).toStdString());
    EXPECT_EQ(processesOf(game.path(QStringLiteral("game"))).size(), 1) << "the game was not started";
}

TEST_F(Wayland, WhereAnXServerIsReachableTheGameUsesIt) {
    PrivateDesktop desktop;
    if (!desktop.missing().isEmpty())
        GTEST_SKIP() << desktop.missing().toStdString();
    ASSERT_TRUE(desktop.broken().isEmpty()) << desktop.broken().toStdString();
    // A Wayland session of a desktop where Qt would choose Wayland by itself.
    QProcessEnvironment env = weston.clientEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.environment().value(QStringLiteral("DISPLAY")));
    env.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
    ASSERT_TRUE(startGame(process, game.path(QStringLiteral("game")), game.root(), env));
    EXPECT_TRUE(desktop.x().waitForWindow(gameTitle, 20s, splashSize)) << "no splash on the X server";
    EXPECT_EQ(weston.appIds(1, 0ms).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_FALSE(weston.hasToplevel()) << "a window was made on Wayland";
}
