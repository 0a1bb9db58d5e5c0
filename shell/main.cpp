// The game program: the host services on Qt, the screen registry, and the one place where the
// program's exit status is decided.

#include "platform/arrow_cursor.h"
#include "platform/program_info.h"
#include "platform/qt/after_first_paint.h"
#include "platform/qt/look.h"
#include "platform/qt/qt_cursor_system.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_sound.h"
#include "platform/qt/termination_signals.h"
#include "platform/services.h"
#include "shell/screens.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

int main(int argc, char* argv[]) {
    using namespace vortelia;
    preferX11();
    if (!enoughOpenFiles())
        return 1;
    NoDisplayExit withoutDisplay; // a plain message and status 1 where Qt would abort
    QApplication app(argc, argv);
    withoutDisplay.release();
    applyProgramInfo(app, QStringLiteral("game"));
    app.setQuitOnLastWindowClosed(false); // the game ends through its own closing sequences
    look::apply(app);

    const GameDirectory files(QDir::currentPath());
    // A second game in the same folder would reset the first one's flags under it: it says so and
    // ends, and the player goes on in the window that is already open.
    const GameDirectoryLock playing(files.root());
    if (playing.heldElsewhere()) {
        tellPlayer(QMessageBox::Information,
                   QStringLiteral("Игра уже запущена: её окно открыто.\n\nПапка игры: %1").arg(files.root()));
        return 1;
    }
    QtProgram program;
    QtUiYield yield(program);
    QtSoundService sound(files);
    // The splash shows no text: the fonts are read once it is on screen, long before the menu.
    const AfterFirstPaint fonts([] {
        look::loadFonts(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts")));
    });
    QtCursorSystem cursors;
    ArrowCursor arrow(cursors, QCoreApplication::applicationDirPath());
    MessageBoxFailureReport report;
    const Services services{files, yield, sound, arrow, program, report};

    Screens screens(services);
    // Qt sends no close requests when the session ends: the screen in front closes itself.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                     [&](QSessionManager&) { runHandler(program, report, [&] { screens.endSession(); }); });
    // A termination signal (kill, a closed terminal, Ctrl+C) ends the session the same way; while
    // a report waits, answering it is the end: the program ends as that report says.
    const TerminationSignals terminationSignals([&] {
        if (!closeReportsForSessionEnd())
            runHandler(program, report, [&] { screens.endSession(); });
    });
    runHandler(program, report, [&] { screens.start(); });
    if (program.ending())
        return program.status();
    return QApplication::exec();
}
