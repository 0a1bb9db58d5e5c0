#pragma once
// How every text of the game reaches the screen: the file is read line by line, each line is
// handed on, and the user interface gets its turn after each line (and between the chunks of a
// line too long to read at once, which does not count as a line).

#include "platform/game_directory.h"
#include "platform/host.h"

#include <new>

namespace vortelia {

// Throws Failure when the file cannot be read, and when the memory runs out while it is held
// (reported as the file's failure, since the file is what asked for the memory); ProgramEnding
// out of a yield.
template <typename PerLine>
void loadLines(const GameDirectory& files, UiYield& yield, const QString& path, PerLine&& perLine) {
    try {
        LineReader lines = files.openLines(path);
        lines.setBetweenChunks([&yield] { yield.stayResponsive(); });
        QString line;
        while (lines.next(line)) {
            perLine(line);
            yield.yield();
        }
    } catch (const std::bad_alloc&) {
        throw Failure(Failure::Action::Read, files.hostPath(path), outOfMemoryReason());
    }
}

} // namespace vortelia
