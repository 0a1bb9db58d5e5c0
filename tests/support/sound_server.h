#pragma once
// A PulseAudio server of the test's own, for tests that need a real sound device.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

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

} // namespace vortelia::testing
