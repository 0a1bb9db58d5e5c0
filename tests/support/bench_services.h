#pragma once
// Host services that do nothing, for the benchmarks: no sound, no cursor, no way out of the quest.

#include "engine/quest.h"
#include "platform/arrow_cursor.h"
#include "platform/host.h"
#include "platform/qt/qt_host.h"
#include "platform/services.h"

namespace vortelia::testing {

struct Silent : SoundService, QuestExits, FailureReport {
    void execute(const QString&) override {}
    void gameOverSwitch() override {}
    void openConsole() override {}
    void report(const Failure&) override {}
};

class NoCursor : public CursorSystem {
    CursorHandle loadFromFile(const QString&) override { return 0; }
    CursorHandle current() override { return 1; }
    CursorHandle copy(CursorHandle) override { return 2; }
    void setArrow(CursorHandle) override {}
};

// Everything a window is handed by the host, over one game directory, doing nothing.
struct SilentHost {
    explicit SilentHost(const QString& root) : files(root), yield(program), arrow(cursors, root) {}
    const GameDirectory files;
    QtProgram program;
    QtUiYield yield;
    Silent silent;
    NoCursor cursors;
    ArrowCursor arrow;
    const Services services{files, yield, silent, arrow, program, silent};
};

} // namespace vortelia::testing
