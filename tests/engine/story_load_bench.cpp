// LoadStoryText on the quest screen's window, with the yield to the UI after every line: the cost
// must grow linearly with the passage, since the panel lays out only what it can show.

#include "engine/engine_window.h"
#include "engine/quest.h"
#include "platform/qt/qt_host.h"
#include "platform/windows1251.h"
#include "support/bench_services.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

using namespace vortelia;
using vortelia::testing::SilentHost;

namespace {

void LoadStoryText(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("text"));
    QFile file(dir.filePath(QStringLiteral("text/long.tf")));
    if (!file.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the passage");
    // 60 Cyrillic characters a line.
    const QByteArray line =
        encodeWindows1251(QString(QStringLiteral("Виртуальный мир ")).repeated(4).left(60));
    for (int i = 0; i < lines; ++i)
        file.write(line + "\r\n");
    file.close();

    SilentHost host(dir.path());
    Quest quest(host.files, host.yield, host.silent, host.silent);
    Engine window(quest, host.services);
    window.show();
    for (auto _ : state)
        quest.loadStoryText(QStringLiteral("text\\long.tf"));
    state.SetComplexityN(lines);
}

} // namespace

BENCHMARK(LoadStoryText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
