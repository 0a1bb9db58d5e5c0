#include "support/sound_server.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcessEnvironment>
#include <QStandardPaths>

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

} // namespace vortelia::testing
