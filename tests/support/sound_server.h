#pragma once
// A PulseAudio server of the test's own, for tests that need a real sound device, and a recorder
// of what its sink plays.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace vortelia::testing {

// A PulseAudio server of the test's own, with one null sink and an unauthenticated socket in a
// temporary folder; gone with the object.
class PrivateSoundServer {
public:
    PrivateSoundServer();
    ~PrivateSoundServer();
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    QString address() const { return QStringLiteral("unix:") + socket_; }

private:
    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
    bool ready_ = false;
    std::string why_;
};

// The properties that the sound server at `address` (or $PULSE_SERVER when empty) holds for the
// process's clients or streams (`what`: "clients", "sink-inputs"), one map each.
std::vector<std::map<QString, QString>> soundServerProperties(const QString& address, const char* what,
                                                              qint64 pid);

// Each of the clients and streams is named after the game, with its icon and its role, as the
// desktop's sound settings show them.
void expectNamedAfterTheGame(const std::vector<std::map<QString, QString>>& clients,
                             const std::vector<std::map<QString, QString>>& streams);

// What the null sink plays, recorded from its monitor in the sink's own format (16-bit stereo at
// 44.1 kHz), so that a stream played alone comes back as it was sent, to within a unit. Records
// from the server in $PULSE_SERVER into a file, never a pipe: a pipe that the test does not read
// while it waits for a window fills, the recorder stops taking the monitor's sound, and what comes
// later lies seconds behind the moment it was played.
class MonitorRecording {
public:
    // How far the recorder may lag behind the sink. A short lag also keeps the sink's own latency
    // short; a long one leaves the sink's latency to the streams that play, as on a desktop where
    // the game plays alone.
    explicit MonitorRecording(int latencyMs);
    ~MonitorRecording();
    // Empty once the first bytes have come; otherwise why nothing is recorded.
    const std::string& failure() const { return failure_; }
    // Frames recorded so far.
    qint64 frames();
    // Frames recorded so far, left and right interleaved.
    const std::vector<qint16>& samples();
    // Waits until `until` holds for what has been recorded, at most timeoutMs.
    template <typename Until> bool waitFor(Until until, int timeoutMs);

    static constexpr int rate = 44100;

private:
    void take();
    bool wait(int ms);

    QTemporaryDir dir_;
    QFile file_; // what the recorder has written, read from where the last take() stopped
    QProcess recorder_;
    QByteArray pending_;
    std::vector<qint16> samples_;
    std::string failure_;
};

template <typename Until> bool MonitorRecording::waitFor(Until until, int timeoutMs) {
    for (int waited = 0;; waited += 20) {
        take();
        if (until(samples_))
            return true;
        if (waited >= timeoutMs || !wait(20))
            return false;
    }
}

} // namespace vortelia::testing
