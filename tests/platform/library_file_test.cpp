// The checks on a library file before the system's loader maps it: the game's own sound module
// passes; a module cut short at any point, one of another machine or kind, and anything that is
// no library file are refused with the reason, without waiting on a pipe.

#include "platform/library_file.h"
#include "platform/qt/sound_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <elf.h>
#include <sys/stat.h>

using namespace vortelia;

namespace {

QByteArray theModule() {
    QFile file(QDir(QStringLiteral(VORTELIA_GAME_DIR)).filePath(QLatin1String(kSoundModuleFile)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray patched(QByteArray bytes, qsizetype at, QByteArray with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

} // namespace

TEST(LibraryFile, TheGamesModulePassesAndAnythingElseIsRefusedWithTheReason) {
    const QByteArray module = theModule();
    ASSERT_GT(module.size(), 100000) << "the sound module is not built";
    QTemporaryDir dir;
    const auto put = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
    };
    const qsizetype machineAt = offsetof(Elf64_Ehdr, e_machine), typeAt = offsetof(Elf64_Ehdr, e_type);
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason; // how the reason begins; empty: no problem
    } cases[] = {
        {"whole", [&] { put("whole", module); }, ""},
        {"cut after 30000 bytes", [&] { put("cut after 30000 bytes", module.left(30000)); },
         "the file is cut short: 30000 bytes"},
        {"cut after its header", [&] { put("cut after its header", module.left(64)); },
         "the file is cut short"},
        {"one byte short", [&] { put("one byte short", module.chopped(1)); }, "the file is cut short"},
        {"another machine",
         [&] { put("another machine", patched(module, machineAt, QByteArray::fromHex("b700"))); }, // AArch64
         "built for another machine"},
        {"32-bit", [&] { put("32-bit", patched(module, EI_CLASS, QByteArray(1, ELFCLASS32))); },
         "built for another kind of machine"},
        {"a program, not a library",
         [&] { put("a program, not a library", patched(module, typeAt, QByteArray::fromHex("0200"))); },
         "not a shared library"},
        {"junk", [&] { put("junk", QByteArray("not a library").repeated(100)); },
         "not a library (no ELF header)"},
        {"empty", [&] { put("empty", {}); }, "not a library (no ELF header)"},
        {"a pipe",
         [&] { ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("a pipe"))).constData(), 0600); },
         "not a regular file"},
        {"a folder", [&] { QDir(dir.path()).mkdir(QStringLiteral("a folder")); }, "a folder, not a library"},
        {"missing", [] {}, "no such file"},
    };
    for (const auto& c : cases) {
        c.make();
        const QString reason = libraryFileProblem(dir.filePath(QLatin1String(c.name)));
        if (*c.reason == '\0')
            EXPECT_EQ(reason, QString()) << c.name;
        else
            EXPECT_TRUE(reason.startsWith(QLatin1String(c.reason))) << c.name << ": " << reason.toStdString();
    }
}
