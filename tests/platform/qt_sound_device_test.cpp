// The sound backend on a real sound device: a private PulseAudio server with a null sink, one for
// the whole program, since the audio system connects to its server once per process.

#include "platform/mp3_decoder.h"
#include "platform/qt/qt_sound_backend.h"
#include "support/sound_server.h"
#include "support/temp_game.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cstdlib>
#include <memory>

using namespace vortelia;
using vortelia::testing::PrivateSoundServer;
using vortelia::testing::TempGame;

namespace {

struct SoundServerForAll : ::testing::Environment {
    void SetUp() override {
        server = std::make_unique<PrivateSoundServer>();
        if (server->ready())
            qputenv("PULSE_SERVER", server->address().toUtf8());
    }
    void TearDown() override { server.reset(); }
    std::unique_ptr<PrivateSoundServer> server;
};
SoundServerForAll* const sound =
    static_cast<SoundServerForAll*>(::testing::AddGlobalTestEnvironment(new SoundServerForAll));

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
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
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

// What the device plays, recorded from the null sink's monitor: a tone of a third of a second, far
// shorter than the buffer the sound server fills before it plays, and one of two seconds are
// each heard whole.
TEST(QtSoundBackend, TheDevicePlaysShortAndLongSoundsWhole) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    ASSERT_FALSE(ffmpeg.isEmpty() || parec.isEmpty()) << "ffmpeg and parec come with dev/setup";
    TempGame game;
    QtSoundBackend backend;
    ASSERT_TRUE(backend.hasOutput());

    for (const double seconds : {0.3, 2.0}) {
        SCOPED_TRACE(seconds);
        const QString tone = game.path(QStringLiteral("sound\\tone.mp3"));
        ASSERT_EQ(QProcess::execute(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                             QStringLiteral("-y"), QStringLiteral("-f"),
                                             QStringLiteral("lavfi"), QStringLiteral("-i"),
                                             QStringLiteral("sine=frequency=440:duration=%1").arg(seconds),
                                             QStringLiteral("-ac"), QStringLiteral("2"), tone}),
                  0);
        QProcess recorder;
        recorder.start(parec, {QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--raw"),
                               QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                               QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        QByteArray recorded;
        // Recording once the first bytes come.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                recorded += recorder.readAllStandardOutput();
                return !recorded.isEmpty();
            },
            10000));
        ASSERT_EQ(backend.start(tone), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.playing(tone); }, 15000));
        backend.stop(tone);
        recorder.terminate();
        ASSERT_TRUE(recorder.waitForFinished(5000));
        recorded += recorder.readAllStandardOutput();

        // The span from the first to the last sample above the noise floor.
        const auto* samples = reinterpret_cast<const qint16*>(recorded.constData());
        const qsizetype count = recorded.size() / 2;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(samples[i]) > 1000) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        ASSERT_GE(first, 0) << "nothing was heard";
        EXPECT_NEAR(static_cast<double>(last - first) / 44100, seconds, 0.05);
    }
}
