#include "support/screen_reader.h"

#include "support/private_desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace vortelia::testing {
namespace {

constexpr auto startTimeout = std::chrono::seconds(30);

// Polls an outside process's doing until it holds or the time is up.
template <typename Condition> bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QThread::msleep(20); // another process's progress: nothing to wait on but its traces
    }
    return true;
}

// The first line a starting daemon prints: its display number or bus address.
QString firstLine(QProcess& process, std::chrono::milliseconds timeout) {
    QByteArray out;
    waitUntil(
        [&] {
            process.waitForReadyRead(50);
            out += process.readAllStandardOutput();
            return out.contains('\n') || process.state() == QProcess::NotRunning;
        },
        timeout);
    return QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
}

} // namespace

ScreenReaderDesktop::ScreenReaderDesktop(Reader reader) {
    if (!start(reader) && failure_.isEmpty())
        failure_ = QStringLiteral("the screen reader's desktop did not start");
}

ScreenReaderDesktop::~ScreenReaderDesktop() {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        QProcess& process = **it;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    stop_ = true;
    if (reader_.joinable())
        reader_.join();
    // Where a developer asked for it, all that Orca wrote, to read what it said and why.
    if (const QString keep = qEnvironmentVariable("VORTELIA_ORCA_LOG"); !keep.isEmpty()) {
        QFile file(keep);
        if (file.open(QIODevice::WriteOnly))
            file.write(heard_);
    }
    if (orcaOutput_ >= 0)
        ::close(orcaOutput_);
}

QProcess* ScreenReaderDesktop::launch(const QString& program, const QStringList& arguments,
                                      const QProcessEnvironment& env) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardErrorFile(dir_.filePath(QFileInfo(program).fileName() + QStringLiteral(".log")));
    process->start(program, arguments);
    if (!process->waitForStarted(10000)) {
        failure_ = program + QStringLiteral(" did not start");
        return nullptr;
    }
    processes_.push_back(std::move(process));
    return processes_.back().get();
}

QProcessEnvironment ScreenReaderDesktop::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("home/.cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + speechSocket_);
    return env;
}

bool ScreenReaderDesktop::start(Reader reader) {
    for (const char* program :
         {"Xvfb", "openbox", "dbus-daemon", "speech-dispatcher", "orca", "xdotool", "python3"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            failure_ =
                QStringLiteral("%1 is not installed (dev/setup installs it)").arg(QLatin1String(program));
            return false;
        }
    }
    if (!dir_.isValid())
        return false;
    for (const char* sub :
         {"home/.config", "home/.local/share", "home/.cache", "run", "speech/modules", "orca"})
        QDir(dir_.path()).mkpath(QLatin1String(sub));
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // A display of its own, on a number the server picks free.
    QProcess* x = launch(QStringLiteral("Xvfb"),
                         {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp"), QStringLiteral("-noreset")},
                         QProcessEnvironment::systemEnvironment());
    if (!x)
        return false;
    const QString number = firstLine(*x, startTimeout);
    if (number.isEmpty()) {
        failure_ = QStringLiteral("Xvfb gave no display number");
        return false;
    }
    display_ = QLatin1Char(':') + number;
    speechSocket_ = dir_.filePath(QStringLiteral("run/speechd.sock"));
    QProcessEnvironment env = environment();

    // Orca follows the active window, which a window manager gives the window that comes.
    if (!launch(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")}, env))
        return false;
    if (!waitUntil([&] { return windowManagerRuns(display_); }, startTimeout)) {
        failure_ = QStringLiteral("openbox did not start");
        return false;
    }

    // The session bus; it starts the accessibility bus, with this display, when a program asks.
    QProcess* dbus =
        launch(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:dir=") + dir_.filePath(QStringLiteral("run"))},
               env);
    if (!dbus)
        return false;
    bus_ = firstLine(*dbus, startTimeout);
    if (bus_.isEmpty()) {
        failure_ = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    env = environment();
    if (reader == Reader::None)
        return true;

    // Speech that goes nowhere: Orca's debug output is what the tests listen to.
    QFile config(dir_.filePath(QStringLiteral("speech/speechd.conf")));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write("AddModule \"dummy\" \"sd_dummy\" \"dummy.conf\"\nDefaultModule "
                     "dummy\nAudioOutputMethod \"libao\"\n") < 0)
        return false;
    config.close();
    QFile(dir_.filePath(QStringLiteral("speech/modules/dummy.conf"))).open(QIODevice::WriteOnly);
    if (!launch(QStringLiteral("speech-dispatcher"),
                {QStringLiteral("--run-single"), QStringLiteral("--timeout"), QStringLiteral("0"),
                 QStringLiteral("--config-dir"), dir_.filePath(QStringLiteral("speech")),
                 QStringLiteral("--socket-path"), speechSocket_, QStringLiteral("--log-dir"), dir_.path(),
                 QStringLiteral("--pid-file"), dir_.filePath(QStringLiteral("run/speechd.pid"))},
                env))
        return false;
    if (!waitUntil([&] { return QFile::exists(speechSocket_); }, startTimeout)) {
        failure_ = QStringLiteral("speech-dispatcher did not open its socket");
        return false;
    }

    // Orca writes its debug output to a terminal, which it flushes at every line end; only its
    // informative lines, the utterances among them.
    orcaOutput_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (orcaOutput_ < 0 || grantpt(orcaOutput_) != 0 || unlockpt(orcaOutput_) != 0)
        return false;
    const QString terminal = QString::fromLatin1(ptsname(orcaOutput_));
    const int slave = ::open(terminal.toLatin1().constData(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        return false;
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    reader_ = std::thread([this, slave] {
        readOrca();
        ::close(slave);
    });
    QFile customizations(dir_.filePath(QStringLiteral("orca/orca-customizations.py")));
    if (!customizations.open(QIODevice::WriteOnly) ||
        customizations.write("import orca.debug\norca.debug.debugLevel = orca.debug.LEVEL_INFO\n") < 0)
        return false;
    customizations.close();
    // Orca's defaults, but for the names of the keys pressed: the tests listen to what the keys do.
    QFile settings(dir_.filePath(QStringLiteral("orca/user-settings.conf")));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write(R"({"general": {"startingProfile": ["Default", "default"]},
 "profiles": {"default": {"profile": ["Default", "default"], "enableKeyEcho": false}},
 "pronunciations": {}, "keybindings": {}})") < 0)
        return false;
    settings.close();
    if (!launch(QStringLiteral("orca"),
                {QStringLiteral("--user-prefs"), dir_.filePath(QStringLiteral("orca")),
                 QStringLiteral("--debug-file=") + terminal},
                env))
        return false;
    if (waitToHear(QStringLiteral("Screen reader on"), 0, startTimeout) < 0) {
        failure_ = QStringLiteral("Orca did not start (another Orca of this user blocks it)");
        return false;
    }
    return true;
}

void ScreenReaderDesktop::readOrca() {
    char buffer[4096];
    while (!stop_) {
        pollfd wait{orcaOutput_, POLLIN, 0};
        if (::poll(&wait, 1, 200) < 0 || (wait.revents & (POLLNVAL | POLLERR)))
            return;
        if (!(wait.revents & POLLIN))
            continue; // nothing yet: look at the stop flag again
        const ssize_t got = ::read(orcaOutput_, buffer, sizeof buffer);
        if (got <= 0)
            return;
        const std::lock_guard lock(mutex_);
        heard_.append(buffer, got);
    }
}

QStringList ScreenReaderDesktop::utterances() const {
    QByteArray output;
    {
        const std::lock_guard lock(mutex_);
        output = heard_;
    }
    // "HH:MM:SS.micro - SPEECH OUTPUT: 'text'{voice}"; a text of several lines goes on in lines
    // indented by 18 blanks.
    static const QRegularExpression line(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d+ - SPEECH OUTPUT: '"));
    static const QRegularExpression end(QStringLiteral("'( voice=\\S+)?\\s*(\\[?\\{.*\\}\\]?)?\\s*$"));
    QStringList said;
    bool inside = false;
    for (const QString& text : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch start = line.match(text);
        if (start.hasMatch()) {
            said << text.mid(start.capturedLength());
            inside = true;
        } else if (inside && text.startsWith(QString(18, QLatin1Char(' ')))) {
            said.last() += QLatin1Char('\n') + text.mid(18);
        } else {
            inside = false;
        }
    }
    for (QString& text : said)
        text.remove(end);
    return said;
}

int ScreenReaderDesktop::waitToHear(const QString& text, int from, std::chrono::milliseconds timeout) const {
    int found = -1;
    waitUntil(
        [&] {
            const QStringList said = utterances();
            for (int i = from; i < said.size(); ++i) {
                if (said[i].contains(text)) {
                    found = i;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

void ScreenReaderDesktop::press(const QString& keys) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment());
    xdotool.start(QStringLiteral("xdotool"),
                  QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
                      keys.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    xdotool.waitForFinished(10000);
}

void ScreenReaderDesktop::xdotool(const QStringList& arguments) const {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment());
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(10000);
}

void ScreenReaderDesktop::type(const QString& text) {
    QProcess xdotool;
    xdotool.setProcessEnvironment(environment());
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), text});
    xdotool.waitForFinished(10000);
}

} // namespace vortelia::testing

namespace vortelia::testing {

AtSpiClient::AtSpiClient(const ScreenReaderDesktop& desktop, const QString& application) {
    process_.setProcessEnvironment(desktop.environment());
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's own interpreter, for which its python3-pyatspi is installed, whatever else is first
    // on the path.
    process_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(VORTELIA_SOURCE_DIR "/tests/support/atspi_client.py"), application});
    process_.waitForStarted(10000);
}

AtSpiClient::~AtSpiClient() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString AtSpiClient::ask(const QString& request) {
    if (process_.state() != QProcess::Running)
        return QStringLiteral("error: the client is not running (python3-pyatspi missing?)");
    process_.write(request.toUtf8() + '\n');
    // The answer is one line, its own line ends written as "\\n".
    QByteArray line;
    while (!line.endsWith('\n')) {
        if (!process_.waitForReadyRead(20000))
            return QStringLiteral("error: no answer to ") + request;
        line += process_.readLine();
    }
    return QString::fromUtf8(line.chopped(1)).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

} // namespace vortelia::testing
