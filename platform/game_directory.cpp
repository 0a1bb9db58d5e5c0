#include "platform/game_directory.h"

#include "platform/failure.h"
#include "platform/windows1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#ifdef Q_OS_WIN
#include <QSaveFile>
#else
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vortelia {

LineReader::LineReader(QByteArray bytes) : bytes_(std::move(bytes)), decoder_("windows-1251") {}

LineReader::LineReader(std::unique_ptr<QIODevice> device, QString path)
    : device_(std::move(device)), path_(std::move(path)), decoder_("windows-1251") {}

LineReader::LineReader(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

// Replaces the bytes by the next chunk of the device; false at its end (or without a device).
bool LineReader::fill() {
    if (!device_)
        return false;
    bytes_ = device_->read(chunkSize);
    pos_ = 0;
    if (bytes_.isEmpty() && !device_->atEnd())
        throw Failure(Failure::Action::Read, path_,
                      device_->errorString().isEmpty() ? failureReason(EIO) : device_->errorString());
    // Counted as read, since a file may grow after it was opened.
    total_ += bytes_.size();
    if (total_ > maxBytes)
        throw Failure(Failure::Action::Read, path_, tooLargeReason());
    return !bytes_.isEmpty();
}

bool LineReader::next(QString& line) {
    line.clear();
    bool started = false;
    for (;;) {
        if (pos_ >= bytes_.size()) {
            if (started && betweenChunks_)
                betweenChunks_();
            if (!fill())
                return started;
        }
        started = true;
        const qsizetype cr = bytes_.indexOf('\r', pos_);
        const qsizetype end = cr < 0 ? bytes_.size() : cr;
        line += decoder_.decode(QByteArrayView(bytes_).sliced(pos_, end - pos_));
        pos_ = end;
        if (cr < 0)
            continue;
        pos_ = cr + 1;
        // The LF of a CR LF may begin the next chunk.
        if (pos_ >= bytes_.size())
            fill();
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
        return true;
    }
}

GameDirectory::GameDirectory(QString root) : root_(std::move(root)) {}

QString GameDirectory::hostPath(const QString& gamePath) const {
    QString relative = gamePath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(root_).absoluteFilePath(relative));
}

std::unique_ptr<QFile> openForReading(const QString& path) {
    const QFileInfo info(path);
    // A folder, a pipe or a device would fail late, block or have effects: named before opening.
    if (!info.exists()) {
#ifndef Q_OS_WIN
        // A link to nowhere, a loop of links or a folder without access: the system names which.
        struct stat missing {};
        if (::stat(QFile::encodeName(path).constData(), &missing) != 0 && errno != ENOENT)
            throw Failure(Failure::Action::Read, path, failureReason(errno));
#endif
        throw Failure(Failure::Action::Read, path, failureReason(ENOENT));
    }
    if (info.isDir())
        throw Failure(Failure::Action::Read, path, folderReason());
    if (!info.isFile())
        throw Failure(Failure::Action::Read, path, notRegularReason());
    auto file = std::make_unique<QFile>(path);
#ifdef Q_OS_WIN
    if (!file->open(QIODevice::ReadOnly))
        throw Failure(Failure::Action::Read, path, file->errorString());
#else
    // Opened without waiting and looked at again: a pipe put in the file's place since the check
    // above would otherwise wait for a writer for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw Failure(Failure::Action::Read, path, failureReason(errno));
    struct stat opened {};
    const bool regular = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode);
    if (!regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Failure(Failure::Action::Read, path,
                      S_ISDIR(opened.st_mode) ? folderReason()
                      : regular               ? failureReason(EIO)
                                              : notRegularReason());
    }
#endif
    return file;
}

QString tooLargeReason() {
    return QStringLiteral("файл слишком большой (больше %1 МБ)").arg(LineReader::maxBytes / (1024 * 1024));
}

LineReader GameDirectory::openLines(const QString& gamePath) const {
    const QString path = hostPath(gamePath);
    std::unique_ptr<QFile> file = openForReading(path);
    // A sparse file of any size costs nothing on disk: refused before a byte is read.
    if (file->size() > LineReader::maxBytes)
        throw Failure(Failure::Action::Read, path, tooLargeReason());
    return LineReader(std::move(file), path);
}

#ifndef Q_OS_WIN
namespace {

// ".b.gdf.vortelia-": what begins the name of every temporary that a write of the file makes.
QString temporaryPrefix(const QFileInfo& target) {
    return QLatin1Char('.') + target.fileName() + QStringLiteral(".vortelia-");
}

} // namespace
#endif

void GameDirectory::removeLeftovers(const QString& gamePath) const {
#ifndef Q_OS_WIN
    const QFileInfo target(hostPath(gamePath));
    const QString prefix = temporaryPrefix(target);
    static const QRegularExpression rest(QStringLiteral("^([1-9][0-9]{0,9})-[A-Za-z0-9]{6}$"));
    const QDir folder = target.dir();
    const QStringList found = folder.entryList({prefix + QLatin1Char('*')},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : found) {
        const QRegularExpressionMatch match = rest.match(QStringView(name).sliced(prefix.size()));
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // A writer that still runs is in the middle of its write (this process is not: it writes
        // one file at a time, and a temporary of its own id is an ended process's).
        const bool ended = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        if (ended)
            ::unlink(QFile::encodeName(folder.filePath(name)).constData());
    }
#else
    Q_UNUSED(gamePath);
#endif
}

void GameDirectory::writeLine(const QString& gamePath, const QString& text) const {
    const QString path = hostPath(gamePath);
    const QByteArray bytes = encodeWindows1251(text) + "\r\n";
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        throw Failure(Failure::Action::Write, path, folderReason());
    removeLeftovers(gamePath);
#ifdef Q_OS_WIN
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(Failure::Action::Write, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw Failure(Failure::Action::Write, path, file.errorString());
#else
    QByteArray temporary = QFile::encodeName(info.dir().filePath(temporaryPrefix(info))) +
                           QByteArray::number(static_cast<qint64>(::getpid())) + "-XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw Failure(Failure::Action::Write, path, failureReason(errno));
    const auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary.constData());
        throw Failure(Failure::Action::Write, path, failureReason(error));
    };
    // The file keeps its permissions; a new one (or one that was a link) gets the usual ones.
    struct stat old {};
    const bool regular = ::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, regular ? (old.st_mode & 07777) : (0666 & ~mask)) != 0)
        fail(errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd) != 0)
        fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail(errno);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        fail(errno);
#endif
}

GameDirectoryLock::GameDirectoryLock(const QString& root) {
#ifndef Q_OS_WIN
    fd_ = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Only a lock that another process holds counts; a folder that cannot be locked is played.
        heldElsewhere_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
#else
    Q_UNUSED(root);
#endif
}

GameDirectoryLock::~GameDirectoryLock() {
#ifndef Q_OS_WIN
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

} // namespace vortelia
