#pragma once
// SIGTERM, SIGHUP and SIGINT as the end of the session: the first one is handed to the event
// loop (a self-pipe read by a socket notifier), where the program closes the screen in front as
// on log-off; a second one ends the process at once. SIGPIPE is ignored. Nothing is done on hosts
// without them.
//
// A display that goes away (the X server ending under the desktop) is the session's end too. Qt
// then ends the process itself, with status 1, right after it says so: the closing runs when it
// says so, with nothing shown on screen any more.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vortelia {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; onSignal runs once, on the event loop for the first signal, or at
    // once when the display goes.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

    // What the message that the display is gone sets off; public for that message's handler.
    void displayLost();

private:
    void end();
    void forget();

    std::function<void()> onSignal_;
    bool ended_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vortelia
