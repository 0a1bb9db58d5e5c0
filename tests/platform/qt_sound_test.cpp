// The sound service on Qt loads the sound system from its module only once the first window has
// been painted, and without the module goes on in silence.

#include "platform/qt/qt_sound.h"
#include "platform/qt/sound_module.h"
#include "support/temp_game.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

using namespace vortelia;
using vortelia::testing::TempGame;

namespace {

// Notes whether the sound system had started when the window was first painted.
class Window : public QWidget {
public:
    explicit Window(const QtSoundService& sound) : sound_(sound) { resize(200, 100); }
    int paints = 0;
    bool startedAtFirstPaint = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (paints++ == 0)
            startedAtFirstPaint = sound_.started();
    }

private:
    const QtSoundService& sound_;
};

// Whether the process has the module mapped, however it came to be loaded.
bool moduleLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray("/") + kSoundModuleFile);
}

} // namespace

TEST(QtSoundService, TheSoundModuleIsLoadedOnlyAfterTheFirstWindowIsPainted) {
    const QString modules = QStringLiteral(VORTELIA_GAME_DIR);
    TempGame game;
    const GameDirectory files(game.root());
    QtSoundService sound(files, modules);
    // Events go by, but no window has been painted yet.
    QCoreApplication::processEvents();
    EXPECT_FALSE(sound.started());
    EXPECT_FALSE(moduleLoaded());

    Window window(sound);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.paints > 0; }, 5000)) << "the window was never painted";
    EXPECT_FALSE(window.startedAtFirstPaint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sound.started(); }, 2000));
    EXPECT_TRUE(moduleLoaded());
}

// Whatever is in the module's place, the game goes on in silence and says why, once: the loader
// never sees a pipe (it would wait for ever) or a module cut short (it would die of SIGBUS).
TEST(QtSoundService, WithoutAUsableModuleTheGameGoesOnSilentlyAndSaysWhyOnce) {
    QFile built(QDir(QStringLiteral(VORTELIA_GAME_DIR)).filePath(QLatin1String(kSoundModuleFile)));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    const QByteArray module = built.readAll();
    QFile other(QStringLiteral(VORTELIA_OTHER_LIBRARY));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QByteArray otherLibrary = other.readAll();
    const struct {
        const char* name;
        std::function<void(TempGame&, const QString& file)> put;
        const char* says; // after the file's path and ": "
    } cases[] = {
        {"missing", [](TempGame&, const QString&) {}, "no such file"},
        {"junk",
         [](TempGame& g, const QString&) { g.writeBytes(QLatin1String(kSoundModuleFile), "not a library"); },
         "not a library"},
        {"a pipe",
         [](TempGame&, const QString& file) { ::mkfifo(QFile::encodeName(file).constData(), 0600); },
         "not a regular file"},
        {"cut short",
         [&](TempGame& g, const QString&) {
             g.writeBytes(QLatin1String(kSoundModuleFile), module.left(30000));
         },
         "the file is cut short"},
        {"another library",
         [&](TempGame& g, const QString&) { g.writeBytes(QLatin1String(kSoundModuleFile), otherLibrary); },
         "not the game's sound module"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempGame game;
        game.writeBytes(QStringLiteral("sound\\menu.mp3"), "ID3");
        const QString file = QDir(game.root()).filePath(QLatin1String(kSoundModuleFile));
        c.put(game, file);
        const GameDirectory files(game.root());
        QtSoundService sound(files, game.root());
        sound.execute(QStringLiteral("play sound\\menu.mp3"));
        ::testing::internal::CaptureStderr();
        sound.startNow();
        sound.execute(QStringLiteral("close sound\\menu.mp3"));
        sound.execute(QStringLiteral("play sound\\menu.mp3"));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(sound.started());
        // One line, naming the module's file and the reason.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(file.toStdString() + ": " + c.says), std::string::npos) << said;
    }
}
