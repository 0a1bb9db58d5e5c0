#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcess>

#include <cstdio>
#include <new>

namespace vortelia {

QString gameTitle() {
    return QStringLiteral("Миры \"Vortelia\"");
}

void QtProgram::end(int status) {
    if (ending_)
        return;
    ending_ = true;
    status_ = status;
    QCoreApplication::exit(status);
}

void QtUiYield::yield() {
    QCoreApplication::processEvents();
    if (program_.ending())
        throw ProgramEnding{};
}

void tellPlayer(QMessageBox::Icon icon, const QString& text) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    try {
        QMessageBox box(icon, gameTitle(), text, QMessageBox::Ok);
        box.exec();
    } catch (const std::bad_alloc&) {
        // Said on stderr; a box that cannot be built must not end the program in an abort.
    }
}

void MessageBoxFailureReport::report(const Failure& failure) {
    tellPlayer(QMessageBox::Critical, failure.message());
}

void QtProgramStarter::open(const QString& fileName) {
    QProcess::startDetached(QDir::current().absoluteFilePath(fileName), {}, QDir::currentPath());
}

} // namespace vortelia
