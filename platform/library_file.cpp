#include "platform/library_file.h"

#include "platform/failure.h"
#include "platform/game_directory.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

#if __has_include(<elf.h>) && !defined(Q_OS_WIN)
#include <elf.h>
#define VORTELIA_ELF 1
#endif

namespace vortelia {

#ifdef VORTELIA_ELF
namespace {

constexpr bool k64 = sizeof(void*) == 8;
using Ehdr = std::conditional_t<k64, Elf64_Ehdr, Elf32_Ehdr>;
using Phdr = std::conditional_t<k64, Elf64_Phdr, Elf32_Phdr>;
using Shdr = std::conditional_t<k64, Elf64_Shdr, Elf32_Shdr>;
constexpr unsigned char kClass = k64 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kData = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

template <typename T> bool readAt(QIODevice& device, quint64 offset, T& out) {
    return device.seek(static_cast<qint64>(offset)) &&
           device.read(reinterpret_cast<char*>(&out), sizeof out) == static_cast<qint64>(sizeof out);
}

// The machine this program was built for, as its own file says; nullopt where that cannot be read.
std::optional<quint16> ownMachine() {
    static const std::optional<quint16> machine = []() -> std::optional<quint16> {
        QFile self(QStringLiteral("/proc/self/exe"));
        Ehdr header{};
        if (!self.open(QIODevice::ReadOnly) || !readAt(self, 0, header))
            return std::nullopt;
        return header.e_machine;
    }();
    return machine;
}

} // namespace
#endif

QString elfLibraryProblem(QIODevice& device) {
#ifdef VORTELIA_ELF
    const qint64 signedSize = device.size();
    if (signedSize < 0)
        return QStringLiteral("its size cannot be told");
    const auto size = static_cast<quint64>(signedSize);
    Ehdr header{};
    if (size < sizeof header || !readAt(device, 0, header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("not a library (no ELF header)");
    if (header.e_ident[EI_CLASS] != kClass || header.e_ident[EI_DATA] != kData)
        return QStringLiteral("built for another kind of machine (ELF class %1, byte order %2)")
            .arg(header.e_ident[EI_CLASS])
            .arg(header.e_ident[EI_DATA]);
    if (const auto machine = ownMachine(); machine && header.e_machine != *machine)
        return QStringLiteral("built for another machine (ELF machine %1, this program's is %2)")
            .arg(header.e_machine)
            .arg(*machine);
    if (header.e_type != ET_DYN)
        return QStringLiteral("not a shared library (ELF type %1)").arg(header.e_type);
    if (header.e_phentsize != sizeof(Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return QStringLiteral("its program headers are malformed");

    // Where the file must reach: both header tables and every segment the loader maps from it.
    quint64 needed = sizeof header;
    const auto reach = [&](quint64 offset, quint64 length) {
        needed = std::max(needed, length > ~offset ? ~quint64{0} : offset + length);
    };
    const quint64 tableBytes = quint64{header.e_phnum} * sizeof(Phdr);
    reach(header.e_phoff, tableBytes);
    if (header.e_shoff != 0) {
        if (header.e_shentsize != sizeof(Shdr))
            return QStringLiteral("its section headers are malformed");
        // A count of 0 with a table present means the count is kept elsewhere: at least one entry.
        reach(header.e_shoff, quint64{std::max<quint16>(header.e_shnum, 1)} * sizeof(Shdr));
    }
    bool loads = false;
    bool dynamic = false;
    if (needed <= size) {
        for (quint16 i = 0; i < header.e_phnum; ++i) {
            Phdr segment{};
            if (!readAt(device, header.e_phoff + quint64{i} * sizeof(Phdr), segment))
                return QStringLiteral("its program headers cannot be read");
            if (segment.p_type == PT_LOAD) {
                loads = true;
                if (segment.p_filesz > segment.p_memsz)
                    return QStringLiteral("a segment is larger in the file than in memory");
            } else if (segment.p_type == PT_DYNAMIC) {
                dynamic = true;
            } else {
                continue;
            }
            reach(segment.p_offset, segment.p_filesz);
        }
    }
    if (needed > size)
        return QStringLiteral("the file is cut short: %1 bytes, where its headers place data up to byte %2")
            .arg(size)
            .arg(needed);
    if (!loads || !dynamic)
        return QStringLiteral("not a loadable library (no loadable or dynamic segment)");
#else
    Q_UNUSED(device);
#endif
    return {};
}

QString libraryFileProblem(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("no such file");
    if (info.isDir())
        return QStringLiteral("a folder, not a library");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    try {
        // Opened without waiting, in case a pipe took the file's place since.
        const std::unique_ptr<QFile> file = openForReading(path);
        return elfLibraryProblem(*file);
    } catch (const Failure& failure) {
        return QStringLiteral("cannot be read (%1)").arg(failure.reason());
    }
}

} // namespace vortelia
