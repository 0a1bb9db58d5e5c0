// The real game against broken game directories, one row per fault: each row says what the game
// must do — go on with its documented fallback, or report the failure naming the file and end
// with a non-zero status — and never hang, crash, leave a flag file other than "0" CR LF or
// "1" CR LF, leave a temporary file or remove a file of the player's. Runs without a sound device.

#include "e2e/e2e_flow.h"

#include <X11/keysym.h>

#include <QBuffer>
#include <QImage>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

// How far the row plays.
enum class Walk {
    MenuExit,        // to the menu, then its exit hot spot
    QuestClose,      // to the quest screen, then close it
    QuestClickClose, // to the quest screen, click slot 1 ("Виртуальный ресторан"), close
    QuestClickFails, // to the quest screen, click slot 1, which fails
    QuestF8Fails,    // to the quest screen, F8, which fails
    SecondGame,      // to the quest screen, a second game in the same folder, then click slot 1, close
    NoWindow,        // no window at all: the game says why on stderr and ends with status 1
    AboutSignal,     // to About while its readme loads, then SIGTERM: ended within a second
    AboutBack,       // to About while its readme loads, «Назад»: the menu within a second, its exit
    AboutTrips,      // menu <-> About ten times, the memory flat meanwhile; the menu's exit
    QuestClickFailsThenSignal, // slot 1 fails; SIGTERM while the report waits: ended within a second
    QuestCloseFailsThenSignal, // the closing's reset fails; SIGTERM while that report waits
    QuestSignal,               // SIGTERM on the quest screen: ended within a second
    QuestWarningSignal,        // SIGTERM while a sound warning waits: the quest's closing, at once
    SecondGameOnSplash,        // a second game during the first one's splash: its report above the menu
};

struct Row {
    const char* name;
    std::function<void(GameCopy&)> breakIt;
    Walk walk;
    bool failureReported; // a report names `named` and the status is non-zero
    const char* named;
    std::map<QString, QByteArray> flags; // what each flag file holds afterwards ("<missing>")
    bool asPlayer = false;               // needs a user whom file permissions bind
    std::function<void(const GameCopy&)> alsoCheck = {};
    const char* warnsOf = nullptr; // a sound warning naming it shows once the quest screen is up
    const char* says = nullptr;    // what stderr says besides
    rlim_t addressSpace = 0;       // the game's address space is limited to this many bytes
    bool withoutDisplay = false;   // started with no display named
    rlim_t openFiles = 0;          // the game may hold this many files open, hard limit too
};
// Test names and failure messages show the row by its name, not its bytes.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const std::map<QString, QByteArray> reset{{"b.gdf", "0\r\n"}, {"c.gdf", "0\r\n"}, {"bc.gdf", "0\r\n"}};
const std::map<QString, QByteArray> shipped = reset;
// The limit under which a load once ran out of memory, with no report, on a 200 MB passage.
constexpr rlim_t limitedMemory = rlim_t{1400000} * 1024;

void writeFile(GameCopy& game, const char* path, const QByteArray& bytes) {
    QFile::remove(game.path(QLatin1String(path)));
    ASSERT_TRUE(game.write(QLatin1String(path), bytes)) << path;
}
void remove(GameCopy& game, const char* path) {
    QFileInfo info(game.path(QLatin1String(path)));
    if (info.isDir())
        QDir(info.filePath()).removeRecursively();
    else
        QFile::remove(info.filePath());
}
void makeReadOnly(GameCopy& game, const char* path) {
    QFile::setPermissions(game.path(QLatin1String(path)), QFile::ReadOwner | QFile::ExeOwner |
                                                              QFile::ReadOther | QFile::ExeOther |
                                                              QFile::ReadGroup | QFile::ExeGroup);
}
void makePipe(GameCopy& game, const char* path) {
    remove(game, path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(game.path(QLatin1String(path))).constData(), 0600), 0) << path;
}
// A file that reads as `size` zero bytes and takes no room on the disk.
void makeSparse(GameCopy& game, const char* path, qint64 size) {
    QFile file(game.path(QLatin1String(path)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size)) << path;
}
QByteArray garbage(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7919 + 13) % 256);
    return bytes;
}
// A cursor file whose one image declares 100000 x 100000 pixels.
QByteArray hugeCursor() {
    QByteArray b;
    const auto put16 = [&](int v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto put32 = [&](quint32 v) { put16(v & 0xffff), put16(v >> 16); };
    put16(0), put16(2), put16(1);                                 // reserved, cursor, one image
    b.append(4, '\0'), put16(0), put16(0), put32(40), put32(22);  // entry
    put32(40), put32(100000), put32(200000), put16(1), put16(32); // BITMAPINFOHEADER
    b.append(24, '\0');
    return b;
}

// A cursor file of 60 entries of 256 x 256 pixels that share one small PNG: little on disk, its
// pictures take 16 MB.
QByteArray largeCursor() {
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x <= y / 2; ++x)
            image.setPixel(x, y, qRgb(200, 40, 40));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    constexpr int entries = 60;
    QByteArray b;
    const auto put16 = [&](int v) { b.append(char(v & 0xff)).append(char((v >> 8) & 0xff)); };
    const auto put32 = [&](quint32 v) { put16(v & 0xffff), put16(v >> 16); };
    put16(0), put16(2), put16(entries); // reserved, cursor, images
    for (int i = 0; i < entries; ++i) {
        b.append(4, '\0'); // 256 x 256, no palette
        put16(0), put16(0), put32(png.size()), put32(6 + 16 * entries);
    }
    return b + png;
}
// The readme at the load limit.
QByteArray limitReadme(char fill) {
    return QByteArray(16 * 1024 * 1024, fill);
}

const Row rows[] = {
    {"story_missing", [](GameCopy& g) { remove(g, "text/gt1.tf"); }, Walk::QuestClose, false, "", reset},
    {"story_empty", [](GameCopy& g) { writeFile(g, "text/gt1.tf", ""); }, Walk::QuestClose, false, "", reset},
    {"story_folder", [](GameCopy& g) { remove(g, "text/gt1.tf"), QDir().mkpath(g.path("text/gt1.tf")); },
     Walk::QuestClose, false, "", reset},
    {"story_unreadable", [](GameCopy& g) { QFile::setPermissions(g.path("text/gt1.tf"), {}); },
     Walk::QuestClose, false, "", reset, true},
    {"story_garbage", [](GameCopy& g) { writeFile(g, "text/gt1.tf", garbage(100000)); }, Walk::QuestClose,
     false, "", reset},
    {"story_one_10MB_line", [](GameCopy& g) { writeFile(g, "text/gt1.tf", QByteArray(10 << 20, 'x')); },
     Walk::QuestClose, false, "", reset},
    {"story_missing_after_F8", [](GameCopy& g) { remove(g, "text/gt57.tf"); }, Walk::QuestF8Fails, true,
     "text/gt57.tf", shipped},
    {"flag_missing",
     [](GameCopy& g) { remove(g, "engdat/c.gdf"); },
     Walk::QuestClickFails,
     true,
     "engdat/c.gdf",
     {{"b.gdf", "0\r\n"}, {"c.gdf", "<missing>"}, {"bc.gdf", "0\r\n"}}},
    {"flag_2", [](GameCopy& g) { writeFile(g, "engdat/b.gdf", "2\r\n"); }, Walk::QuestClickClose, false, "",
     reset},
    {"flag_empty", [](GameCopy& g) { writeFile(g, "engdat/b.gdf", ""); }, Walk::QuestClickClose, false, "",
     reset},
    {"flag_without_crlf", [](GameCopy& g) { writeFile(g, "engdat/c.gdf", "1"); }, Walk::QuestClickClose,
     false, "", reset},
    {"flag_1MB", [](GameCopy& g) { writeFile(g, "engdat/bc.gdf", QByteArray(1 << 20, '1')); },
     Walk::QuestClickClose, false, "", reset},
    {"engdat_missing",
     [](GameCopy& g) { remove(g, "engdat"); },
     Walk::QuestClickFails,
     true,
     "engdat/c.gdf",
     {{"b.gdf", "<missing>"}, {"c.gdf", "<missing>"}, {"bc.gdf", "<missing>"}}},
    {"engdat_read_only",
     [](GameCopy& g) {
         QFile::setPermissions(g.path("engdat"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
     },
     Walk::QuestClickClose, true, "engdat/b.gdf", shipped, true},
    {"flag_symlink",
     [](GameCopy& g) {
         writeFile(g, "outside.txt", "keep\n");
         remove(g, "engdat/b.gdf");
         ASSERT_TRUE(QFile::link(g.path("outside.txt"), g.path("engdat/b.gdf")));
     },
     Walk::QuestClickClose, false, "", reset, false,
     [](const GameCopy& g) {
         EXPECT_EQ(g.read("outside.txt"), QByteArray("keep\n")) << "written through the link";
         EXPECT_FALSE(QFileInfo(g.path("engdat/b.gdf")).isSymLink());
     }},
    {"cursor_missing", [](GameCopy& g) { remove(g, "cursor/cur.cgf"); }, Walk::MenuExit, false, "", shipped},
    {"cursor_empty", [](GameCopy& g) { writeFile(g, "cursor/cur.cgf", ""); }, Walk::MenuExit, false, "",
     shipped},
    {"cursor_truncated",
     [](GameCopy& g) {
         const QByteArray whole = g.read("cursor/cur.cgf");
         writeFile(g, "cursor/cur.cgf", whole.left(whole.size() / 2));
     },
     Walk::MenuExit, false, "", shipped},
    {"cursor_huge_sizes", [](GameCopy& g) { writeFile(g, "cursor/cur.cgf", hugeCursor()); }, Walk::MenuExit,
     false, "", shipped},
    {"cursor_huge_frame_count",
     [](GameCopy& g) {
         QByteArray ani = g.read("cursor/cur.cgf");
         const qsizetype header = ani.indexOf("anih");
         ASSERT_GT(header, 0);
         for (int i = 0; i < 4; ++i)
             ani[header + 8 + 4 + i] = '\x7f'; // frame count
         writeFile(g, "cursor/cur.cgf", ani);
     },
     Walk::MenuExit, false, "", shipped},
    {"sound_missing",
     [](GameCopy& g) { remove(g, "sound/trackgp.mp3"); },
     Walk::QuestClose,
     false,
     "",
     reset,
     false,
     {},
     "trackgp.mp3"},
    {"sound_garbage",
     [](GameCopy& g) {
         for (const char* s : {"sound/into.mp3", "sound/menu.mp3", "sound/intoeng.mp3", "sound/trackgp.mp3"})
             writeFile(g, s, garbage(5000));
     },
     Walk::QuestClose, false, "", reset},
    {"fonts_missing", [](GameCopy& g) { remove(g, "fonts"); }, Walk::QuestClose, false, "", reset},
    {.name = "player_files_in_engdat",
     .breakIt =
         [](GameCopy& g) {
             writeFile(g, "engdat/b.gdf.backup", "1\r\n");
             writeFile(g, "engdat/c.gdf.notes1", "notes");
             writeFile(g, "engdat/bc.gdf.a1B2c3", "");
         },
     .walk = Walk::QuestClickClose,
     .failureReported = false,
     .named = "",
     .flags = {{"b.gdf", "0\r\n"},
               {"c.gdf", "0\r\n"},
               {"bc.gdf", "0\r\n"},
               {"b.gdf.backup", "1\r\n"},
               {"c.gdf.notes1", "notes"},
               {"bc.gdf.a1B2c3", ""}}},
    {.name = "second_game_in_the_same_folder",
     .breakIt = [](GameCopy&) {},
     .walk = Walk::SecondGame,
     .failureReported = false,
     .named = "",
     .flags = reset},
    {.name = "story_sparse_100GiB_after_F8",
     .breakIt = [](GameCopy& g) { makeSparse(g, "text/gt57.tf", qint64{100} << 30); },
     .walk = Walk::QuestF8Fails,
     .failureReported = true,
     .named = "text/gt57.tf",
     .flags = shipped,
     .says = "файл слишком большой",
     .addressSpace = limitedMemory},
    {.name = "story_200MB_after_F8_in_1400000K",
     .breakIt =
         [](GameCopy& g) {
             QFile file(g.path(QStringLiteral("text/gt57.tf")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             const QByteArray lines = (QByteArray(62, '\xe0') + "\r\n").repeated(16 * 1024);
             for (int i = 0; i < 200; ++i)
                 ASSERT_EQ(file.write(lines), lines.size());
         },
     .walk = Walk::QuestF8Fails,
     .failureReported = true,
     .named = "text/gt57.tf",
     .flags = shipped,
     .says = "файл слишком большой",
     .addressSpace = limitedMemory},
    {.name = "cursor_pipe",
     .breakIt = [](GameCopy& g) { makePipe(g, "cursor/cur.cgf"); },
     .walk = Walk::MenuExit,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "sound_pipe",
     .breakIt = [](GameCopy& g) { makePipe(g, "sound/trackgp.mp3"); },
     .walk = Walk::QuestClose,
     .failureReported = false,
     .named = "",
     .flags = reset,
     .warnsOf = "это не обычный файл"},
    {.name = "sound_module_pipe",
     .breakIt = [](GameCopy& g) { makePipe(g, "vortelia_sound.so"); },
     .walk = Walk::QuestClose,
     .failureReported = false,
     .named = "",
     .flags = reset,
     .says = "vortelia_sound.so: not a regular file"},
    {.name = "sound_module_cut_short",
     .breakIt =
         [](GameCopy& g) {
             writeFile(g, "vortelia_sound.so", g.read(QStringLiteral("vortelia_sound.so")).left(30000));
         },
     .walk = Walk::QuestClose,
     .failureReported = false,
     .named = "",
     .flags = reset,
     .says = "vortelia_sound.so: the file is cut short"},
    {.name = "sound_module_another_library",
     .breakIt =
         [](GameCopy& g) {
             remove(g, "vortelia_sound.so");
             ASSERT_TRUE(QFile::copy(QStringLiteral(VORTELIA_OTHER_LIBRARY),
                                     g.path(QStringLiteral("vortelia_sound.so"))));
         },
     .walk = Walk::QuestClose,
     .failureReported = false,
     .named = "",
     .flags = reset,
     .says = "vortelia_sound.so: not the game's sound module"},
    {.name = "readme_one_16MiB_line_SIGTERM",
     .breakIt = [](GameCopy& g) { writeFile(g, "text/read.tf", limitReadme('\xe0')); },
     .walk = Walk::AboutSignal,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "readme_16MiB_of_CRs_SIGTERM",
     .breakIt = [](GameCopy& g) { writeFile(g, "text/read.tf", limitReadme('\r')); },
     .walk = Walk::AboutSignal,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "readme_one_16MiB_line_back",
     .breakIt = [](GameCopy& g) { writeFile(g, "text/read.tf", limitReadme('\xe0')); },
     .walk = Walk::AboutBack,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "readme_16MiB_of_CRs_back",
     .breakIt = [](GameCopy& g) { writeFile(g, "text/read.tf", limitReadme('\r')); },
     .walk = Walk::AboutBack,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "cursor_of_16MB_pictures_about_trips",
     .breakIt = [](GameCopy& g) { writeFile(g, "cursor/cur.cgf", largeCursor()); },
     .walk = Walk::AboutTrips,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "flag_missing_SIGTERM_on_the_report",
     .breakIt = [](GameCopy& g) { remove(g, "engdat/c.gdf"); },
     .walk = Walk::QuestClickFailsThenSignal,
     .failureReported = true,
     .named = "engdat/c.gdf",
     .flags = {{"b.gdf", "0\r\n"}, {"c.gdf", "<missing>"}, {"bc.gdf", "0\r\n"}}},
    {.name = "flag_symlink_loop",
     .breakIt =
         [](GameCopy& g) {
             remove(g, "engdat/c.gdf");
             ASSERT_TRUE(QFile::link(QStringLiteral("c.gdf"), g.path("engdat/c.gdf")));
         },
     .walk = Walk::QuestClickFails,
     .failureReported = true,
     .named = "engdat/c.gdf",
     .flags = {{"b.gdf", "0\r\n"}, {"c.gdf", "<missing>"}, {"bc.gdf", "0\r\n"}},
     .alsoCheck = [](const GameCopy& g) { EXPECT_TRUE(QFileInfo(g.path("engdat/c.gdf")).isSymLink()); },
     .says = "символические ссылки ведут по кругу"},
    {.name = "engdat_read_only_SIGTERM_on_the_closing_report",
     .breakIt = [](GameCopy& g) { makeReadOnly(g, "engdat"); },
     .walk = Walk::QuestCloseFailsThenSignal,
     .failureReported = true,
     .named = "engdat/b.gdf",
     .flags = shipped,
     .asPlayer = true},
    {.name = "engdat_read_only_SIGTERM",
     .breakIt = [](GameCopy& g) { makeReadOnly(g, "engdat"); },
     .walk = Walk::QuestSignal,
     .failureReported = true,
     .named = "engdat/b.gdf",
     .flags = shipped,
     .asPlayer = true},
    {.name = "story_16MiB_of_CRs_SIGTERM",
     .breakIt = [](GameCopy& g) { writeFile(g, "text/gt1.tf", QByteArray(16 * 1024 * 1024, '\r')); },
     .walk = Walk::QuestSignal,
     .failureReported = false,
     .named = "",
     .flags = reset},
    {.name = "flag_16MiB_of_CRs",
     .breakIt = [](GameCopy& g) { writeFile(g, "engdat/c.gdf", QByteArray(16 * 1024 * 1024, '\r')); },
     .walk = Walk::QuestClickClose,
     .failureReported = false,
     .named = "",
     .flags = reset},
    {.name = "sound_missing_SIGTERM_on_the_warning",
     .breakIt = [](GameCopy& g) { remove(g, "sound/trackgp.mp3"); },
     .walk = Walk::QuestWarningSignal,
     .failureReported = false,
     .named = "",
     .flags = reset,
     .warnsOf = "trackgp.mp3"},
    {.name = "second_game_on_the_first_ones_splash",
     .breakIt = [](GameCopy&) {},
     .walk = Walk::SecondGameOnSplash,
     .failureReported = false,
     .named = "",
     .flags = shipped},
    {.name = "no_display",
     .breakIt = [](GameCopy&) {},
     .walk = Walk::NoWindow,
     .failureReported = false,
     .named = "",
     .flags = shipped,
     .says = "нет связи с экраном (переменная DISPLAY не задана)",
     .withoutDisplay = true},
    {.name = "twelve_open_files",
     .breakIt = [](GameCopy&) {},
     .walk = Walk::NoWindow,
     .failureReported = false,
     .named = "",
     .flags = shipped,
     .says = "не больше 12 файлов (ulimit -n)",
     .openFiles = 12},
};

// The X server resets when its last client goes, and refuses connections meanwhile: one
// connection stays open for the whole run.
struct KeepTheDisplay : ::testing::Environment {
    void SetUp() override { session = std::make_unique<X11Session>(); }
    void TearDown() override { session.reset(); }
    std::unique_ptr<X11Session> session;
};
const auto* const keepTheDisplay = ::testing::AddGlobalTestEnvironment(new KeepTheDisplay);

struct FaultMatrix : ::testing::TestWithParam<Row> {
    void SetUp() override {
        ASSERT_TRUE(x.ok()) << "these tests need an X server in $DISPLAY (./dev/test starts one)";
    }
    void TearDown() override { killAll(game.path(QStringLiteral("game"))); }

    // Lets a user whom permissions bind (nobody) into the copy; root then drops to that user.
    bool prepareForPlayer() {
        if (::geteuid() != 0)
            return true;
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return false;
        return QProcess::execute(QStringLiteral("chmod"),
                                 {QStringLiteral("-R"), QStringLiteral("a+rwX"), game.root()}) == 0;
    }

    void start(const Row& row) {
        const bool asPlayer = row.asPlayer;
        QProcessEnvironment env = onTheDisplay();
        env.insert(QStringLiteral("HOME"), game.root());
        if (row.withoutDisplay) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(game.root());
        process.setChildProcessModifier([memory = row.addressSpace, files = row.openFiles] {
            if (memory) {
                const rlimit bound{memory, memory};
                ::setrlimit(RLIMIT_AS, &bound);
            }
            if (files) {
                const rlimit bound{files, files};
                ::setrlimit(RLIMIT_NOFILE, &bound);
            }
        });
        if (asPlayer && ::geteuid() == 0)
            process.start(QStringLiteral("setpriv"),
                          {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                           QStringLiteral("--clear-groups"), QStringLiteral("--"),
                           game.path(QStringLiteral("game"))});
        else
            process.start(game.path(QStringLiteral("game")), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    std::optional<unsigned long> toMenu() {
        const auto splash = x.waitForWindow(gameTitle, 20s, splashSize);
        if (!splash)
            return std::nullopt;
        return waitForNewWindow(x, menuSize, splash, 15s);
    }
    std::optional<unsigned long> toQuest() {
        const auto menu = toMenu();
        if (!menu)
            return std::nullopt;
        return playToQuest(x, *menu, 30s);
    }
    // A window of the game that is none of its screens met so far: a report box.
    std::optional<unsigned long> box() {
        for (const auto& [w, size] : x.windows(gameTitle))
            if (std::find(screens.begin(), screens.end(), w) == screens.end())
                return w;
        return std::nullopt;
    }
    // Closes every report box the game shows until it ends; false when it does not end in time.
    bool finish(std::chrono::seconds limit = 30s) {
        QElapsedTimer clock;
        clock.start();
        while (process.state() != QProcess::NotRunning && !process.waitForFinished(200)) {
            if (clock.elapsed() > std::chrono::milliseconds(limit).count())
                return false;
            if (const auto b = box())
                x.requestClose(*b);
        }
        return true;
    }
    // SIGTERM, then the time until the game has ended (a minute at most).
    qint64 msToEndAfterSignal() {
        QElapsedTimer clock;
        clock.start();
        process.terminate();
        process.waitForFinished(60000);
        std::fprintf(stderr, "ended %lld ms after SIGTERM\n", static_cast<long long>(clock.elapsed()));
        return clock.elapsed();
    }
    // The game's resident memory now, in kB.
    qint64 residentKb() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toLongLong();
        return -1;
    }
    // From the menu to About (whose readme then loads), by the menu's info hot spot.
    std::optional<unsigned long> toAbout(unsigned long menu) {
        x.click(menu, {536 + 120, 296 + 24});
        return waitForNewWindow(x, lastScreenSize, std::nullopt, 15s);
    }
    std::vector<unsigned long> screens;

    X11Session x;
    GameCopy game;
    QProcess process;
};

TEST_P(FaultMatrix, EndsAsTheRowSays) {
    const Row& row = GetParam();
    if (row.asPlayer && !prepareForPlayer())
        GTEST_SKIP() << "running as root, and setpriv is missing to run the game as another user";
#if defined(__SANITIZE_ADDRESS__)
    if (row.addressSpace)
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the row allows";
#endif
    row.breakIt(game);
    if (HasFatalFailure())
        return;
    start(row);

    if (row.walk == Walk::NoWindow) {
        // Nothing to wait for but its end.
    } else if (row.walk == Walk::MenuExit) {
        const auto menu = toMenu();
        ASSERT_TRUE(menu) << "no menu";
        x.click(*menu, {536 + 120, 384 + 20});
    } else if (row.walk == Walk::AboutSignal || row.walk == Walk::AboutBack) {
        const auto menu = toMenu();
        ASSERT_TRUE(menu) << "no menu";
        const auto about = toAbout(*menu);
        ASSERT_TRUE(about) << "no About screen";
        // Well into the readme's load (which takes far longer than this).
        EXPECT_TRUE(x.staysFor(*about, 1s));
        if (row.walk == Walk::AboutSignal) {
            EXPECT_LE(msToEndAfterSignal(), 1000);
        } else {
            QElapsedTimer clock;
            clock.start();
            x.click(*about, {592 + 96, 16 + 24});
            const auto back = waitForNewWindow(x, menuSize, menu, 10s);
            ASSERT_TRUE(back) << "no menu after «Назад»";
            EXPECT_LE(clock.elapsed(), 1000);
            std::fprintf(stderr, "the menu %lld ms after «Назад»\n", static_cast<long long>(clock.elapsed()));
            x.click(*back, {536 + 120, 384 + 20});
        }
    } else if (row.walk == Walk::AboutTrips) {
        auto menu = toMenu();
        ASSERT_TRUE(menu) << "no menu";
        qint64 afterFirst = 0;
        constexpr int trips = 10;
        for (int trip = 0; trip <= trips; ++trip) {
            const auto about = toAbout(*menu);
            ASSERT_TRUE(about) << "no About screen on trip " << trip;
            const auto back = [&] {
                for (int attempt = 0; attempt < 10; ++attempt) {
                    x.click(*about, {592 + 96, 16 + 24});
                    if (const auto next = waitForNewWindow(x, menuSize, menu, 2s))
                        return next;
                }
                return std::optional<unsigned long>();
            }();
            ASSERT_TRUE(back) << "no menu on trip " << trip;
            menu = back;
            if (trip == 0)
                afterFirst = residentKb();
        }
        const qint64 grown = residentKb() - afterFirst;
        // Each trip took 16 MB more while every menu read the cursor anew and kept the old one.
        // AddressSanitizer keeps what is freed in quarantine, resident: the trips still run there,
        // the memory is judged by the other builds.
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(grown, 8 * 1024) << "kB more after " << trips << " trips";
#endif
        std::fprintf(stderr, "resident memory grew by %lld kB over %d trips\n", static_cast<long long>(grown),
                     trips);
        x.click(*menu, {536 + 120, 384 + 20});
    } else if (row.walk == Walk::SecondGameOnSplash) {
        const auto splash = x.waitForWindow(gameTitle, 20s, splashSize);
        ASSERT_TRUE(splash) << "no splash";
        screens.push_back(*splash);
        QProcess second;
        second.setProcessEnvironment(process.processEnvironment());
        second.setWorkingDirectory(game.root());
        second.start(game.path(QStringLiteral("game")), {});
        ASSERT_TRUE(second.waitForStarted(10000));
        const auto menu = waitForNewWindow(x, menuSize, splash, 15s);
        ASSERT_TRUE(menu) << "no menu";
        screens.push_back(*menu);
        std::optional<unsigned long> told;
        QElapsedTimer clock;
        clock.start();
        while (!(told = box()) && clock.elapsed() < 20000)
            QThread::msleep(20); // polling the other process's windows, bounded
        ASSERT_TRUE(told) << "the second game showed nothing";
        // However the two came up, the report ends above the menu (kept there on a desktop
        // without a window manager too).
        bool above = false;
        for (clock.start(); !above && clock.elapsed() < 2000; QThread::msleep(50))
            above = [&] {
                const auto stack = x.windows(gameTitle); // bottom to top
                const auto at = [&](unsigned long w) {
                    return std::find_if(stack.begin(), stack.end(),
                                        [&](const auto& e) { return e.first == w; });
                };
                return at(*told) != stack.end() && at(*menu) != stack.end() && at(*told) > at(*menu);
            }();
        EXPECT_TRUE(above) << "the report lies under the first game's menu: " << windowsOnScreen(x);
        x.requestClose(*told);
        ASSERT_TRUE(second.waitForFinished(10000)) << "the second game did not end";
        EXPECT_EQ(second.exitCode(), 1);
        x.click(*menu, {536 + 120, 384 + 20});
    } else {
        const auto quest = toQuest();
        ASSERT_TRUE(quest) << "no quest screen";
        screens.push_back(*quest);
        if (row.warnsOf) {
            // The player reads the warning, closes it, and plays on.
            QElapsedTimer clock;
            clock.start();
            std::optional<unsigned long> warning;
            while (!(warning = box()) && clock.elapsed() < 10000)
                QThread::msleep(20); // polling the other process's windows, bounded
            ASSERT_TRUE(warning) << "no sound warning";
            if (row.walk == Walk::QuestWarningSignal)
                EXPECT_LE(msToEndAfterSignal(), 1000);
            else
                x.requestClose(*warning);
        }
        // A click or key while the opening passage loads is ignored, and the window may take the
        // focus a moment after it shows: repeated, bounded, until the report appears.
        const auto untilReported = [&](auto&& act) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                act();
                QElapsedTimer clock;
                clock.start();
                while (clock.elapsed() < 500) {
                    if (box())
                        return;
                    QThread::msleep(20); // polling the other process's windows, bounded
                }
            }
            ADD_FAILURE() << "no failure report";
        };
        switch (row.walk) {
        case Walk::SecondGame: {
            // The player starts the game again (a double click on the menu entry): the second one
            // says that the game is running, and ends once that is read; the first plays on.
            QProcess second;
            second.setProcessEnvironment(process.processEnvironment());
            second.setWorkingDirectory(game.root());
            second.start(game.path(QStringLiteral("game")), {});
            ASSERT_TRUE(second.waitForStarted(10000));
            QElapsedTimer clock;
            clock.start();
            std::optional<unsigned long> told;
            while (!(told = box()) && clock.elapsed() < 20000)
                QThread::msleep(20); // polling the other process's windows, bounded
            ASSERT_TRUE(told) << "the second game showed nothing";
            x.requestClose(*told);
            ASSERT_TRUE(second.waitForFinished(10000)) << "the second game did not end";
            EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(second.exitCode(), 1);
            EXPECT_TRUE(
                QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("уже запущена")));
            x.click(*quest, {472 + 148, 504 + 8});
            x.requestClose(*quest);
            break;
        }
        case Walk::QuestClickClose:
            x.click(*quest, {472 + 148, 504 + 8});
            x.requestClose(*quest);
            break;
        case Walk::QuestClickFails:
            untilReported([&] { x.click(*quest, {472 + 148, 504 + 8}); });
            break;
        case Walk::QuestClickFailsThenSignal:
            untilReported([&] { x.click(*quest, {472 + 148, 504 + 8}); });
            EXPECT_LE(msToEndAfterSignal(), 1000);
            break;
        case Walk::QuestCloseFailsThenSignal:
            untilReported([&] { x.requestClose(*quest); });
            EXPECT_LE(msToEndAfterSignal(), 1000);
            break;
        case Walk::QuestSignal:
            EXPECT_LE(msToEndAfterSignal(), 1000);
            break;
        case Walk::QuestWarningSignal:
            break;
        case Walk::QuestF8Fails:
            untilReported([&] { x.key(*quest, XK_F8); });
            break;
        default:
            x.requestClose(*quest);
        }
    }
    ASSERT_TRUE(finish()) << "the game did not end";
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    if (row.failureReported) {
        EXPECT_NE(process.exitCode(), 0);
        EXPECT_TRUE(errors.contains(game.path(QLatin1String(row.named)))) << errors.toStdString();
    } else if (row.walk == Walk::NoWindow) {
        EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    } else {
        EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    }
    for (const auto& [name, bytes] : row.flags)
        EXPECT_EQ(game.read(QStringLiteral("engdat/") + name), bytes) << name.toStdString();
    if (row.warnsOf) {
        EXPECT_TRUE(errors.contains(QString::fromUtf8(row.warnsOf))) << errors.toStdString();
    }
    if (row.says) {
        EXPECT_TRUE(errors.contains(QString::fromUtf8(row.says))) << errors.toStdString();
    }
    if (row.alsoCheck)
        row.alsoCheck(game);
    // Nothing but the flag files in engdat.
    for (const QString& entry :
         QDir(game.path(QStringLiteral("engdat")))
             .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_TRUE(row.flags.count(entry)) << "left in engdat: " << entry.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrix, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
