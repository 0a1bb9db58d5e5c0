// The sound backend on a real sound device: a private PulseAudio server with a null sink. A program
// of its own, since the audio system connects to its server once per process.

#include "platform/mp3_decoder.h"
#include "platform/qt/qt_sound.h"
#include "support/sound_server.h"
#include "support/temp_game.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

using namespace vortelia;
using vortelia::testing::PrivateSoundServer;
using vortelia::testing::TempGame;

namespace {

// How long a sound lasts, by the decoder.
qint64 lengthMs(const QString& path) {
    QString error;
    auto decoder = Mp3Decoder::open(path, error);
    if (!decoder)
        return -1;
    char piece[4096];
    while (decoder->read(piece, sizeof piece) > 0) {
    }
    return decoder->decodedBytes() / decoder->bytesPerFrame() * 1000 / decoder->sampleRate();
}

} // namespace

// On a real sound device (a private PulseAudio server): sounds overlap; a stopped one goes at once;
// one left alone, however short, is heard to its end before its player goes; a file that is no
// music is refused with the reason; and the backend may go while a sound still plays.
TEST(QtSoundBackend, PlaysSoundsOnARealDeviceToTheirEndAndThenLetsTheirPlayersGo) {
    PrivateSoundServer server;
    if (!server.ready())
        GTEST_SKIP() << "no private PulseAudio server: " << server.why();
    qputenv("PULSE_SERVER", server.address().toUtf8());
    QFile shipped(QStringLiteral(VORTELIA_GAME_DIR "/sound/into.mp3"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray music = shipped.readAll();
    TempGame game;
    // About a third of a second, a second and a half, and the whole six seconds of the splash music.
    game.writeBytes(QStringLiteral("sound\\short.mp3"), music.left(music.size() / 20));
    game.writeBytes(QStringLiteral("sound\\middle.mp3"), music.left(music.size() / 4));
    game.writeBytes(QStringLiteral("sound\\long.mp3"), music);
    game.writeBytes(QStringLiteral("sound\\stopped.mp3"), music);
    game.writeBytes(QStringLiteral("sound\\words.mp3"), "This is no music, only words.\r\n");
    const QString endings[] = {game.path(QStringLiteral("sound\\short.mp3")),
                               game.path(QStringLiteral("sound\\middle.mp3"))};
    const QString longSound = game.path(QStringLiteral("sound\\long.mp3"));
    const QString stopped = game.path(QStringLiteral("sound\\stopped.mp3"));

    QtSoundBackend backend;
    ASSERT_TRUE(backend.hasOutput());
    QString failure;
    QObject::connect(&backend, &QtSoundBackend::failed,
                     [&](const QString& path, const QString& reason) { failure = path + ": " + reason; });
    QElapsedTimer clock;
    clock.start();
    for (const QString& path : {longSound, stopped, endings[0], endings[1]}) {
        ASSERT_EQ(backend.start(path), QString()) << path.toStdString();
        EXPECT_TRUE(backend.playing(path)) << path.toStdString();
    }
    backend.stop(stopped);
    EXPECT_FALSE(backend.playing(stopped));

    for (const QString& ending : endings) {
        const qint64 lasts = lengthMs(ending);
        ASSERT_GT(lasts, 100);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.playing(ending); }, 15000))
            << "the player never went: " << ending.toStdString();
        // Heard through, not dropped at the start nor cut before the end.
        EXPECT_GE(clock.elapsed(), lasts) << ending.toStdString();
    }
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(backend.playing(longSound));

    const QString refused = backend.start(game.path(QStringLiteral("sound\\words.mp3")));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("это не звук MP3"))) << refused.toStdString();
    EXPECT_FALSE(backend.playing(game.path(QStringLiteral("sound\\words.mp3"))));
    // The backend goes with the long sound still playing.
}
