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
    // `Reader::None`: the same desktop with the accessibility bus, but no Orca: the test is the
    // assistive technology itself (`AtSpiClient`).
    enum class Reader { Orca, None };
    explicit ScreenReaderDesktop(Reader reader = Reader::Orca);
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
    // Runs xdotool with these arguments on this desktop.
    void xdotool(const QStringList& arguments) const;

    // Everything Orca has said so far, one utterance an entry.
    QStringList utterances() const;
    // Waits until an utterance from index `from` on contains `text`; its index, or -1.
    int waitToHear(const QString& text, int from, std::chrono::milliseconds timeout) const;

private:
    bool start(Reader reader);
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

// An assistive technology's requests to a program on the desktop, over the accessibility bus: a
// Python process with pyatspi that holds on to the objects it found, as a screen reader does.
class AtSpiClient {
public:
    AtSpiClient(const ScreenReaderDesktop& desktop, const QString& application);
    ~AtSpiClient();
    AtSpiClient(const AtSpiClient&) = delete;
    AtSpiClient& operator=(const AtSpiClient&) = delete;

    // Sends one request and returns its answer; "error: …" when it failed.
    //   find NAME    holds on to the shown button of that name; "x y width height" of it
    //   press        the held button's Press action
    //   story        the story panel's text
    //   announcement the last notification's text, asked for as a screen reader does
    QString ask(const QString& request);

private:
    QProcess process_;
};

} // namespace vortelia::testing
