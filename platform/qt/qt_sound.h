#pragma once
// Sound playback: one player per open sound, an MP3 decoder streaming into a Qt Multimedia audio
// sink (no media framework, which would cost its start-up time and memory), and message boxes
// for commands that fail. The sound system is started only once the first window has been
// painted, since connecting to the sound server takes a noticeable moment; commands wait for it
// in order.

#include "platform/qt/after_first_paint.h"
#include "platform/sound_commands.h"

#include <QAudio>
#include <QObject>

#include <map>
#include <memory>

namespace vortelia {

class QtSoundBackend : public QObject, public SoundBackend {
    Q_OBJECT
public:
    QtSoundBackend();
    ~QtSoundBackend() override;

    QString start(const QString& hostPath) override;
    void stop(const QString& hostPath) override;
    // Whether a sound device exists; without one every sound plays silently.
    bool hasOutput() const { return hasOutput_; }
    // Whether the sound still has a player: it goes once the music has played out, or on stop.
    bool playing(const QString& hostPath) const { return players_.contains(hostPath); }

signals:
    // A player failed after it started. Emitted from the event loop, never from inside the
    // player's own signal, so a handler may stop the sound and show a box.
    void failed(const QString& hostPath, const QString& reason);

private:
    class Player;
    // Stops the player and frees it once control is back in the event loop.
    void release(std::map<QString, Player*>::iterator it);
    // The player's words for a sink that failed; empty for none.
    static QString sinkFailure(QAudio::Error error);

    std::map<QString, Player*> players_; // children of this backend
    bool hasOutput_ = false;
};

class MessageBoxSoundErrors : public SoundErrorReport {
public:
    void report(const QString& command, const QString& reason) override;
};

// The whole service as the game uses it.
class QtSoundService : public QObject, public SoundService {
    Q_OBJECT
public:
    // Starts the sound system soon after the first window of the application is painted, or after
    // five seconds at the latest; commands sent before then wait.
    explicit QtSoundService(const GameDirectory& files);
    ~QtSoundService() override;

    void execute(const QString& command) override { commands_.execute(command); }
    // Starts the sound system now, if not yet started, and carries out the waiting commands.
    void startNow() { start_.runNow(); }
    bool started() const { return backend_ != nullptr; }

private:
    void startBackend();

    MessageBoxSoundErrors errors_;
    SoundCommands commands_;
    std::unique_ptr<QtSoundBackend> backend_;
    AfterFirstPaint start_;
};

} // namespace vortelia
