// Every text the game shows from a file, at the sizes a file may have up to the load limit: the
// readme box, the prologue panel and the story panel, each with one long line, lines of 60
// characters and lines of nothing but a CR. Reported per case: the load's time, the longest stretch
// in which the user interface got no turn (`stall_ms`), and the process's peak memory
// (`peak_MB`, which only grows: run one case per process, --benchmark_filter, to read it for that
// case).

#include "engine/engine_window.h"
#include "engine/quest.h"
#include "platform/qt/qt_host.h"
#include "shell/about.h"
#include "shell/prologue.h"
#include "support/bench_services.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

using namespace vortelia;
using vortelia::testing::SilentHost;

namespace {

enum Shape { OneLine, ShortLines, CarriageReturns };
enum Screen { Readme, Prologue, Passage };

QByteArray text(Shape shape, qint64 size) {
    switch (shape) {
    case OneLine:
        return QByteArray(size, '\xe0');
    case ShortLines: {
        const QByteArray line = QByteArray(58, '\xe0') + "\r\n";
        return line.repeated(size / line.size());
    }
    case CarriageReturns:
        return QByteArray(size, '\r');
    }
    return {};
}

// The longest time between two turns of the event loop while it lives.
class StallWatch {
public:
    StallWatch() {
        clock_.start();
        QObject::connect(&ticks_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, clock_.restart()); });
        ticks_.start(0);
    }
    qint64 longestMs() const { return std::max(longest_, clock_.elapsed()); }

private:
    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

void LoadText(benchmark::State& state) {
    const auto screen = static_cast<Screen>(state.range(0));
    const auto shape = static_cast<Shape>(state.range(1));
    const qint64 size = state.range(2) * 1024 * 1024;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("text"));
    const char* name = screen == Readme     ? "text/read.tf"
                       : screen == Prologue ? "text/into.tf"
                                            : "text/gt1.tf";
    QFile file(dir.filePath(QLatin1String(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(text(shape, size)) < 0)
        state.SkipWithError("cannot write the text");
    file.close();

    SilentHost host(dir.path());
    qint64 stall = 0;
    for (auto _ : state) {
        StallWatch watch;
        std::unique_ptr<QWidget> window;
        std::unique_ptr<Quest> quest;
        switch (screen) {
        case Readme: {
            auto about = std::make_unique<About>(host.services);
            about->show();
            about->open();
            window = std::move(about);
            break;
        }
        case Prologue: {
            auto prologue = std::make_unique<IntoEngine>(host.services);
            prologue->show();
            prologue->open();
            window = std::move(prologue);
            break;
        }
        case Passage: {
            quest = std::make_unique<Quest>(host.files, host.yield, host.silent, host.silent);
            window = std::make_unique<Engine>(*quest, host.services);
            window->show();
            quest->loadStoryText(QStringLiteral("text\\gt1.tf"));
            break;
        }
        }
        // What the window still does once the load is over (a layout it put off, the first
        // paint) counts for the stall, not for the time.
        state.PauseTiming();
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
        stall = std::max(stall, watch.longestMs());
        window.reset();
        quest.reset();
        state.ResumeTiming();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["stall_ms"] = static_cast<double>(stall);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Cases(benchmark::internal::Benchmark* b) {
    for (int screen : {Readme, Prologue, Passage})
        for (int shape : {OneLine, ShortLines, CarriageReturns})
            for (int megabytes : {1, 4, 16})
                b->Args({screen, shape, megabytes});
}

// What a load pays per line for its turn to the user interface, with the About screen shown and
// its readme changing at every line or not: the yield as the game makes it (events handed on at most
// every few milliseconds), and handing them on at every line.
void YieldPerLine(benchmark::State& state) {
    const bool everyLine = state.range(0) != 0;
    const bool append = state.range(1) != 0;
    QTemporaryDir dir;
    SilentHost host(dir.path());
    About about(host.services);
    about.show();
    QTextCursor end(about.readmeBox()->document());
    for (auto _ : state) {
        if (append)
            end.insertText(QStringLiteral("Строка readme.\n"));
        if (everyLine)
            QCoreApplication::processEvents();
        else
            host.yield.yield();
    }
}

} // namespace

// Arguments: events handed on at every line (1) or as the game does (0); a line appended (1) or not.
BENCHMARK(YieldPerLine)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond)->Iterations(20000);

// Arguments: screen (0 readme, 1 prologue, 2 passage), shape (0 one line, 1 lines of 60
// characters, 2 CRs alone), size in MiB.
BENCHMARK(LoadText)->Apply(Cases)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
