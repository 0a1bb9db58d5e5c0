#include "support/sound_server.h"

#include "platform/program_info.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstring>

namespace vortelia::testing {

PrivateSoundServer::PrivateSoundServer() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        why_ = "pulseaudio is not installed (dev/setup installs it)";
        return;
    }
    socket_ = dir_.filePath(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
        env.insert(QLatin1String(name), dir_.path());
    env.remove(QStringLiteral("DISPLAY"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(program,
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                   QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                   QStringLiteral("--load=module-null-sink"),
                   QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket_});
    if (!server_.waitForStarted(5000)) {
        why_ = "pulseaudio did not start: " + server_.errorString().toStdString();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && server_.state() == QProcess::Running) {
        QLocalSocket probe;
        probe.connectToServer(socket_);
        if (probe.waitForConnected(200)) {
            ready_ = true;
            return;
        }
        server_.waitForFinished(50); // returns early only if the server gave up
    }
    why_ = "pulseaudio did not open its socket: " + server_.readAll().toStdString();
}

PrivateSoundServer::~PrivateSoundServer() {
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

std::vector<std::map<QString, QString>> soundServerProperties(const QString& address, const char* what,
                                                              qint64 pid) {
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    QProcess list;
    if (!address.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), address);
        list.setProcessEnvironment(env);
    }
    // Its text, `key = "value"` a line with \" and \\ escaped: its JSON gives "(null)" for any value
    // that is not ASCII.
    list.start(pactl, {QStringLiteral("list"), QLatin1String(what)});
    std::vector<std::map<QString, QString>> all;
    if (pactl.isEmpty() || !list.waitForFinished(10000))
        return all;
    static const QRegularExpression property(QStringLiteral("^\\t\\t([^ ]+) = \"(.*)\"$"));
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(u'\n')) {
        if (!line.startsWith(u'\t'))
            all.emplace_back();
        else if (const QRegularExpressionMatch m = property.match(line); m.hasMatch() && !all.empty())
            all.back()[m.captured(1)] = m.captured(2)
                                            .replace(QStringLiteral("\\\""), QStringLiteral("\""))
                                            .replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    std::erase_if(all, [pid](auto& properties) {
        return properties[QStringLiteral("application.process.id")].toLongLong() != pid;
    });
    return all;
}

void expectNamedAfterTheGame(const std::vector<std::map<QString, QString>>& clients,
                             const std::vector<std::map<QString, QString>>& streams) {
    EXPECT_FALSE(clients.empty());
    EXPECT_FALSE(streams.empty());
    for (const auto& [kind, list] : {std::pair{"client", clients}, std::pair{"stream", streams}}) {
        for (auto properties : list) {
            SCOPED_TRACE(kind);
            EXPECT_EQ(properties[QStringLiteral("application.name")].toStdString(), productName);
            EXPECT_EQ(properties[QStringLiteral("application.icon_name")].toStdString(), desktopEntryId);
            EXPECT_EQ(properties[QStringLiteral("application.id")].toStdString(), desktopEntryId);
            EXPECT_EQ(properties[QStringLiteral("media.role")].toStdString(), "game");
        }
    }
}

MonitorRecording::MonitorRecording(int latencyMs) {
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (parec.isEmpty()) {
        failure_ = "parec is not installed (dev/setup installs pulseaudio-utils)";
        return;
    }
    const QString path = dir_.filePath(QStringLiteral("monitor.raw"));
    recorder_.setStandardOutputFile(path);
    recorder_.start(parec,
                    {QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                     QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=%1").arg(latencyMs)});
    file_.setFileName(path);
    failure_ = "parec sent nothing: " + recorder_.errorString().toStdString();
    if (!recorder_.waitForStarted(5000) || !file_.open(QIODevice::ReadOnly))
        return;
    // Recording once the first bytes come.
    if (waitFor([](const std::vector<qint16>& s) { return !s.empty(); }, 10000))
        failure_.clear();
}

MonitorRecording::~MonitorRecording() {
    if (recorder_.state() != QProcess::NotRunning) {
        recorder_.terminate();
        if (!recorder_.waitForFinished(5000))
            recorder_.kill();
    }
}

void MonitorRecording::take() {
    if (file_.isOpen())
        pending_ += file_.readAll();
    const qsizetype whole = pending_.size() - pending_.size() % 4;
    if (whole == 0)
        return;
    const size_t had = samples_.size();
    samples_.resize(had + static_cast<size_t>(whole / 2));
    std::memcpy(samples_.data() + had, pending_.constData(), static_cast<size_t>(whole));
    pending_.remove(0, whole);
}

bool MonitorRecording::wait(int ms) {
    // The test's own events go on meanwhile; returns early only if the recorder ended, and then
    // false.
    QCoreApplication::processEvents();
    return !recorder_.waitForFinished(ms) && recorder_.state() == QProcess::Running;
}

qint64 MonitorRecording::frames() {
    take();
    return static_cast<qint64>(samples_.size() / 2);
}

const std::vector<qint16>& MonitorRecording::samples() {
    take();
    return samples_;
}

} // namespace vortelia::testing
