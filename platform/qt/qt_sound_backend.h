#pragma once
// Sound playback: one player per open sound, an MP3 decoder streaming into a Qt Multimedia audio
// sink (no media framework, which would cost its start-up time and memory). Built as a module of
// its own, which the sound service loads once the first window has been painted: Qt Multimedia,
// the sound server's client and the decoder would otherwise be loaded before the program's first
// line runs, and the player would wait for them.

#include "platform/qt/sound_module.h"

#include <QAudio>
#include <QObject>

#include <map>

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

} // namespace vortelia
