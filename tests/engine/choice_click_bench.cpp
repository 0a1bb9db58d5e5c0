// A click on a choice slot of the quest screen until its passage is painted, for every passage of
// the shipped story that a choice loads. Each run plays the story (on a hidden window) up to the
// scene before that click, shows the window, and times only the real mouse click: the slot's
// handler with its line-by-line load and the paint of the story panel that shows the last line.

#include "engine/engine_window.h"
#include "engine/places.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/text_pane.h"
#include "support/bench_services.h"
#include "support/story_walk.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <map>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

class NoYield : public UiYield {
    void yield() override {}
};

// For each passage that a choice loads: the shortest play from the opening whose last click loads it.
std::map<QString, Play> playsToEveryPassage() {
    std::map<QString, Play> plays;
    for (const Choice& choice : walkTheStory().choices) {
        if (choice.row->story && choice.exit.isEmpty())
            plays.emplace(QString::fromUtf8(choice.row->story), choice.play);
    }
    return plays;
}

const std::map<QString, Play>& plays() {
    static const auto found = playsToEveryPassage();
    return found;
}

void ClickToPassagePainted(benchmark::State& state, const QString& story) {
    const auto found = plays().find(story);
    if (found == plays().end()) {
        state.SkipWithError("no choice loads this passage");
        return;
    }
    const Play& play = found->second;
    for (auto _ : state) {
        ShippedGame game;
        SilentHost host(game.root());
        Quest quest(host.files, host.yield, host.silent, host.silent);
        Engine window(quest, host.services);
        quest.open();
        for (size_t i = 0; i + 1 < play.size(); ++i) {
            quest.setAnswerText(play[i].answer);
            quest.click(play[i].slot);
        }
        quest.setAnswerText(play.back().answer);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            state.SkipWithError("the quest screen was not exposed");
        QCoreApplication::processEvents();

        // The panel has painted the passage once it paints after the last line came.
        bool fresh = false;
        QObject::connect(&quest, &Quest::storyLineAdded, &window, [&] { fresh = false; });
        struct PaintWatch : QObject {
            bool* fresh;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    *fresh = true;
                return false;
            }
        } watch;
        watch.fresh = &fresh;
        window.storyPanel()->installEventFilter(&watch);

        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(window.choiceSlot(play.back().slot), Qt::LeftButton, {}, QPoint(148, 8));
        while (!fresh && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        window.storyPanel()->removeEventFilter(&watch);
        // The click must have brought the very passage this run is named for.
        NoYield quiet;
        Quest probe(host.files, quiet, host.silent, host.silent);
        probe.loadStoryText(story);
        if (!fresh || quest.scene().story != probe.scene().story)
            state.SkipWithError("the click did not paint its passage");
    }
}

// One benchmark for each story file, named after it ("ClickToPassagePainted/gt24").
const bool registered = [] {
    for (const PlaceRow& row : placeTable()) {
        const QString story = QString::fromLatin1(row.story);
        const QString name =
            QStringLiteral("ClickToPassagePainted/") + story.section(u'\\', -1).section(u'.', 0, 0);
        benchmark::RegisterBenchmark(name.toStdString().c_str(), ClickToPassagePainted, story)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(7)
            ->ReportAggregatesOnly(true)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
