#include "platform/qt/qt_sound.h"

#include "platform/library_file.h"
#include "platform/logging.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/sound_module.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace vortelia {

namespace {

// Without the sound system every sound "plays" in silence, as on a machine with no sound device.
class SilentBackend : public SoundBackend {
public:
    QString start(const QString&) override { return {}; }
    void stop(const QString&) override {}
};

} // namespace

void MessageBoxSoundErrors::report(const QString& command, const QString& reason) {
    qCDebug(logSound) << "told the player" << command << reason;
    tellPlayer(QMessageBox::Warning,
               QStringLiteral("Звуковая команда не выполнена:\n%1\n\n%2").arg(command, reason));
}

QtSoundService::QtSoundService(const GameDirectory& files, const QString& moduleDir)
    : commands_(files, errors_), moduleDir_(moduleDir), start_([this] { startBackend(); }) {}

QtSoundService::~QtSoundService() = default;

void QtSoundService::startBackend() {
    const QString dir = moduleDir_.isEmpty() ? QCoreApplication::applicationDirPath() : moduleDir_;
    const QString path = QDir(dir).filePath(QLatin1String(kSoundModuleFile));
    // Checked before the loader sees it: a pipe would hold the game in the loader for ever, and a
    // file cut short would end it with SIGBUS. Missing, it is named by the file alone, not by the
    // last of the names the loader tried.
    QString why = libraryFileProblem(path);
    if (why.isEmpty()) {
        module_.setFileName(path);
        // Every symbol bound now: a module built against other libraries fails here, not at the
        // first note. Never unloaded: the backend's code lives there.
        module_.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
        const auto make =
            module_.load() ? reinterpret_cast<MakeSoundBackend>(module_.resolve(kMakeSoundBackend)) : nullptr;
        if (make) {
            backend_.reset(make([this](const QString& hostPath, const QString& reason) {
                commands_.playbackFailed(hostPath, reason);
            }));
        }
        why = !module_.isLoaded() ? module_.errorString()
              : !make             ? QStringLiteral("%1: not the game's sound module (it has no %2)")
                            .arg(path, QLatin1String(kMakeSoundBackend))
              : !backend_ ? path + QStringLiteral(": made no sound system")
                          : QString();
    } else {
        why = path + QStringLiteral(": ") + why;
    }
    if (!backend_) {
        std::fprintf(stderr, "Миры \"Vortelia\": the sound system did not load, the music stays silent: %s\n",
                     qUtf8Printable(why));
        backend_ = std::make_unique<SilentBackend>();
    }
    qCDebug(logSound) << "sound module" << path << (why.isEmpty() ? "loaded" : "not loaded") << why;
    commands_.attach(*backend_);
}

} // namespace vortelia
