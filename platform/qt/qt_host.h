#pragma once
// Qt-backed host services of the program.

#include "platform/host.h"

#include <QElapsedTimer>
#include <QMessageBox>

namespace vortelia {

class QtProgram : public Program {
public:
    void end(int status) override;
    bool ending() const override { return ending_; }
    int status() const { return status_; }

private:
    bool ending_ = false;
    int status_ = 0;
};

// Handles pending events, then stops the running handler if the program is ending. Handling
// them costs a repaint of what changed, far more than appending a line: a yield within a few
// milliseconds of the last one that handled events returns at once, so that a load of many lines
// costs little more than its lines while pointer, keys and closes still wait no longer than that.
class QtUiYield : public UiYield {
public:
    explicit QtUiYield(const Program& program) : program_(program) {}
    void yield() override;
    void stayResponsive() override { yield(); }

    // The longest a load goes on between two turns of the user interface.
    static constexpr qint64 sliceMs = 10;

private:
    const Program& program_;
    QElapsedTimer sinceEvents_;
};

// A message box titled with the game's name, and the same text on stderr.
class MessageBoxFailureReport : public FailureReport {
public:
    void report(const Failure& failure) override;
};

// Starts a program from the current directory, detached, without arguments.
class QtProgramStarter : public ProgramStarter {
public:
    void open(const QString& fileName) override;
};

// The game's name as every title bar shows it.
QString gameTitle();

// Tells the player something in a message box under the game's title, and the same on stderr
// (on stderr alone once the display has gone or the session is ending). The box comes above every
// window of the game, and of a game started before it, and takes the focus.
void tellPlayer(QMessageBox::Icon icon, const QString& text);

// The session is ending (a termination signal): a box of tellPlayer's that waits is closed as if
// answered, and later ones are said on stderr alone, since nobody may be there to answer them.
// Returns whether the box closed was a failure report (QMessageBox::Critical): the handler that
// showed it then ends the program with the status the report stands for, and the session's end
// has nothing left to do. After a warning the caller ends the session as usual.
bool closeReportsForSessionEnd();

// Whether the display has gone (the X server ended): nothing may be shown or set on screen any more.
bool displayLost();
void setDisplayLost();

// Raises the limit of open files to what the program needs where the hard limit allows it. Where
// it does not, says so on stderr (a window could not be drawn) and returns false: with a handful
// of files the windowing library waits for ever on a reply it cannot receive, and the game would
// hang with a black window. Called before the application object.
bool enoughOpenFiles();

// While it lives, Qt's fatal error at the application's start, which in practice means there is no
// display to open windows on, ends the program with a message on stderr and status 1 rather than
// an abort. Made before the application object, released once it stands.
class NoDisplayExit {
public:
    NoDisplayExit();
    ~NoDisplayExit() { release(); }
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
    void release();

private:
    bool held_ = true;
};

} // namespace vortelia
