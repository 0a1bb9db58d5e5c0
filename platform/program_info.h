#pragma once
// The version block both programs carry: version 1.00 (1.0.0.0), the product name, and the
// internal and original file names after the program.

#include <QCoreApplication>
#include <QString>
#include <QVariant>

namespace vortelia {

inline constexpr const char* programVersion = "1.0.0.0";
// The game's name wherever the desktop shows it (UTF-8), and the id of its desktop entry, which is
// also its icon's name.
inline constexpr char productName[] = "Миры \"Vortelia\"";
inline constexpr char desktopEntryId[] = "io.github.vortelia.Vortelia";

// Sets the application's name and version and keeps the rest as application properties
// ("ProductName", "InternalName", "OriginalFilename", "FileVersion").
inline void applyProgramInfo(QCoreApplication& app, const QString& internalName) {
    QCoreApplication::setApplicationName(internalName);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(programVersion));
    app.setProperty("ProductName", QString::fromUtf8(productName));
    app.setProperty("InternalName", internalName);
    app.setProperty("OriginalFilename", internalName + QStringLiteral(".exe"));
    app.setProperty("FileVersion", QStringLiteral("1.00"));
}

} // namespace vortelia
