#pragma once
// Sound playback: one player per open sound, an MP3 decoder streaming into a Qt Multimedia audio
// sink (no media framework, which would cost its start-up time and memory). The players decode and
// feed their sinks on a thread of their own, so that a busy user interface never starves them and
// the sinks can be fed a short way ahead: a closed sound fades out under the next screen's music
// once what is queued has been heard, with no hole between the two. Built as a module of its own, which the
// sound service loads once the first window has been painted: Qt Multimedia, the sound server's client and
// the decoder would otherwise be loaded before the program's first line runs, and the player would wait for
// them.

#include "platform/qt/sound_module.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>

#include <map>
#include <set>

namespace vortelia {

class QtSoundBackend : public QObject, public SoundBackend {
    Q_OBJECT
public:
    // Also names the game to the sound server (its client's name, icon and role), when it is the
    // first to use Qt Multimedia in the process.
    QtSoundBackend();
    ~QtSoundBackend() override;

    QString start(const QString& hostPath) override;
    // Fades the sound out over closeFadeUs and lets its player go; returns at once. Played again,
    // the sound starts anew while its old player fades.
    void stop(const QString& hostPath) override;
    // Whether a sound device exists; without one every sound plays silently.
    bool hasOutput() const { return hasOutput_; }
    // Whether the sound still has a player: it goes once the music has played out, or on stop.
    bool playing(const QString& hostPath) const { return players_.contains(hostPath); }

    // How far ahead a sink is fed, the sound server's own share included: a closed sound's fade
    // begins to be heard at most this long after the close.
    static constexpr qint64 bufferUs = 200'000;
    // The fade that ends a closed sound: long enough that the next screen's music is up before the
    // closed one has gone, short enough that the two are not heard together as one.
    static constexpr qint64 closeFadeUs = 700'000;
    // The fade of what still plays when the backend goes (the program ending): short, so that the
    // end waits little, and no click.
    static constexpr qint64 endFadeUs = 50'000;

signals:
    // A player failed after it started. Emitted from the event loop, never from inside the
    // player's own signal, so a handler may stop the sound and show a box.
    void failed(const QString& hostPath, const QString& reason);

private:
    class Player;
    struct Open {
        Player* player;
        quint64 id;
    };
    // News from the output thread about the player that played `hostPath` as `id`.
    void playedOut(const QString& hostPath, quint64 id);
    void playerFailed(const QString& hostPath, quint64 id, const QString& reason);
    // Has the output thread run `step` on the player. A player is freed there only after the game's
    // thread has taken it out of players_ and posted its last step, so every step finds it.
    static void post(Player* player, void (Player::*step)());

    std::map<QString, Open> players_; // the sounds the game has open; the players live on output_
    quint64 nextId_ = 0;
    bool hasOutput_ = false;
    QThread output_;
    // Every player not yet freed, ours or fading; guarded by liveLock_, told on liveChanged_.
    QMutex liveLock_;
    QWaitCondition liveChanged_;
    std::set<Player*> live_;
};

} // namespace vortelia
