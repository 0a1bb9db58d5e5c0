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

// On a real sound device (a private PulseAudio server): sounds overlap, a stopped one goes at once,
// one left alone plays to its end and then lets its player go, and a file that is no music is
// refused with the reason before anything plays.
TEST(QtSoundBackend, PlaysSoundsOnARealDeviceToTheirEndAndThenLetsTheirPlayersGo) {
    PrivateSoundServer server;
    if (!server.ready())
        GTEST_SKIP() << "no private PulseAudio server: " << server.why();
    qputenv("PULSE_SERVER", server.address().toUtf8());
    QFile shipped(QStringLiteral(VORTELIA_GAME_DIR "/sound/into.mp3"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray music = shipped.readAll();
    TempGame game;
    // About a second and a half of the splash music.
    game.writeBytes(QStringLiteral("sound\\short.mp3"), music.left(music.size() / 4));
    game.writeBytes(QStringLiteral("sound\\long.mp3"), music);
    game.writeBytes(QStringLiteral("sound\\words.mp3"), "This is no music, only words.\r\n");
    const QString shortSound = game.path(QStringLiteral("sound\\short.mp3"));
    const QString longSound = game.path(QStringLiteral("sound\\long.mp3"));

    // How long the short sound lasts, by the decoder.
    QString error;
    auto decoder = Mp3Decoder::open(shortSound, error);
    ASSERT_TRUE(decoder) << error.toStdString();
    char piece[4096];
    while (decoder->read(piece, sizeof piece) > 0) {
    }
    const qint64 lastsMs = decoder->decodedBytes() / decoder->bytesPerFrame() * 1000 / decoder->sampleRate();
    ASSERT_GT(lastsMs, 500);

    QtSoundBackend backend;
    ASSERT_TRUE(backend.hasOutput());
    QString failure;
    QObject::connect(&backend, &QtSoundBackend::failed,
                     [&](const QString& path, const QString& reason) { failure = path + ": " + reason; });
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(backend.start(longSound), QString());
    ASSERT_EQ(backend.start(shortSound), QString());
    EXPECT_TRUE(backend.playing(longSound));
    EXPECT_TRUE(backend.playing(shortSound));
    backend.stop(longSound);
    EXPECT_FALSE(backend.playing(longSound));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.playing(shortSound); }, 15000))
        << "the player never went";
    // Played through, not dropped at the start.
    EXPECT_GE(clock.elapsed(), lastsMs - 100);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();

    const QString refused = backend.start(game.path(QStringLiteral("sound\\words.mp3")));
    EXPECT_TRUE(refused.startsWith(QStringLiteral("это не звук MP3"))) << refused.toStdString();
    EXPECT_FALSE(backend.playing(game.path(QStringLiteral("sound\\words.mp3"))));
}
