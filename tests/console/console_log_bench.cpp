// Running a command on the console screen once the log holds many replies: the append and the
// repaint of the window must not grow with the log.

#include "console/console_window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/text_pane.h"
#include "support/bench_services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>

namespace {

using namespace vortelia;
using vortelia::testing::SilentHost;

// Counts the window's paint events, to show that every repaint really draws.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
    int64_t paints = 0;
};

void RunAfterReplies(benchmark::State& state) {
    QTemporaryDir dir;
    SilentHost host(dir.path());

    BLNC window(host.services);
    window.show();
    while (!window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.inputLine()->setText(QStringLiteral("help"));
    for (int64_t i = 0; i < state.range(0); ++i)
        window.runInput();
    window.repaint();
    PaintCounter counter;
    window.installEventFilter(&counter);
    for (auto _ : state) {
        window.runInput();
        window.repaint();
    }
    state.counters["paints_per_run"] =
        static_cast<double>(counter.paints) / static_cast<double>(state.iterations());
    state.counters["pane_full"] = window.logPane()->full() ? 1 : 0;
    state.counters["log_replies"] =
        static_cast<double>(window.console().log().count(QStringLiteral(">command^help")));
}

// A fixed number of runs, so that the log grows little beyond its prior replies while measured.
BENCHMARK(RunAfterReplies)
    ->Arg(100)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

} // namespace
