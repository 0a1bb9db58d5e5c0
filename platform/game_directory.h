#pragma once
// The game directory: story texts, flags and sounds, named the way the game names them
// ("text\gt1.tf", "engdat\b.gdf") and resolved against one root folder.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <functional>
#include <memory>

class QFile;
class QIODevice;

namespace vortelia {

// Splits bytes into lines: a line ends at CR LF or at a lone CR; a lone LF is part of the line.
// A final line without terminator still counts; an empty input has no lines. Each line is
// decoded from Windows-1251. Read from a file, the bytes come in bounded chunks, so that a
// line of any length never stops the caller for long (see setBetweenChunks), and no more than
// maxBytes of them: a file that holds more is refused like an unreadable one.
class LineReader {
public:
    explicit LineReader(QByteArray bytes);
    // Reads the device in chunks; path names it in a Failure when reading fails or the device
    // holds more than maxBytes.
    LineReader(std::unique_ptr<QIODevice> device, QString path);
    LineReader(LineReader&&) noexcept;
    ~LineReader();

    // Reads the next line into line; false at the end. Throws Failure on a read error.
    bool next(QString& line);
    // Called while a line goes on past a chunk: the caller's chance to stay responsive. It may
    // throw to abandon the read.
    void setBetweenChunks(std::function<void()> betweenChunks) { betweenChunks_ = std::move(betweenChunks); }

    static constexpr qsizetype chunkSize = 64 * 1024;
    // The most a file may hold: thousands of times the longest passage, and still little memory
    // (a sparse file of any size, or one that grows while read, would hold it all otherwise).
    static constexpr qint64 maxBytes = 16 * 1024 * 1024;

private:
    bool fill();

    std::unique_ptr<QIODevice> device_;
    QString path_;
    QByteArray bytes_;
    qsizetype pos_ = 0;
    qint64 total_ = 0;
    QStringDecoder decoder_;
    std::function<void()> betweenChunks_;
};

// Opens a regular file for reading; throws Failure naming the file and the reason (in Russian)
// when it is missing, a folder, not a regular file or not readable. A pipe or a device is refused
// without waiting for a writer.
std::unique_ptr<QFile> openForReading(const QString& hostPath);
// The reason when a file holds more than LineReader::maxBytes.
QString tooLargeReason();

class GameDirectory {
public:
    explicit GameDirectory(QString root);

    const QString& root() const { return root_; }
    // Host path of a game path: backslashes become slashes, relative to the root.
    QString hostPath(const QString& gamePath) const;
    // Opens a regular file for reading line by line; throws Failure naming the file and the
    // reason (in Russian) when it is missing, a folder, not a regular file, not readable or
    // larger than LineReader::maxBytes.
    LineReader openLines(const QString& gamePath) const;
    // Replaces the file's content by text and CR LF, encoded in Windows-1251. The new content
    // appears at once or not at all: it is written to a temporary file in the same folder, every
    // write and the flush checked, then renamed over the file (a symbolic link is replaced, never
    // written through). The temporary's name, ".NAME.vortelia-PID-XXXXXX", carries the writer's
    // process id; such temporaries of processes that have ended (killed in a write) are removed
    // first. Throws Failure naming the file.
    void writeLine(const QString& gamePath, const QString& text) const;
    // Removes the temporaries that interrupted writes of this file left behind: only names of the
    // form above whose process has ended. Another game's write in progress, and any name a person
    // would choose, are left alone.
    void removeLeftovers(const QString& gamePath) const;

private:
    QString root_;
};

// Holds a game directory for this process while it lives, so that a second game started in the
// same folder can tell that one already plays there: the two would reset each other's flags. The
// hold is an advisory lock on the folder itself: nothing is written, and it ends with the process
// however the process ends. Where locks are not available, every process holds it.
class GameDirectoryLock {
public:
    explicit GameDirectoryLock(const QString& root);
    ~GameDirectoryLock();
    GameDirectoryLock(const GameDirectoryLock&) = delete;
    GameDirectoryLock& operator=(const GameDirectoryLock&) = delete;

    // Whether another process holds the folder.
    bool heldElsewhere() const { return heldElsewhere_; }

private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

} // namespace vortelia
