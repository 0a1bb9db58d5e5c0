#pragma once
// A private desktop with a screen reader, for the end-to-end tests: an Xvfb display of its own with
// a window manager, a D-Bus session (which starts the accessibility bus when a program asks for
// it), speech-dispatcher with its dummy output module, and Orca, whose debug output records every
// utterance ("SPEECH OUTPUT: '...'"). Everything is started here and ended, by its process id,
// when the desktop goes.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vortelia::testing {

class ScreenReaderDesktop {
public:
    ScreenReaderDesktop();
    ~ScreenReaderDesktop();
    ScreenReaderDesktop(const ScreenReaderDesktop&) = delete;
    ScreenReaderDesktop& operator=(const ScreenReaderDesktop&) = delete;

    // Empty when the whole desktop runs; otherwise what is missing or did not start.
    const QString& failure() const { return failure_; }
    // For a program on this desktop: its display and session bus, accessibility on.
    QProcessEnvironment environment() const;

    // Presses keys as xdotool names them, one after another: "KP_Subtract", "Insert+KP_Home",
    // "KP_Add KP_Add".
    void press(const QString& keys);
    // Types text into the window that has the keyboard focus.
    void type(const QString& text);

    // Everything Orca has said so far, one utterance an entry.
    QStringList utterances() const;
    // Waits until an utterance from index `from` on contains `text`; its index, or -1.
    int waitToHear(const QString& text, int from, std::chrono::milliseconds timeout) const;

private:
    bool start();
    QProcess* launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& env);
    void readOrca();

    QTemporaryDir dir_;
    QString failure_;
    QString display_;
    QString bus_;
    QString speechSocket_;
    std::vector<std::unique_ptr<QProcess>> processes_; // in the order started; ended in reverse
    int orcaOutput_ = -1;                              // the terminal Orca writes its debug output to
    std::thread reader_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QByteArray heard_;
};

} // namespace vortelia::testing
