// The sound module's headers are read from disk before the loader sees the file: any bytes must be
// judged without reading outside them, and a file judged loadable holds at least its ELF header.

#include "platform/library_file.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    buffer.open(QIODevice::ReadOnly);
    if (vortelia::elfLibraryProblem(buffer).isEmpty() && size < 52)
        __builtin_trap();
    return 0;
}
