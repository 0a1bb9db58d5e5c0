// The real game with a real sound device: a private PulseAudio server with a null sink, started by
// the test. A sound file that is missing or not music gives the sound error box naming the command;
// after its OK the game goes on, and closing the quest screen still resets the flags. The server
// knows the game's music by the game's name, icon and role. The music carries on through every
// screen change that closes a track, and the launcher's game plays the splash sting whole as the
// splash shows, both recorded from the sink's monitor.

#include "e2e/e2e_flow.h"
#include "platform/mp3_decoder.h"
#include "support/sound_server.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

// The game in its copied folder, on the test's X server, playing to the private sound server.
void startGame(QProcess& process, const GameCopy& game, const PrivateSoundServer& sound) {
    QProcessEnvironment env = onTheDisplay();
    env.insert(QStringLiteral("PULSE_SERVER"), sound.address());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(game.root());
    process.start(game.path(QStringLiteral("game")), {});
    ASSERT_TRUE(process.waitForStarted(10000));
}

enum class Stage { Splash, Quest };

struct Row {
    const char* name;
    const char* file;    // in the game directory
    const char* command; // the sound command the box names
    Stage stage;         // the screen on which the command is sent
    bool garbage;        // text in place of music, or else no file at all
};
// Test names and failure messages show the row by its name, not its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

class SoundDevice : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
        if (!sound.ready())
            GTEST_SKIP() << "no private PulseAudio server: " << sound.why();
    }
    void TearDown() override { killAll(game.path(QStringLiteral("game"))); }

    void start() { startGame(process, game, sound); }
    QString errors() {
        stderr_ += QString::fromUtf8(process.readAllStandardError());
        return stderr_;
    }
    // A window of the game's title that is none of its screens: the sound error box.
    std::optional<unsigned long> waitForBox(std::chrono::milliseconds timeout) {
        const QSize screens[] = {splashSize, prologueSize, questSize, lastScreenSize};
        QElapsedTimer clock;
        clock.start();
        do {
            for (const auto& [window, size] : x.windows(gameTitle)) {
                if (std::find(std::begin(screens), std::end(screens), size) == std::end(screens))
                    return window;
            }
            process.waitForFinished(50); // returns early only if the game ended
        } while (clock.elapsed() < timeout.count() && process.state() == QProcess::Running);
        return std::nullopt;
    }
    // The box names the command; OK closes it and the game carries on.
    void acknowledgeBox(const char* command) {
        const auto box = waitForBox(20s);
        ASSERT_TRUE(box) << "no sound error box; stderr: " << errors().toStdString();
        // The game wrote the command to stderr before it showed the box; the pipe may not have
        // been read yet.
        QElapsedTimer clock;
        clock.start();
        while (!errors().contains(QLatin1String(command)) && clock.elapsed() < 5000 &&
               process.state() == QProcess::Running)
            process.waitForFinished(50);
        EXPECT_TRUE(errors().contains(QLatin1String(command))) << errors().toStdString();
        x.key(*box, XK_Return);
        clock.restart();
        while (x.exists(*box) && clock.elapsed() < 10000 && process.state() == QProcess::Running)
            process.waitForFinished(50);
        EXPECT_FALSE(x.exists(*box)) << "the box did not close on OK";
        // A crash on the way back from the box ends the game here or before the next screen.
        ASSERT_EQ(process.state(), QProcess::Running) << "the game ended after the box, exit code "
                                                      << process.exitCode() << "; " << errors().toStdString();
    }
    // From the menu through the prologue to the click on its begin label.
    bool toBeginLabel(std::optional<unsigned long> splash) {
        const auto menu = waitForNewWindow(x, menuSize, splash, 20s);
        EXPECT_TRUE(menu) << "no menu";
        if (!menu)
            return false;
        const bool started = startFromTheMenu(x, *menu);
        EXPECT_TRUE(started) << "no prologue";
        return started;
    }

    PrivateSoundServer sound;
    X11Session x;
    GameCopy game;
    QProcess process;
    QString stderr_;
};

TEST_P(SoundDevice, AFailedSoundIsReportedAndTheGameGoesOnToItsClosing) {
    const Row& row = GetParam();
    const QString file = QLatin1String(row.file);
    if (row.garbage)
        ASSERT_TRUE(game.write(file, "This is no music, only words.\r\n"));
    else
        ASSERT_TRUE(QFile::remove(game.path(file)));
    for (const char* flag : {"engdat/b.gdf", "engdat/c.gdf", "engdat/bc.gdf"})
        ASSERT_TRUE(game.write(QLatin1String(flag), "1\r\n"));

    start();
    // The splash is on screen before the sound system starts, so before any box.
    const auto splash = x.waitForWindow(gameTitle, 20s, splashSize);
    ASSERT_TRUE(splash) << "no splash";
    if (row.stage == Stage::Splash)
        acknowledgeBox(row.command);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(toBeginLabel(splash));
    // The quest music's box may come before the quest screen is first shown.
    if (row.stage == Stage::Quest)
        acknowledgeBox(row.command);
    if (HasFatalFailure())
        return;
    const auto quest = waitForNewWindow(x, questSize, std::nullopt, 10s);
    ASSERT_TRUE(quest) << "no quest screen";

    EXPECT_FALSE(errors().contains(QStringLiteral("no sound device"))) << "the sound device was not used";
    x.requestClose(*quest);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors().toStdString();
    EXPECT_EQ(process.exitCode(), 0) << errors().toStdString();
    for (const char* flag : {"engdat/b.gdf", "engdat/c.gdf", "engdat/bc.gdf"})
        EXPECT_EQ(game.read(QLatin1String(flag)), QByteArray("0\r\n")) << flag;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SoundDevice,
    ::testing::Values(
        Row{"IntroMissing", "sound/into.mp3", "play sound\\into.mp3", Stage::Splash, false},
        Row{"IntroGarbage", "sound/into.mp3", "play sound\\into.mp3", Stage::Splash, true},
        Row{"QuestMusicMissing", "sound/trackgp.mp3", "play sound\\trackgp.mp3", Stage::Quest, false},
        Row{"QuestMusicGarbage", "sound/trackgp.mp3", "play sound\\trackgp.mp3", Stage::Quest, true}),
    [](const ::testing::TestParamInfo<Row>& row) { return std::string(row.param.name); });

// What the desktop's sound settings show for the music: the client and its streams as the sound
// server holds them, once the splash music plays.
TEST(SoundDeviceIdentity, TheServerKnowsTheMusicByTheGamesNameIconAndRole) {
    X11Session x;
    ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
    PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound.why();
    GameCopy game;
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startGame(process, game, sound));

    std::vector<std::map<QString, QString>> streams;
    QElapsedTimer clock;
    clock.start();
    while ((streams = soundServerProperties(sound.address(), "sink-inputs", process.processId())).empty() &&
           clock.elapsed() < 20000 && process.state() == QProcess::Running)
        process.waitForFinished(100); // returns early only if the game ended
    ASSERT_FALSE(streams.empty()) << "the game never played on the sound server";
    const auto clients = soundServerProperties(sound.address(), "clients", process.processId());
    expectNamedAfterTheGame(clients, streams);
    killAll(game.path(QStringLiteral("game")));
}

// The RMS level (dBFS) of each 100-ms window of the recording from `from` on, for `count` windows;
// both channels together.
std::vector<double> levels(const std::vector<qint16>& s, qint64 from, int count) {
    constexpr qint64 window = MonitorRecording::rate / 10;
    std::vector<double> out;
    for (int w = 0; w < count; ++w) {
        double sum = 0;
        const qint64 begin = std::max<qint64>(from + w * window, 0) * 2;
        const qint64 end = std::min<qint64>(begin + window * 2, static_cast<qint64>(s.size()));
        for (qint64 i = begin; i < end; ++i)
            sum += double(s[size_t(i)]) * s[size_t(i)];
        const double rms = end > begin ? std::sqrt(sum / double(end - begin)) / 32768.0 : 0;
        out.push_back(rms > 0 ? 20 * std::log10(rms) : -120);
    }
    return out;
}

// The menu to the prologue, the prologue to the quest screen and the quest screen to the game-over
// screen each close the track that played and start the next: the closed one fades out while the
// next comes in, so that no 100-ms window from the click on falls more than 15 dB below the music's
// level in the second before it.
TEST(SoundDeviceChanges, TheMusicCarriesOnThroughEveryScreenChangeWithoutAHole) {
    X11Session x;
    ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
    PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound.why();
    qputenv("PULSE_SERVER", sound.address().toUtf8());
    MonitorRecording recording(20);
    qunsetenv("PULSE_SERVER");
    ASSERT_EQ(recording.failure(), "");
    // The recording keeps pace with the clock, or a change's place in it would be wrong.
    QElapsedTimer clock;
    clock.start();
    const qint64 first = recording.frames();
    const auto behindMs = [&] {
        return clock.elapsed() - (recording.frames() - first) * 1000 / MonitorRecording::rate;
    };
    GameCopy game;
    QProcess process;
    ASSERT_NO_FATAL_FAILURE(startGame(process, game, sound));
    const auto splash = x.waitForWindow(gameTitle, 20s, splashSize);
    ASSERT_TRUE(splash) << "no splash";
    const auto menu = waitForNewWindow(x, menuSize, splash, 20s);
    ASSERT_TRUE(menu) << "no menu";
    // The new screen's music plays on for a while before the next change.
    const auto playOn = [&](qint64 ms) {
        const qint64 until = recording.frames() + MonitorRecording::rate * ms / 1000;
        return recording.waitFor([&](const std::vector<qint16>& s) { return qint64(s.size() / 2) >= until; },
                                 int(ms) + 10000);
    };
    struct Change {
        const char* name;
        qint64 at; // the recorded frame when the change began
    };
    std::vector<Change> changes;
    ASSERT_TRUE(playOn(2500));

    EXPECT_LT(behindMs(), 250) << "the recording lags behind the clock";
    changes.push_back({"menu -> prologue", recording.frames()});
    x.click(*menu, {536 + 120, 216 + 20});
    const auto prologue = waitForNewWindow(x, prologueSize, std::nullopt, 10s);
    ASSERT_TRUE(prologue) << "no prologue";
    ASSERT_TRUE(playOn(2500));

    EXPECT_LT(behindMs(), 250) << "the recording lags behind the clock";
    changes.push_back({"prologue -> quest", recording.frames()});
    x.click(*prologue, {304 + 92, 504 + 20});
    const auto quest = waitForNewWindow(x, questSize, std::nullopt, 10s);
    ASSERT_TRUE(quest) << "no quest screen";
    ASSERT_TRUE(playOn(2500));

    // F8 loads a passage and plays nothing; the game-over row comes with one of the clicks after it.
    EXPECT_LT(behindMs(), 250) << "the recording lags behind the clock";
    changes.push_back({"quest -> game over", recording.frames()});
    const auto over = pressF8AndEnd(x, *quest);
    ASSERT_TRUE(over) << "no game-over screen";
    ASSERT_TRUE(playOn(2500));

    const std::vector<qint16>& s = recording.samples();
    constexpr qint64 second = MonitorRecording::rate;
    for (size_t c = 0; c < changes.size(); ++c) {
        const Change& change = changes[c];
        const qint64 next = c + 1 < changes.size() ? changes[c + 1].at : qint64(s.size() / 2) - second / 2;
        const std::vector<double> before = levels(s, change.at - second, 10);
        double sum = 0;
        for (const double l : before)
            sum += std::pow(10, l / 10);
        const double level = 10 * std::log10(sum / double(before.size()));
        const std::vector<double> after = levels(s, change.at, int((next - change.at) * 10 / second));
        std::string figures;
        for (const double l : after)
            figures += std::to_string(int(std::lround(l))) + " ";
        std::printf("%s: %.1f dBFS before, then %s\n", change.name, level, figures.c_str());
        const auto lowest = std::min_element(after.begin(), after.end());
        ASSERT_NE(lowest, after.end());
        EXPECT_GE(*lowest, level - 15)
            << change.name << ": the music drops from " << level << " dBFS to " << *lowest << " dBFS, "
            << (lowest - after.begin()) * 100 << " ms after the change began; windows: " << figures;
    }
    killAll(game.path(QStringLiteral("game")));
}

// The whole file as the game's decoder gives it, left and right interleaved.
std::vector<qint16> decodedFile(const QString& path) {
    std::vector<qint16> all;
    QString error;
    auto decoder = vortelia::Mp3Decoder::open(path, error);
    if (!decoder)
        return all;
    char piece[4096];
    for (qint64 n; (n = decoder->read(piece, sizeof piece)) > 0;) {
        const auto* samples = reinterpret_cast<const qint16*>(piece);
        all.insert(all.end(), samples, samples + n / 2);
    }
    return all;
}

// The first and last frame louder than about -60 dBFS on either channel, or -1.
std::pair<qint64, qint64> heardSpan(const std::vector<qint16>& s, qint64 from) {
    constexpr int heard = 33;
    qint64 first = -1, last = -1;
    for (qint64 i = std::max<qint64>(from, 0) * 2; i < qint64(s.size()); ++i) {
        if (std::abs(s[size_t(i)]) > heard) {
            if (first < 0)
                first = i / 2;
            last = i / 2;
        }
    }
    return {first, last};
}

// Started by the launcher, the game plays its splash sting as the splash shows, and the whole of it,
// to its last note.
TEST(SoundDeviceLauncher, TheSplashStingPlaysWholeAsTheSplashShows) {
    X11Session x;
    ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
    PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "no private PulseAudio server: " << sound.why();
    qputenv("PULSE_SERVER", sound.address().toUtf8());
    MonitorRecording recording(20);
    qunsetenv("PULSE_SERVER");
    ASSERT_EQ(recording.failure(), "");
    GameCopy game;
    const std::vector<qint16> sting = decodedFile(game.path(QStringLiteral("sound/into.mp3")));
    const auto [stingFirst, stingLast] = heardSpan(sting, 0);
    ASSERT_GE(stingFirst, 0) << "the sting's file is silent";

    QProcess launcher;
    QProcessEnvironment env = onTheDisplay();
    env.insert(QStringLiteral("PULSE_SERVER"), sound.address());
    launcher.setProcessEnvironment(env);
    launcher.setWorkingDirectory(game.root());
    const qint64 launched = recording.frames();
    launcher.start(game.path(QStringLiteral("Prelaunch")), {});
    ASSERT_TRUE(launcher.waitForStarted(10000));
    const auto splash = x.waitForWindow(gameTitle, 25s, splashSize);
    ASSERT_TRUE(splash) << "the launcher did not start the game";
    const qint64 shown = recording.frames();
    // The menu's music begins 6.258 s after the splash; the sting is over before.
    constexpr qint64 rate = MonitorRecording::rate;
    ASSERT_TRUE(recording.waitFor(
        [&](const std::vector<qint16>& s) { return qint64(s.size() / 2) >= shown + 6 * rate; }, 20000));
    std::vector<qint16> s = recording.samples();
    s.resize(size_t(shown + 6 * rate) * 2);
    const auto [first, last] = heardSpan(s, launched);
    ASSERT_GE(first, 0) << "the sting was never heard";
    EXPECT_GE(first, shown - rate / 4) << "the sting began before the splash showed";
    EXPECT_LE(first, shown + rate / 4)
        << "the sting began " << (first - shown) * 1000 / rate << " ms after the splash showed";
    // Each 100-ms window of the file is heard in order and as loud. A sink starved of time under a
    // loaded machine may pause for a moment, which delays what follows and loses nothing: up to
    // 0.3 s of such pauses pass.
    constexpr qint64 window = rate / 10, step = rate / 1000, mostDelay = rate * 3 / 10;
    const int windows = int((stingLast - stingFirst) / window);
    qint64 delay = 0; // frames the recording runs behind the file
    for (int w = 0; w < windows; ++w) {
        const double want = levels(sting, stingFirst + w * window, 1)[0];
        qint64 d = delay;
        while (d <= mostDelay && std::abs(levels(s, first + w * window + d, 1)[0] - want) > 1.0)
            d += step;
        if (d > mostDelay) {
            ADD_FAILURE() << "100-ms window " << w << " of the sting (" << want
                          << " dBFS in the file) was not heard; "
                          << "there: " << levels(s, first + w * window + delay, 1)[0] << " dBFS";
            break;
        }
        delay = d;
    }
    EXPECT_NEAR(double(last - first - delay) / rate, double(stingLast - stingFirst) / rate, 0.05)
        << "its length, " << delay * 1000 / rate << " ms of pauses left out";
    killAll(game.path(QStringLiteral("game")));
}

} // namespace
