#pragma once
// The version block both programs carry: version 1.00 (1.0.0.0), the product name, and the
// internal and original file names after the program; and the one identity both programs show the
// desktop, so that its menu entry, dock and task switcher know their windows as the game's.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace vortelia {

inline constexpr const char* programVersion = "1.0.0.0";
// The game's name wherever the desktop shows it (UTF-8), and the id of its desktop entry, which is
// also its icon's name and its AppStream component's id.
inline constexpr char productName[] = "Миры \"Vortelia\"";
inline constexpr char desktopEntryId[] = "io.github.vortelia.Vortelia";

// Sets the application's name and version and keeps the rest as application properties
// ("ProductName", "InternalName", "OriginalFilename", "FileVersion"). Both programs take the
// desktop entry's id as the application name, which X11 shows as the windows' class, and as the
// desktop file name, which Wayland shows as their app_id.
inline void applyProgramInfo(QCoreApplication& app, const QString& internalName) {
    QCoreApplication::setApplicationName(QString::fromLatin1(desktopEntryId));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(programVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopEntryId));
    app.setProperty("ProductName", QString::fromUtf8(productName));
    app.setProperty("InternalName", internalName);
    app.setProperty("OriginalFilename", internalName + QStringLiteral(".exe"));
    app.setProperty("FileVersion", QStringLiteral("1.00"));
}

// Called before the application object exists: on a Wayland desktop the programs run through
// XWayland, where a window may place itself and every screen opens centred, and natively only
// where no X server is reachable. A player's own QT_QPA_PLATFORM is kept.
inline void preferX11() {
#if defined(Q_OS_LINUX)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
#endif
}

} // namespace vortelia
