#pragma once
// An X server of the test's own with a window manager on it: the game's windows get frames, are
// placed and mapped by the window manager, as on a player's desktop. Gone with the object.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace vortelia::testing {

// Whether a window manager has announced itself on the display (EWMH).
bool windowManagerRuns(const QString& display);

class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    bool ready() const { return ready_; }
    // Why the desktop is not ready.
    const std::string& why() const { return why_; }
    // The display's name, ":N".
    const QString& display() const { return display_; }

private:
    bool startServer();
    bool startWindowManager();

    QTemporaryDir dir_;
    QString display_;
    QProcess server_;
    QProcess windowManager_;
    bool ready_ = false;
    std::string why_;
};

} // namespace vortelia::testing
