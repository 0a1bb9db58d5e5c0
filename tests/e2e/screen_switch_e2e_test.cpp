// Between two screens the player goes on seeing the screen left until the next one has painted:
// never the desktop, never a window not drawn yet. The real game on an X server of its own with a
// window manager, which frames and maps its windows as a desktop does; the screen is read over and
// over while the game switches.

#include "e2e/e2e_flow.h"
#include "support/private_desktop.h"

#include <QScopeGuard>

#include <X11/keysym.h>

#include <algorithm>
#include <functional>

using namespace vortelia::testing;
using namespace std::chrono_literals;

namespace {

// No screen of the game shows this colour.
constexpr unsigned int desktopColour = 0xff00ff;

// The player's step that starts a switch; called again every 300 ms while it asks to be, until the
// next window comes.
using Step = std::function<bool(X11Session&, unsigned long window, int attempt)>;

Step click(QPoint at) {
    return [at](X11Session& x, unsigned long window, int) {
        x.click(window, at);
        return false;
    };
}

struct Switch {
    const char* name;
    QString title;
    QSize size;
    Step step;
};

const QString consoleTitle = gameTitle + QStringLiteral(": консоль управления AI Voriva VUR");

const Switch toMenu{"splash -> menu", gameTitle, menuSize,
                    [](X11Session&, unsigned long, int) { return false; }};
const Switch menuToAbout{"menu -> About", gameTitle, lastScreenSize, click({536 + 120, 296 + 24})};
const Switch aboutToMenu{"About -> menu", gameTitle, menuSize, click({592 + 96, 16 + 24})};
const Switch menuToPrologue{"menu -> prologue", gameTitle, prologueSize, click({536 + 120, 216 + 20})};
const Switch prologueToQuest{"prologue -> quest", gameTitle, questSize, click({304 + 92, 504 + 20})};
// F8 gives "Конец" on slot 1; the window may take the focus a moment after it appears, and a click
// while the passage loads is ignored, so both are repeated.
const Switch questToGameOver{"quest -> game over", gameTitle, lastScreenSize,
                             [](X11Session& x, unsigned long quest, int attempt) {
                                 if (attempt % 4 == 0)
                                     x.key(quest, XK_F8);
                                 else
                                     x.click(quest, {472 + 148, 504 + 8});
                                 return true;
                             }};
const Switch questToConsole{"quest -> console", consoleTitle, lastScreenSize,
                            [](X11Session& x, unsigned long quest, int) {
                                x.key(quest, XK_KP_Separator);
                                return true;
                            }};

const std::vector<Switch> routes[] = {
    {toMenu, menuToAbout, aboutToMenu, menuToPrologue, prologueToQuest, questToGameOver},
    {toMenu, menuToPrologue, prologueToQuest, questToConsole},
};

// Eight rows across the area, each read whole.
std::vector<int> rowsOf(const QRect& area) {
    std::vector<int> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(area.top() + area.height() * (2 * i + 1) / 16);
    return rows;
}

enum class Seen { Screen, Desktop, Blank };

// Some of the desktop, or one colour alone (a window not drawn), or a screen.
Seen classify(const std::vector<unsigned int>& pixels) {
    if (std::find(pixels.begin(), pixels.end(), desktopColour) != pixels.end())
        return Seen::Desktop;
    if (std::all_of(pixels.begin(), pixels.end(), [&](unsigned int p) { return p == pixels[0]; }))
        return Seen::Blank;
    return Seen::Screen;
}

// Waits until the window is in its place and painted; the area inside it that the switch reads.
QRect settled(X11Session& x, unsigned long window) {
    QElapsedTimer clock;
    clock.start();
    QRect before;
    while (clock.elapsed() < 10000) {
        const QRect now = x.clientRect(window);
        const QRect area = now.adjusted(8, 8, -8, -8);
        if (now == before && classify(x.screenRows(area.left(), area.width(), rowsOf(area))) == Seen::Screen)
            return area;
        before = now;
        QThread::msleep(100); // another process's window settling, bounded by the deadline
    }
    return {};
}

struct Watched {
    std::optional<unsigned long> next; // the window that came
    int reads = 0;
    int desktop = 0; // reads that showed some of the desktop
    int blank = 0;   // reads of one colour alone
    double firstBadMs = -1, lastBadMs = -1;
    double longestGapMs = 0; // between two reads
};

// Runs the step and reads rows of the area over and over, until a second after the next window
// has been mapped.
Watched watchSwitch(X11Session& x, unsigned long from, const QRect& area, const Switch& s) {
    const std::vector<int> rows = rowsOf(area);
    Watched w;
    QElapsedTimer clock;
    clock.start();
    double arrivedMs = -1, lastReadMs = 0, nextStepMs = 0;
    bool stepAgain = true;
    for (int attempt = 0; clock.elapsed() < 20000;) {
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (arrivedMs >= 0 && now - arrivedMs > 1000)
            break;
        if (arrivedMs < 0 && stepAgain && now >= nextStepMs) {
            stepAgain = s.step(x, from, attempt++);
            nextStepMs = now + 300;
        }
        const Seen seen = classify(x.screenRows(area.left(), area.width(), rows));
        ++w.reads;
        w.longestGapMs = std::max(w.longestGapMs, now - lastReadMs);
        lastReadMs = now;
        if (seen != Seen::Screen) {
            (seen == Seen::Desktop ? w.desktop : w.blank) += 1;
            if (w.firstBadMs < 0)
                w.firstBadMs = now;
            w.lastBadMs = now;
        }
        if (arrivedMs < 0 && w.reads % 8 == 0) {
            for (const auto& [window, size] : x.windows(s.title)) {
                if (window != from && size == s.size) {
                    w.next = window;
                    arrivedMs = now;
                }
            }
        }
    }
    return w;
}

} // namespace

TEST(ScreenSwitches, ThePlayerSeesTheScreenLeftUntilTheNextOneHasPainted) {
    const PrivateDesktop desktop;
    if (!desktop.ready())
        GTEST_SKIP() << "no X server with a window manager: " << desktop.why();
    for (const std::vector<Switch>& route : routes) {
        X11Session x(desktop.display().toLocal8Bit().constData());
        ASSERT_TRUE(x.ok());
        x.paintDesktop(desktopColour);
        GameCopy game;
        QProcess process;
        QProcessEnvironment env = onTheDisplay();
        env.insert(QStringLiteral("DISPLAY"), desktop.display());
        ASSERT_TRUE(startGame(process, game.path(QStringLiteral("game")), game.root(), env));
        const auto end = qScopeGuard([&] {
            process.kill();
            process.waitForFinished(5000);
        });
        const auto splash = x.waitForWindow(gameTitle, 20s, splashSize);
        ASSERT_TRUE(splash) << "no splash";
        unsigned long current = *splash;
        for (const Switch& s : route) {
            SCOPED_TRACE(s.name);
            const QRect area = settled(x, current);
            ASSERT_FALSE(area.isEmpty()) << "the screen before the switch did not settle";
            const Watched w = watchSwitch(x, current, area, s);
            ASSERT_TRUE(w.next) << "the next screen did not come";
            // The windows are centred: the area read lies in both.
            EXPECT_TRUE(x.clientRect(*w.next).contains(area));
            EXPECT_EQ(w.desktop + w.blank, 0)
                << w.desktop << " reads of " << w.reads << " showed the desktop, " << w.blank
                << " a window not drawn, from " << w.firstBadMs << " ms to " << w.lastBadMs
                << " ms after the step (longest time between two reads " << w.longestGapMs << " ms)";
            current = *w.next;
        }
    }
}
