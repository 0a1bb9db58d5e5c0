#pragma once
// Host services that do nothing, for the benchmarks: no sound, no cursor, no way out of the quest.

#include "engine/quest.h"
#include "platform/arrow_cursor.h"
#include "platform/host.h"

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

} // namespace vortelia::testing
