#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

namespace vortelia {

QString gameTitle() {
    return QStringLiteral("Миры \"Vortelia\"");
}

void QtProgram::end(int status) {
    if (ending_)
        return;
    ending_ = true;
    status_ = status;
    QCoreApplication::exit(status);
}

void QtUiYield::yield() {
    if (!sinceEvents_.isValid() || sinceEvents_.hasExpired(sliceMs)) {
        QCoreApplication::processEvents();
        sinceEvents_.start();
    }
    if (program_.ending())
        throw ProgramEnding{};
}

namespace {
bool lost = false;
bool sessionEnding = false;
QMessageBox* waitingBox = nullptr;
QtMessageHandler beforeNoDisplayExit = nullptr;

void exitOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        beforeNoDisplayExit(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        std::fprintf(stderr, "Миры \"Vortelia\": не удалось открыть окно игры: нет связи с экраном "
                             "(переменная DISPLAY не задана). Запустите игру в графическом сеансе.\n");
    else
        std::fprintf(stderr, "Миры \"Vortelia\": не удалось открыть окно игры на экране %s.\n",
                     display.constData());
    std::fflush(stderr);
    // Nothing has been touched yet that would need an orderly end.
    std::_Exit(1);
}
} // namespace

bool enoughOpenFiles() {
#ifdef Q_OS_UNIX
    // The game holds about 25 at most (the display, sound streams, fonts, one file of its own):
    // the rest is room for what the libraries below it open.
    constexpr rlim_t needed = 128;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= needed)
        return true;
    if (limit.rlim_max >= needed) {
        limit.rlim_cur = needed;
        if (::setrlimit(RLIMIT_NOFILE, &limit) == 0)
            return true;
    }
    std::fprintf(stderr,
                 "Миры \"Vortelia\": процессу можно держать открытыми не больше %llu файлов "
                 "(ulimit -n), а игре нужно не меньше %llu.\n",
                 static_cast<unsigned long long>(limit.rlim_max), static_cast<unsigned long long>(needed));
    return false;
#else
    return true;
#endif
}

bool displayLost() {
    return lost;
}

void setDisplayLost() {
    lost = true;
}

NoDisplayExit::NoDisplayExit() {
    beforeNoDisplayExit = qInstallMessageHandler(exitOnFatal);
}

void NoDisplayExit::release() {
    if (!held_)
        return;
    held_ = false;
    qInstallMessageHandler(beforeNoDisplayExit);
}

void tellPlayer(QMessageBox::Icon icon, const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    // A message box would wait on a display that is gone, or for a player who has gone.
    if (lost || sessionEnding)
        return;
    try {
        QMessageBox box(icon, gameTitle(), text, QMessageBox::Ok);
        // Another game's window shown after it (one still on its splash) must not cover it: kept
        // above by the window manager, and raised again now and then where there is none.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
        QTimer above;
        QObject::connect(&above, &QTimer::timeout, &box, [&box] {
            box.raise();
            QGuiApplication::sync(); // the request would wait in the buffer for other traffic
        });
        above.start(250);
        QMessageBox* const outer = std::exchange(waitingBox, &box);
        box.exec();
        waitingBox = outer;
        if (waitingBox && sessionEnding)
            waitingBox->done(QMessageBox::Ok); // the session ended while the inner box waited
    } catch (const std::bad_alloc&) {
        // Said on stderr; a box that cannot be built must not end the program in an abort.
    }
}

bool closeReportsForSessionEnd() {
    sessionEnding = true;
    if (!waitingBox)
        return false;
    // A failure report ends the program once answered; after a warning the game would play on.
    const bool failure = waitingBox->icon() == QMessageBox::Critical;
    waitingBox->done(QMessageBox::Ok);
    return failure;
}

void MessageBoxFailureReport::report(const Failure& failure) {
    tellPlayer(QMessageBox::Critical, failure.message());
}

void QtProgramStarter::open(const QString& fileName) {
    QProcess::startDetached(QDir::current().absoluteFilePath(fileName), {}, QDir::currentPath());
}

} // namespace vortelia
