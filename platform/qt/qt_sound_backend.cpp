#include "platform/qt/qt_sound_backend.h"

#include "platform/mp3_decoder.h"
#include "platform/program_info.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace vortelia {

namespace {

// After the music, silence: what is still queued when a player goes is then silence. At least one
// buffer long, so that a sound shorter than the buffer the sound server fills before it starts
// still starts.
constexpr qint64 kTailUs = 500'000;
static_assert(kTailUs >= QtSoundBackend::bufferUs);
constexpr qint64 kBytesHint = 16 * 1024;
// Longer than any fade takes to be handed out and heard: a player that stops being asked for data
// midway goes all the same.
constexpr int kFadeLatestMs = (QtSoundBackend::closeFadeUs + QtSoundBackend::bufferUs) / 1000 + 500;
// How long the program's end waits at most for the players' last fades to be heard.
constexpr int kEndLatestMs = (QtSoundBackend::endFadeUs + QtSoundBackend::bufferUs) / 1000 + 500;
// Slack on top of the buffer before a faded player goes.
constexpr int kFadeMarginMs = 40;

// libpulse takes a client's properties from the environment when the client is made:
// PULSE_PROP_<key> where the program set none, PULSE_PROP_OVERRIDE_<key> over what it set. Qt 6.4
// names its client "QtPulseAudio:<pid>" and gives it no icon and no role, so the game's own are put
// there while Qt connects, and taken away again, so that nothing started later inherits them. A
// property the player set in either form is theirs.
class ClientIdentity {
public:
    ClientIdentity() {
        const std::pair<QByteArray, QByteArray> properties[] = {
            {QByteArrayLiteral("application.name"), QByteArray(productName)},
            {QByteArrayLiteral("application.id"), QByteArray(desktopEntryId)},
            {QByteArrayLiteral("application.icon_name"), QByteArray(desktopEntryId)},
            {QByteArrayLiteral("media.role"), QByteArrayLiteral("game")},
        };
        for (const auto& [key, value] : properties) {
            const QByteArray override = "PULSE_PROP_OVERRIDE_" + key;
            if (qEnvironmentVariableIsSet(("PULSE_PROP_" + key).constData()) ||
                qEnvironmentVariableIsSet(override.constData()))
                continue;
            qputenv(override.constData(), value);
            set_.push_back(override);
        }
    }
    ~ClientIdentity() {
        for (const QByteArray& name : set_)
            qunsetenv(name.constData());
    }
    ClientIdentity(const ClientIdentity&) = delete;
    ClientIdentity& operator=(const ClientIdentity&) = delete;

private:
    std::vector<QByteArray> set_;
};

// The player's words for a sink that failed; empty for none.
QString sinkFailure(QAudio::Error error) {
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("не удалось открыть звуковое устройство");
    case QAudio::IOError:
        return QStringLiteral("ошибка вывода звука");
    case QAudio::FatalError:
        return QStringLiteral("звуковое устройство недоступно");
    case QAudio::NoError:
    case QAudio::UnderrunError:
        break;
    }
    return {};
}

} // namespace

// One open sound: the decoder as the device that the audio sink pulls from. Made on the game's
// thread, then lives on the output thread, which alone calls it from there on (but atEnd, which
// the audio system also asks from its own thread).
class QtSoundBackend::Player : public QIODevice {
public:
    Player(std::unique_ptr<Mp3Decoder> decoder, const QAudioDevice& device, QtSoundBackend& backend,
           const QString& hostPath, quint64 id)
        : decoder_(std::move(decoder)), device_(device), backend_(backend), hostPath_(hostPath), id_(id),
          frameBytes_(decoder_->bytesPerFrame()) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~Player() override {
        // The sink first, while the device it pulls from is still whole. Freeing it lets this
        // thread's queued events run: none of them may reach this player any more.
        finishing_ = true;
        if (QAudioSink* sink = std::exchange(sink_, nullptr)) {
            sink->disconnect();
            sink->stop();
            delete sink;
        }
        QMutexLocker lock(&backend_.liveLock_);
        backend_.live_.erase(this);
        backend_.liveChanged_.wakeAll();
    }

    void begin() {
        if (finishing_)
            return;
        QAudioFormat format;
        format.setSampleRate(decoder_->sampleRate());
        format.setChannelCount(decoder_->channels());
        format.setSampleFormat(QAudioFormat::Int16);
        sink_ = new QAudioSink(device_, format, this);
        sink_->setBufferSize(bytesFor(bufferUs));
        // Queued: the sink also tells its state from the audio system's thread.
        connect(
            sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) { sinkStateChanged(state); },
            Qt::QueuedConnection);
        started_.start();
        sink_->start(this);
    }

    // From here on the music fades out; once the fade's end has been heard the player goes.
    void fadeOut() { fadeOutOver(closeFadeUs); }
    // The program is ending: the fade, begun or not, ends within endFadeUs.
    void fadeOutForTheEnd() { fadeOutOver(endFadeUs); }

    void fadeOutOver(qint64 us) {
        if (finishing_)
            return;
        const qint64 frames = std::max<qint64>(decoder_->sampleRate() * us / 1'000'000, 1);
        if (fading_) {
            // Shortened from where it has got to, so the level goes on falling without a step.
            if (!fadedOut_ && fadeFrames_ - faded_ > frames) {
                fadeFrom_ = gainAt(faded_);
                fadeFrames_ = frames;
                faded_ = 0;
            }
            return;
        }
        // Nothing more to be heard: the sink has stopped, or all it still holds is the silent tail.
        if (!sink_ || sink_->state() == QAudio::StoppedState || atEnd()) {
            finish();
            return;
        }
        fadeFrames_ = frames;
        fading_ = true;
        QTimer::singleShot(kFadeLatestMs, this, [this] { finish(); });
    }

    void finish() {
        if (finishing_)
            return;
        finishing_ = true;
        if (sink_) {
            sink_->disconnect();
            sink_->stop();
        }
        deleteLater();
    }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return !fading_ && decoder_->atEnd() && silenceLeft_ == 0; }
    qint64 bytesAvailable() const override { return atEnd() ? 0 : kBytesHint; }

protected:
    qint64 readData(char* data, qint64 max) override {
        max -= max % frameBytes_;
        const qint64 n = fadedOut_ ? 0 : produce(data, max);
        return fading_ ? fade(data, n, max) : n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The fade's gain after `frame` of its frames: a quarter of a cosine, which holds the level at
    // first and then lets it go, reaching nothing at the fade's end with no corner in the level
    // the ear would hear as a step.
    double gainAt(qint64 frame) const {
        const double done = std::min(static_cast<double>(frame) / static_cast<double>(fadeFrames_), 1.0);
        return fadeFrom_ * std::cos(done * std::numbers::pi / 2);
    }
    qint64 bytesFor(qint64 us) const { return decoder_->sampleRate() * us / 1'000'000 * frameBytes_; }
    // How long until the last note has been heard: the music's length and its silent tail since the
    // sink started. The sink's own clock counts what the sound server took, which runs ahead.
    qint64 restMs() const {
        const qint64 musicMs = decoder_->decodedBytes() / frameBytes_ * 1000 / decoder_->sampleRate();
        return std::max<qint64>(musicMs + kTailUs / 1000 - started_.elapsed(), 0);
    }

    // The music, then its silent tail.
    qint64 produce(char* data, qint64 max) {
        if (!decoder_->atEnd()) {
            const qint64 n = decoder_->read(data, max);
            if (n > 0 || !decoder_->atEnd())
                return n;
            if (decoder_->error().isEmpty())
                silenceLeft_ = bytesFor(kTailUs);
        }
        const qint64 n = std::min<qint64>(silenceLeft_, max);
        std::memset(data, 0, static_cast<size_t>(n));
        silenceLeft_ -= n;
        return n;
    }

    // The n bytes of music faded on from where the fade has got to, then silence up to max: the
    // sink is given silence until the player goes.
    qint64 fade(char* data, qint64 n, qint64 max) {
        std::memset(data + n, 0, static_cast<size_t>(max - n));
        auto* samples = reinterpret_cast<qint16*>(data);
        const int channels = decoder_->channels();
        qint64 frame = 0;
        for (; frame < max / frameBytes_ && faded_ < fadeFrames_; ++frame, ++faded_) {
            const double gain = gainAt(faded_ + 1);
            for (int c = 0; c < channels; ++c) {
                qint16& sample = samples[frame * channels + c];
                sample = static_cast<qint16>(std::lround(sample * gain));
            }
        }
        // The music past the fade's end in this piece is silenced too.
        std::memset(data + frame * frameBytes_, 0, static_cast<size_t>(max - frame * frameBytes_));
        if (faded_ >= fadeFrames_ && !fadedOut_) {
            // Handed out now, heard within one buffer: the player goes after that.
            fadedOut_ = true;
            QTimer::singleShot(bufferUs / 1000 + kFadeMarginMs, this, [this] { finish(); });
        }
        return max;
    }

    void sinkStateChanged(QAudio::State state) {
        if (finishing_ || fading_)
            return;
        if (const QString reason = sinkFailure(sink_->error()); !reason.isEmpty()) {
            tellFailed(reason);
        } else if (state == QAudio::IdleState && atEnd() && !ending_) {
            if (!decoder_->error().isEmpty()) {
                tellFailed(decoder_->error());
                return;
            }
            // The music has ended: the sound stays open for the game, but its player goes once the
            // last note has been heard, so that nothing wakes the process any more.
            ending_ = true;
            QTimer::singleShot(restMs(), this, [this] {
                QMetaObject::invokeMethod(
                    &backend_, [b = &backend_, path = hostPath_, id = id_] { b->playedOut(path, id); },
                    Qt::QueuedConnection);
            });
        }
    }
    void tellFailed(const QString& reason) {
        QMetaObject::invokeMethod(
            &backend_,
            [b = &backend_, path = hostPath_, id = id_, reason] { b->playerFailed(path, id, reason); },
            Qt::QueuedConnection);
    }

    std::unique_ptr<Mp3Decoder> decoder_;
    const QAudioDevice device_;
    QtSoundBackend& backend_;
    const QString hostPath_;
    const quint64 id_;
    const qint64 frameBytes_;
    qint64 fadeFrames_ = 1;
    double fadeFrom_ = 1.0;
    QAudioSink* sink_ = nullptr; // a child
    QElapsedTimer started_;
    std::atomic<qint64> silenceLeft_ = 0;
    std::atomic<bool> fading_ = false;
    qint64 faded_ = 0;
    bool fadedOut_ = false;
    bool ending_ = false;
    bool finishing_ = false;
};

QtSoundBackend::QtSoundBackend() {
    {
        const ClientIdentity identity;
        hasOutput_ = !QMediaDevices::audioOutputs().isEmpty();
        if (hasOutput_) {
            // The players' connection to the sound server is made when a sink first opens. A sink
            // with no format gets that far and no further: no stream, and the connection is made
            // now, while the game's identity is in the environment.
            QAudioSink opening(QMediaDevices::defaultAudioOutput(), QAudioFormat());
            opening.start();
        }
    }
    if (!hasOutput_)
        std::fprintf(stderr, "Миры \"Vortelia\": no sound device, the music stays silent\n");
    output_.setObjectName(QStringLiteral("sound output"));
    output_.start();
}

QtSoundBackend::~QtSoundBackend() {
    // What still plays fades out as on a close, and is heard to the end of its fade before the
    // program goes on ending. Nothing is told of the players any more.
    blockSignals(true);
    for (const auto& [path, open] : players_)
        post(open.player, &Player::fadeOutForTheEnd);
    players_.clear();
    // The players already fading from a close end their fades as quickly.
    {
        QMutexLocker lock(&liveLock_);
        for (Player* p : live_)
            post(p, &Player::fadeOutForTheEnd);
    }
    const QDeadlineTimer deadline(kEndLatestMs + kFadeMarginMs);
    QMutexLocker lock(&liveLock_);
    while (!live_.empty() && liveChanged_.wait(&liveLock_, deadline)) {
    }
    lock.unlock();
    // A player the audio system kept waiting is freed now, on its own thread: its sink must not
    // outlive the thread. One at a time, since freeing one may free another.
    QObject context;
    context.moveToThread(&output_);
    QMetaObject::invokeMethod(
        &context,
        [&live = live_, &lock = liveLock_] {
            for (;;) {
                QMutexLocker liveLock(&lock);
                if (live.empty())
                    return;
                Player* p = *live.begin();
                liveLock.unlock();
                delete p;
            }
        },
        Qt::BlockingQueuedConnection);
    output_.quit();
    output_.wait();
}

void QtSoundBackend::post(Player* player, void (Player::*step)()) {
    QMetaObject::invokeMethod(
        player, [player, step] { (player->*step)(); }, Qt::QueuedConnection);
}

QString QtSoundBackend::start(const QString& hostPath) {
    if (!hasOutput_)
        return {};
    QString error;
    auto decoder = Mp3Decoder::open(hostPath, error);
    if (!decoder)
        return error;
    stop(hostPath);
    const quint64 id = ++nextId_;
    auto* p = new Player(std::move(decoder), QMediaDevices::defaultAudioOutput(), *this, hostPath, id);
    {
        QMutexLocker lock(&liveLock_);
        live_.insert(p);
    }
    p->moveToThread(&output_);
    players_[hostPath] = Open{p, id};
    post(p, &Player::begin);
    return {};
}

void QtSoundBackend::stop(const QString& hostPath) {
    const auto it = players_.find(hostPath);
    if (it == players_.end())
        return;
    Player* p = it->second.player;
    players_.erase(it);
    post(p, &Player::fadeOut);
}

void QtSoundBackend::playedOut(const QString& hostPath, quint64 id) {
    const auto it = players_.find(hostPath);
    if (it == players_.end() || it->second.id != id)
        return;
    Player* p = it->second.player;
    players_.erase(it);
    post(p, &Player::finish);
}

void QtSoundBackend::playerFailed(const QString& hostPath, quint64 id, const QString& reason) {
    const auto it = players_.find(hostPath);
    if (it != players_.end() && it->second.id == id)
        emit failed(hostPath, reason);
}

} // namespace vortelia
