#pragma once
// What the system's loader needs of a library file, checked before the loader maps it: it waits
// for ever on a pipe, and a file cut short ends the process with SIGBUS as soon as a page past
// the file's end is touched. Reasons are in English: they go to stderr, not to the player.

#include <QString>

class QIODevice;

namespace vortelia {

// Empty when the file may be handed to the loader; otherwise why not: missing, a folder, not a
// regular file, unreadable, or (where libraries are ELF files) not an ELF library of this
// program's kind or shorter than its own headers say.
QString libraryFileProblem(const QString& path);

// The ELF checks on an open device: the class, byte order and machine of this program, a shared
// object with program headers, and every segment and header table inside the device's size. Empty
// on hosts whose libraries are no ELF files. Reads only within the device.
QString elfLibraryProblem(QIODevice& device);

} // namespace vortelia
