// Every window's clicks and hovers go where the screen's description sends them: to the topmost
// shown control under the pointer, or else to the bare window. Captions, pictures and decorations
// the game adds may be seen but never take the pointer from either.

#include "console/console_window.h"
#include "engine/engine_window.h"
#include "shell/about.h"
#include "shell/game_over.h"
#include "shell/menu.h"
#include "shell/prologue.h"
#include "shell/splash.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

// A window in one of its states; the quest screen brings its quest along.
struct Shown {
    std::unique_ptr<RecordingExits> exits = std::make_unique<RecordingExits>();
    std::unique_ptr<Quest> quest;
    std::unique_ptr<QWidget> window;
};

// The quest screen in the password scene, as the row "Нет..." makes it; after F8 as well if asked.
void toPasswordScene(Fakes& f, Shown& s, bool thenF8) {
    auto& engine = static_cast<Engine&>(*s.window);
    f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(s.quest->scene()).choices[0].caption = QStringLiteral("Нет...");
    QTest::mouseClick(engine.choiceSlot(0), Qt::LeftButton);
    if (thenF8)
        QTest::keyClick(engine.windowHandle(), Qt::Key_F8);
}

Shown quest(Fakes& f, const std::function<void(Fakes&, Shown&)>& scene) {
    f.game.writeStory(QStringLiteral("text\\gt1.tf"), {QStringLiteral("Начало.")});
    f.game.writeStory(QStringLiteral("text\\gt57.tf"), {QStringLiteral("Конец.")});
    Shown s;
    s.quest = std::make_unique<Quest>(f.files, f.yield, f.sound, *s.exits);
    s.window = std::make_unique<Engine>(*s.quest, f.services);
    s.quest->open();
    s.window->show();
    if (scene)
        scene(f, s);
    return s;
}

template <typename Window> Shown plain(Fakes& f) {
    Shown s;
    s.window = std::make_unique<Window>(f.services);
    return s;
}

// A window that reads its text at its opening, opened.
template <typename Window> Shown opened(Fakes& f) {
    Shown s = plain<Window>(f);
    static_cast<Window&>(*s.window).open();
    return s;
}

struct WindowState {
    const char* name;
    std::function<Shown(Fakes&)> make;
    // The window's controls, the topmost first where they overlap: the answer box lies over slot
    // 1's row, the clear hot spot over the log pane's corner.
    std::vector<const char*> controls;
};

const std::vector<const char*> questControls = {"Text1",  "Label2",  "Label3",  "Label4",
                                                "Label1", "Label11", "Label12", "Label13"};
const std::vector<const char*> consoleControls = {"Label1", "Label3", "Text",   "Con",   "Texcon",
                                                  "Image1", "Image2", "Image3", "Image4"};

const WindowState windowStates[] = {
    {"splash", plain<Main>, {"Image1"}},
    {"menu", plain<Game>, {"Label1", "Label2", "Label3"}},
    {"prologue", opened<IntoEngine>, {"Label1", "Label2"}},
    {"About", opened<About>, {"Text1", "Label2"}},
    {"quest screen at its opening", [](Fakes& f) { return quest(f, nullptr); }, questControls},
    {"quest screen asking the password",
     [](Fakes& f) { return quest(f, [](Fakes& fakes, Shown& s) { toPasswordScene(fakes, s, false); }); },
     questControls},
    {"quest screen asking the password, then F8",
     [](Fakes& f) { return quest(f, [](Fakes& fakes, Shown& s) { toPasswordScene(fakes, s, true); }); },
     questControls},
    {"console", plain<BLNC>, consoleControls},
    {"console showing a picture",
     [](Fakes& f) {
         Shown s = plain<BLNC>(f);
         auto& console = static_cast<BLNC&>(*s.window);
         console.inputLine()->setText(QStringLiteral("command^diec<foto_stranger.see"));
         QTest::mouseClick(console.runSpot(), Qt::LeftButton);
         return s;
     },
     consoleControls},
    {"game over", plain<GameOver>, {}},
};

// The control a pointer event at the point goes to, as Qt picks its receiver: the widget under
// it that takes mouse events, counted as the control it belongs to; the window when none.
QString receiverAt(QWidget& window, QPoint point) {
    for (QWidget* w = window.childAt(point); w && w != &window; w = w->parentWidget()) {
        if (w->parentWidget() != &window)
            continue; // a part of a control: a text box's viewport, a scroll bar
        return w->objectName().isEmpty() ? QStringLiteral("<unnamed %1>").arg(w->metaObject()->className())
                                         : w->objectName();
    }
    return QStringLiteral("window");
}

// The topmost shown control under the point, the window when none.
QString expectedAt(const std::vector<QWidget*>& controls, QPoint point) {
    for (QWidget* control : controls) {
        if (control->isVisible() && control->geometry().contains(point))
            return control->objectName();
    }
    return QStringLiteral("window");
}

} // namespace

TEST(PointerTargets, EveryPointOfEveryWindowGoesToItsControlOrToTheBareWindow) {
    for (const WindowState& state : windowStates) {
        SCOPED_TRACE(state.name);
        Fakes f;
        f.game.writeStory(QStringLiteral("text\\into.tf"), {QStringLiteral("Пролог.")});
        f.game.writeStory(QStringLiteral("text\\read.tf"), {QStringLiteral("Об игре.")});
        Shown shown = state.make(f);
        QWidget& window = *shown.window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A control not made yet (the answer box is made when it first shows) is not shown.
        std::vector<QWidget*> controls;
        for (const char* name : state.controls) {
            if (auto* control = window.findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
                controls.push_back(control);
        }
        int wrong = 0;
        for (int y = 0; y < window.height(); ++y) {
            for (int x = 0; x < window.width(); ++x) {
                const QPoint point(x, y);
                const QString expected = expectedAt(controls, point);
                const QString actual = receiverAt(window, point);
                if (actual != expected && ++wrong <= 5)
                    ADD_FAILURE() << "at (" << x << ", " << y << ") the pointer goes to "
                                  << actual.toStdString() << ", not to " << expected.toStdString();
            }
        }
        EXPECT_EQ(wrong, 0) << "points that go astray";
    }
}
