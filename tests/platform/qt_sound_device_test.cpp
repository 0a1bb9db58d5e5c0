// The sound backend on a real sound device: a private PulseAudio server with a null sink, one for
// the whole program, since the audio system connects to its server once per process. What the
// device plays is recorded from the sink's monitor and compared with the decoded file.

#include "platform/mp3_decoder.h"
#include "platform/qt/qt_sound.h"
#include "platform/qt/qt_sound_backend.h"
#include "support/sound_server.h"
#include "support/temp_game.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

using namespace vortelia;
using vortelia::testing::expectNamedAfterTheGame;
using vortelia::testing::MonitorRecording;
using vortelia::testing::PrivateSoundServer;
using vortelia::testing::soundServerProperties;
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

constexpr qint64 kRate = MonitorRecording::rate;
// About -60 dBFS: what counts as heard.
constexpr int kHeard = 33;
using Samples = std::vector<qint16>;

// The whole sound as the game's decoder gives it, left and right interleaved.
Samples decoded(const QString& path) {
    QString error;
    auto decoder = Mp3Decoder::open(path, error);
    Samples all;
    if (!decoder)
        return all;
    char piece[4096];
    for (qint64 n; (n = decoder->read(piece, sizeof piece)) > 0;) {
        const auto* samples = reinterpret_cast<const qint16*>(piece);
        all.insert(all.end(), samples, samples + n / 2);
    }
    return all;
}

// How long a sound lasts, by the decoder.
qint64 lengthMs(const QString& path) {
    return static_cast<qint64>(decoded(path).size() / 2) * 1000 / kRate;
}

// A stereo MP3 at 44.1 kHz made by ffmpeg from one expression of t per channel, "left|right".
void makeSound(const QString& path, const QString& channels, double seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    ASSERT_FALSE(ffmpeg.isEmpty()) << "ffmpeg comes with dev/setup";
    ASSERT_EQ(
        QProcess::execute(
            ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("aevalsrc=%1:s=%2:d=%3").arg(channels).arg(kRate).arg(seconds), path}),
        0);
}

qint64 frames(const Samples& s) {
    return static_cast<qint64>(s.size() / 2);
}
int at(const Samples& s, qint64 frame, int channel) {
    return s[static_cast<size_t>(frame * 2 + channel)];
}

// The first frame from `from` on that is heard on the channel, or -1.
qint64 firstHeard(const Samples& s, int channel, qint64 from = 0) {
    for (qint64 f = std::max<qint64>(from, 0); f < frames(s); ++f) {
        if (std::abs(at(s, f, channel)) > kHeard)
            return f;
    }
    return -1;
}
// The last frame at or above the level on the channel, or -1.
qint64 lastAbove(const Samples& s, int channel, int level) {
    for (qint64 f = frames(s) - 1; f >= 0; --f) {
        if (std::abs(at(s, f, channel)) >= level)
            return f;
    }
    return -1;
}

// Whether the recording from frame `recAt` is the file from frame `fileAt` on the channel, for
// `count` frames, to within the sound server's rounding.
bool holds(const Samples& rec, qint64 recAt, const Samples& file, qint64 fileAt, qint64 count, int channel) {
    if (recAt < 0 || fileAt < 0 || recAt + count > frames(rec) || fileAt + count > frames(file))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        if (std::abs(at(rec, recAt + i, channel) - at(file, fileAt + i, channel)) > 2)
            return false;
    }
    return true;
}

// Where in the file the recording's frame lies (searching the file's first ten seconds), or -1.
qint64 whereInFile(const Samples& rec, qint64 recAt, const Samples& file, int channel) {
    for (qint64 f = 0; f < std::min(frames(file), 10 * kRate); ++f) {
        if (holds(rec, recAt, file, f, kRate / 100, channel))
            return f;
    }
    return -1;
}

// The sound on this channel of the recording begins with the file's first sound and goes on as
// the file does for a tenth of a second.
void expectWholeStart(const Samples& rec, const Samples& file, int channel, const char* what) {
    const qint64 fileStart = firstHeard(file, channel);
    const qint64 recStart = firstHeard(rec, channel);
    ASSERT_GE(fileStart, 0) << what << ": the file is silent";
    ASSERT_GE(recStart, 0) << what << ": nothing was heard";
    bool whole = false;
    // The first frame heard may lie a few frames either way of the file's: the server rounds.
    for (qint64 shift = -4; shift <= 4 && !whole; ++shift)
        whole = holds(rec, recStart + shift, file, fileStart, kRate / 10, channel);
    if (whole)
        return;
    const qint64 found = whereInFile(rec, recStart + kRate / 50, file, channel);
    ADD_FAILURE() << what << ": the first sound heard is not the file's first; 20 ms after it the file is at "
                  << (found < 0 ? std::string("no place in its first 10 s")
                                : std::to_string((found - fileStart) * 1000 / kRate - 20) +
                                      " ms past its first sound");
}

// The largest step between neighbouring samples of the channel in [from, to), in full scale.
double largestStep(const Samples& s, int channel, qint64 from, qint64 to) {
    int largest = 0;
    for (qint64 f = std::max<qint64>(from, 1); f < std::min(to, frames(s)); ++f)
        largest = std::max(largest, std::abs(at(s, f, channel) - at(s, f - 1, channel)));
    return largest / 32768.0;
}

// A window of `ms` recorded after the frame.
auto recordedPast(qint64 frame, qint64 ms) {
    return [frame, ms](const Samples& s) { return frame >= 0 && frames(s) > frame + kRate * ms / 1000; };
}

// The sound server's variables in this process's environment, one "NAME=value" a line.
QString pulseVariables() {
    QStringList found = QProcessEnvironment::systemEnvironment().toStringList().filter(
        QRegularExpression(QStringLiteral("^PULSE_")));
    found.sort();
    return found.join(u'\n');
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
    EXPECT_TRUE(refused.startsWith(QStringLiteral("файл не в формате MP3"))) << refused.toStdString();
    EXPECT_FALSE(backend.playing(game.path(QStringLiteral("sound\\words.mp3"))));
    // The backend goes with the long sound still playing.
}

// A tone of a third of a second, far shorter than the buffer the sound server fills before it
// plays, and one of two seconds are each heard whole.
TEST(QtSoundBackend, TheDevicePlaysShortAndLongSoundsWhole) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    TempGame game;
    QtSoundBackend backend;
    ASSERT_TRUE(backend.hasOutput());

    for (const double seconds : {0.3, 2.0}) {
        SCOPED_TRACE(seconds);
        const QString tone = game.path(QStringLiteral("sound\\tone.mp3"));
        makeSound(tone, QStringLiteral("0.3*sin(2*PI*440*t)|0.3*sin(2*PI*440*t)"), seconds);
        MonitorRecording recording(20);
        ASSERT_EQ(recording.failure(), "");
        ASSERT_EQ(backend.start(tone), QString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !backend.playing(tone); }, 15000));
        const Samples& s = recording.samples();
        const qint64 first = firstHeard(s, 0);
        ASSERT_GE(first, 0) << "nothing was heard";
        const qint64 last = lastAbove(s, 0, kHeard + 1);
        EXPECT_NEAR(static_cast<double>(last - first) / kRate, seconds, 0.05);
    }
}

namespace {

// The loudest sample of the channel in each window of `ms` from `from` to `to`, in full scale: the
// level of a steady tone, window by window.
std::vector<double> envelope(const Samples& s, int channel, qint64 from, qint64 to, qint64 ms) {
    std::vector<double> levels;
    const qint64 window = kRate * ms / 1000;
    for (qint64 f = std::max<qint64>(from, 0); f + window <= std::min(to, frames(s)); f += window) {
        int loudest = 0;
        for (qint64 i = f; i < f + window; ++i)
            loudest = std::max(loudest, std::abs(at(s, i, channel)));
        levels.push_back(loudest / 32768.0);
    }
    return levels;
}

// The frame after `from` from which a quarter of a second of silence follows on the channel, once
// recorded; the last frame heard before it.
qint64 lastHeardBeforeSilence(const Samples& s, int channel, qint64 from) {
    qint64 end = frames(s) - 1;
    while (end > from && std::abs(at(s, end, channel)) <= kHeard)
        --end;
    return end;
}

} // namespace

// A close fades the sound out under what plays next: the level falls smoothly for a few hundred
// milliseconds, with no step from one 20-ms window to the next and no click, where a cut would
// step by up to 0.7 and a fade of a few milliseconds would drop the whole level in one window.
TEST(QtSoundBackend, AClosedSoundFadesOutSmoothlyWithoutAClick) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    TempGame game;
    const QString tone = game.path(QStringLiteral("sound\\tone.mp3"));
    // 220 Hz at 0.7 of full scale: its own steps are at most 0.7 * 2 pi * 220 / 44100 = 0.022.
    makeSound(tone, QStringLiteral("0.7*sin(2*PI*220*t)|0.7*sin(2*PI*220*t)"), 3);
    QtSoundBackend backend;
    MonitorRecording recording(20);
    ASSERT_EQ(recording.failure(), "");

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 from = recording.frames();
        ASSERT_EQ(backend.start(tone), QString());
        // Heard for a third of a second, then closed.
        qint64 onset = -1;
        ASSERT_TRUE(recording.waitFor(
            [&](const Samples& s) { return recordedPast(onset = firstHeard(s, 0, from), 330)(s); }, 10000))
            << "the tone was never heard";
        const qint64 closedAt = recording.frames();
        backend.stop(tone);
        // Until a quarter of a second of silence follows.
        qint64 end = -1;
        ASSERT_TRUE(recording.waitFor(
            [&](const Samples& s) {
                return recordedPast(end = lastHeardBeforeSilence(s, 0, closedAt), 250)(s);
            },
            10000))
            << "the tone did not stop";
        const Samples& s = recording.samples();
        EXPECT_LT(largestStep(s, 0, closedAt, end + kRate / 100), 0.04) << "the close clicks";

        // The fade: from the first 20-ms window below 0.9 of the tone's level to the last sample heard.
        const std::vector<double> levels = envelope(s, 0, closedAt, end + 1, 20);
        const auto fading =
            std::find_if(levels.begin(), levels.end(), [](double l) { return l < 0.9 * 0.7; });
        ASSERT_NE(fading, levels.end()) << "the tone never faded";
        const qint64 fadeFrom = closedAt + (fading - levels.begin()) * kRate / 50;
        const qint64 fadeMs = (end - fadeFrom) * 1000 / kRate;
        EXPECT_GE(fadeMs, 300) << "the fade is too short to bridge a screen change";
        EXPECT_LE(fadeMs, 1000) << "the fade is too long";
        EXPECT_LE((fadeFrom - closedAt) * 1000 / kRate, QtSoundBackend::bufferUs / 1000 + 300)
            << "the fade began too late after the close";
        for (auto l = fading; l != levels.end() && l + 1 != levels.end(); ++l) {
            const auto window = l - levels.begin();
            EXPECT_LE(*(l + 1), *l + 0.01) << "the level rises again in the fade, window " << window;
            EXPECT_GE(*(l + 1), *l - 0.08) << "the level steps down in the fade, window " << window;
        }
    }
}

// The same sound played again while it plays, closed and played again: the old players fade under
// the new ones. The program ending then ends the fades quickly: the sound stops within a short
// fade of what the sink still holds, with no click.
TEST(QtSoundBackend, APlayDuringAFadeAndTheEndOfTheProgramNeitherClickNorWait) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    TempGame game;
    const QString tone = game.path(QStringLiteral("sound\\tone.mp3"));
    // Two of them together stay below full scale: their steps, at most 0.8 * 2 pi * 220 / 44100 = 0.025.
    // The tone's own start rises over 10 ms, as the music's does: what clicks here is the backend.
    makeSound(tone, QStringLiteral("0.4*min(t/0.01\\,1)*sin(2*PI*220*t)|0"), 3);
    MonitorRecording recording(20);
    ASSERT_EQ(recording.failure(), "");
    qint64 endedAt = -1;
    {
        QtSoundBackend backend;
        ASSERT_EQ(backend.start(tone), QString());
        ASSERT_TRUE(recording.waitFor(
            [&](const Samples& s) { return recordedPast(firstHeard(s, 0), 330)(s); }, 10000))
            << "the tone was never heard";
        const qint64 againAt = recording.frames();
        ASSERT_EQ(backend.start(tone), QString());
        EXPECT_TRUE(backend.playing(tone));
        ASSERT_TRUE(recording.waitFor(
            [&](const Samples& s) { return frames(s) > againAt + kRate * 400 / 1000; }, 10000));
        backend.stop(tone);
        EXPECT_FALSE(backend.playing(tone));
        ASSERT_EQ(backend.start(tone), QString());
        ASSERT_TRUE(recording.waitFor(
            [&](const Samples& s) { return frames(s) > againAt + kRate * 900 / 1000; }, 10000));
        endedAt = recording.frames();
    }
    qint64 end = -1;
    ASSERT_TRUE(recording.waitFor(
        [&](const Samples& s) { return recordedPast(end = lastHeardBeforeSilence(s, 0, endedAt), 250)(s); },
        10000))
        << "the sound did not stop after the end";
    const Samples& s = recording.samples();
    // From when both players had long been playing to the silence: the end's fades.
    EXPECT_LT(largestStep(s, 0, endedAt - kRate / 5, end + kRate / 100), 0.04) << "the end clicks";
    EXPECT_LE((end - endedAt) * 1000 / kRate,
              (QtSoundBackend::bufferUs + QtSoundBackend::endFadeUs) / 1000 + 100)
        << "the end waited for a long fade";
}

// Every sound starts at its first sample, also when no other client keeps the sink's latency
// short and the sink takes a large share ahead, as on a desktop where the game plays alone: the
// first sound, on an idle sink, on the left; one started while it plays, on the right.
TEST(QtSoundBackend, EverySoundStartsAtItsFirstSampleAlsoWhenTheSinkRunsFarAhead) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    TempGame game;
    const QString left = game.path(QStringLiteral("sound\\left.mp3"));
    const QString right = game.path(QStringLiteral("sound\\right.mp3"));
    makeSound(left, QStringLiteral("0.5*sin(2*PI*330*t)|0"), 3);
    makeSound(right, QStringLiteral("0|0.5*sin(2*PI*550*t)"), 3);
    MonitorRecording recording(2000);
    ASSERT_EQ(recording.failure(), "");
    QtSoundBackend backend;

    ASSERT_EQ(backend.start(left), QString());
    ASSERT_TRUE(
        recording.waitFor([&](const Samples& s) { return recordedPast(firstHeard(s, 0), 1000)(s); }, 15000));
    ASSERT_EQ(backend.start(right), QString());
    backend.stop(left);
    ASSERT_TRUE(
        recording.waitFor([&](const Samples& s) { return recordedPast(firstHeard(s, 1), 500)(s); }, 15000));
    backend.stop(right);
    expectWholeStart(recording.samples(), decoded(left), 0, "the first sound");
    expectWholeStart(recording.samples(), decoded(right), 1, "the sound started while another played");
}

// Commands sent before the sound system has loaded wait, and once it has, every sound they play
// starts at its first sample: the splash music is such a command.
TEST(QtSoundService, SoundsPlayedBeforeTheSoundSystemLoadsStartAtTheirFirstSample) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    TempGame game;
    makeSound(game.path(QStringLiteral("sound\\left.mp3")), QStringLiteral("0.5*sin(2*PI*330*t)|0"), 2);
    makeSound(game.path(QStringLiteral("sound\\right.mp3")), QStringLiteral("0|0.5*sin(2*PI*550*t)"), 2);
    MonitorRecording recording(2000);
    ASSERT_EQ(recording.failure(), "");
    const GameDirectory files(game.root());
    QtSoundService service(files, QStringLiteral(VORTELIA_GAME_DIR));
    service.execute(QStringLiteral("play sound\\left.mp3"));
    service.execute(QStringLiteral("play sound\\right.mp3"));
    ASSERT_FALSE(service.started());
    service.startNow();

    ASSERT_TRUE(recording.waitFor(
        [&](const Samples& s) {
            return recordedPast(firstHeard(s, 0), 500)(s) && recordedPast(firstHeard(s, 1), 500)(s);
        },
        15000))
        << "not both were heard";
    service.execute(QStringLiteral("close sound\\left.mp3"));
    service.execute(QStringLiteral("close sound\\right.mp3"));
    expectWholeStart(recording.samples(), decoded(game.path(QStringLiteral("sound\\left.mp3"))), 0,
                     "the first");
    expectWholeStart(recording.samples(), decoded(game.path(QStringLiteral("sound\\right.mp3"))), 1,
                     "the second");
}

// The sound server shows the game, its icon and its role for the client and for every stream it
// plays, which is how the desktop's sound settings name the music. The environment the game and
// what it starts see is left as it was, a property the player set there included.
TEST(QtSoundBackend, NamesTheGameToTheSoundServerAndLeavesTheEnvironmentAsItWas) {
    if (!sound->server->ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound->server->why();
    const QString before = pulseVariables();
    TempGame game;
    const QString tone = game.path(QStringLiteral("sound\\tone.mp3"));
    makeSound(tone, QStringLiteral("0.3*sin(2*PI*440*t)|0.3*sin(2*PI*440*t)"), 2);
    QtSoundBackend backend;
    EXPECT_EQ(pulseVariables(), before);
    ASSERT_EQ(backend.start(tone), QString());
    std::vector<std::map<QString, QString>> streams;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !(streams =
                         soundServerProperties(QString(), "sink-inputs", QCoreApplication::applicationPid()))
                        .empty();
        },
        10000))
        << "the sound server never had the stream";
    const auto clients = soundServerProperties(QString(), "clients", QCoreApplication::applicationPid());
    expectNamedAfterTheGame(clients, streams);

    qputenv("PULSE_PROP_media.role", "music");
    const QString theirs = pulseVariables();
    { const QtSoundBackend another; }
    EXPECT_EQ(pulseVariables(), theirs);
    qunsetenv("PULSE_PROP_media.role");
}
