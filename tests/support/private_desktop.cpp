#include "support/private_desktop.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <functional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace vortelia::testing {
namespace {

// Polls until the process is ready, for ten seconds at most and while it runs.
bool untilReady(QProcess& process, const std::function<bool()>& ready) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && process.state() == QProcess::Running) {
        if (ready())
            return true;
        process.waitForFinished(50); // returns early only if the process gave up
    }
    return false;
}

} // namespace

bool windowManagerRuns(const QString& display) {
    Display* connection = XOpenDisplay(display.toLocal8Bit().constData());
    if (!connection)
        return false;
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data)
        XFree(data);
    XCloseDisplay(connection);
    return found;
}

PrivateDesktop::PrivateDesktop() {
    ready_ = startServer() && startWindowManager();
}

PrivateDesktop::~PrivateDesktop() {
    for (QProcess* process : {&windowManager_, &server_}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
}

bool PrivateDesktop::startServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        why_ = "Xvfb is not installed (dev/setup installs it)";
        return false;
    }
    // A display number that neither a server nor a stale socket holds, above those that people and
    // ./dev/test pick by hand; another server may take it first, so the next is tried then.
    for (int number = 300; number < 400; ++number) {
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        display_ = QStringLiteral(":%1").arg(number);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        server_.start(xvfb,
                      {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                       // Not reset when the probe below disconnects, which would turn others away.
                       QStringLiteral("-noreset")});
        if (!server_.waitForStarted(5000)) {
            why_ = "Xvfb did not start: " + server_.errorString().toStdString();
            return false;
        }
        const bool open = untilReady(server_, [&] {
            Display* connection = XOpenDisplay(display_.toLocal8Bit().constData());
            if (connection)
                XCloseDisplay(connection);
            return connection != nullptr;
        });
        if (open)
            return true;
        why_ = "Xvfb did not open " + display_.toStdString() + ": " + server_.readAll().toStdString();
        if (server_.state() == QProcess::Running)
            return false;
    }
    if (why_.empty())
        why_ = "no free X display number from :300 to :399";
    return false;
}

bool PrivateDesktop::startWindowManager() {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        why_ = "openbox is not installed (dev/setup installs it)";
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // Its own settings, not the user's.
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.path());
    windowManager_.setProcessEnvironment(env);
    windowManager_.setProcessChannelMode(QProcess::MergedChannels);
    windowManager_.start(openbox, {QStringLiteral("--sm-disable")});
    if (!windowManager_.waitForStarted(5000)) {
        why_ = "openbox did not start: " + windowManager_.errorString().toStdString();
        return false;
    }
    if (untilReady(windowManager_, [&] { return windowManagerRuns(display_); }))
        return true;
    why_ = "openbox did not take the display: " + windowManager_.readAll().toStdString();
    return false;
}

} // namespace vortelia::testing
