#pragma once
// The sound service as the game uses it: sound commands, message boxes for those that fail, and
// the sound system, which is loaded from its own module only once the first window has been
// painted. Loading it and connecting to the sound server take a moment the player would see;
// commands sent meanwhile wait for it in order.

#include "platform/qt/after_first_paint.h"
#include "platform/sound_commands.h"

#include <QLibrary>
#include <QObject>

#include <memory>

namespace vortelia {

class MessageBoxSoundErrors : public SoundErrorReport {
public:
    void report(const QString& command, const QString& reason) override;
};

class QtSoundService : public QObject, public SoundService {
    Q_OBJECT
public:
    // Starts the sound system soon after the first window of the application is painted, or after
    // five seconds at the latest, from the module in `moduleDir` (the program's own folder by
    // default). Without the module the game stays silent and says why on stderr, as it does
    // without a sound device.
    explicit QtSoundService(const GameDirectory& files, const QString& moduleDir = {});
    ~QtSoundService() override;

    void execute(const QString& command) override { commands_.execute(command); }
    // Starts the sound system now, if not yet started, and carries out the waiting commands.
    void startNow() { start_.runNow(); }
    bool started() const { return backend_ != nullptr; }

private:
    void startBackend();

    MessageBoxSoundErrors errors_;
    SoundCommands commands_;
    QString moduleDir_;
    QLibrary module_;
    std::unique_ptr<SoundBackend> backend_;
    AfterFirstPaint start_;
};

} // namespace vortelia
