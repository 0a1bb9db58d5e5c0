#pragma once
// How every text of the game reaches the screen: the file is read line by line, each line is
// handed on, and the user interface gets its turn after each line (and between the chunks of a
// line too long to read at once, which does not count as a line).

#include "platform/game_directory.h"
#include "platform/host.h"

#include <new>
#include <type_traits>
#include <utility>

namespace vortelia {

// Throws Failure when the file cannot be read, and when the memory runs out while it is held
// (reported as the file's failure, since the file is what asked for the memory); ProgramEnding
// out of a yield. A perLine that returns bool stops the load by returning false (the screen that
// asked for the text is being left).
template <typename PerLine>
void loadLines(const GameDirectory& files, UiYield& yield, const QString& path, PerLine&& perLine) {
    try {
        LineReader lines = files.openLines(path);
        lines.setBetweenChunks([&yield] { yield.stayResponsive(); });
        QString line;
        while (lines.next(line)) {
            if constexpr (std::is_same_v<std::invoke_result_t<PerLine&, const QString&>, bool>) {
                if (!perLine(std::as_const(line)))
                    return;
            } else {
                perLine(std::as_const(line));
            }
            yield.yield();
        }
    } catch (const std::bad_alloc&) {
        throw Failure(Failure::Action::Read, files.hostPath(path), outOfMemoryReason());
    }
}

} // namespace vortelia
