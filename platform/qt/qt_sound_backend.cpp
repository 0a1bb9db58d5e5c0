#include "platform/qt/qt_sound_backend.h"

#include "platform/mp3_decoder.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace vortelia {

// One open sound: the decoder as the device that the audio sink pulls from.
class QtSoundBackend::Player : public QIODevice {
public:
    Player(std::unique_ptr<Mp3Decoder> decoder, QObject* parent)
        : QIODevice(parent), decoder_(std::move(decoder)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QAudioFormat format;
        format.setSampleRate(decoder_->sampleRate());
        format.setChannelCount(decoder_->channels());
        format.setSampleFormat(QAudioFormat::Int16);
        sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
        sink->setBufferSize(format.bytesForDuration(kBufferUs));
    }
    ~Player() override {
        // The sink first, while the device it pulls from is still whole; its news no longer matters.
        sink->disconnect();
        sink->stop();
        delete sink;
    }
    const Mp3Decoder& decoder() const { return *decoder_; }
    // How long until the last note has been heard: the music's length and its silent tail since the
    // sink started. The sink's own clock counts what the sound server took, which runs ahead.
    qint64 restMs() const {
        const qint64 musicMs =
            decoder_->decodedBytes() / decoder_->bytesPerFrame() * 1000 / decoder_->sampleRate();
        return std::max<qint64>(musicMs + kTailUs / 1000 - started.elapsed(), 0);
    }

    bool isSequential() const override { return true; }
    // Also asked from the audio system's own thread.
    bool atEnd() const override { return decoder_->atEnd() && silenceLeft_ == 0; }
    qint64 bytesAvailable() const override { return atEnd() ? 0 : kBytesHint; }

    QAudioSink* sink = nullptr;
    QElapsedTimer started;

protected:
    qint64 readData(char* data, qint64 max) override {
        if (!decoder_->atEnd()) {
            const qint64 n = decoder_->read(data, max);
            if (n > 0 || !decoder_->atEnd())
                return n;
            // The music has ended. A silent tail follows, so that what is still queued when the
            // player goes is silence; a sound shorter than the buffer the sound server fills before
            // it starts to play is made up to it, or it would never start.
            if (decoder_->error().isEmpty()) {
                const QAudioFormat format = sink->format();
                const qint64 silence =
                    std::max<qint64>(format.bytesForDuration(kTailUs),
                                     format.bytesForDuration(kBufferUs) - decoder_->decodedBytes());
                silenceLeft_ = silence - silence % decoder_->bytesPerFrame();
            }
        }
        const qint64 n = std::min<qint64>(silenceLeft_, max - max % decoder_->bytesPerFrame());
        std::memset(data, 0, static_cast<size_t>(n));
        silenceLeft_ -= n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The sink asks for two seconds ahead (PulseAudio grants about one): the decoder runs on the
    // event loop's thread, which a screen's first show may hold for a moment.
    static constexpr qint64 kBufferUs = 2'000'000;
    static constexpr qint64 kTailUs = 500'000;
    static constexpr qint64 kBytesHint = 16 * 1024;
    std::unique_ptr<Mp3Decoder> decoder_;
    std::atomic<qint64> silenceLeft_ = 0;
};

QtSoundBackend::QtSoundBackend() : hasOutput_(!QMediaDevices::audioOutputs().isEmpty()) {
    if (!hasOutput_)
        std::fprintf(stderr, "Миры \"Vortelia\": no sound device, the music stays silent\n");
}

QtSoundBackend::~QtSoundBackend() {
    // A sink that still plays must be stopped before it goes: the audio system may otherwise
    // call back into a stream that is already gone. Freeing a sink lets queued events run, so
    // nothing is told of the players any more.
    blockSignals(true);
    while (!players_.empty()) {
        Player* p = players_.begin()->second;
        players_.erase(players_.begin());
        delete p;
    }
}

QString QtSoundBackend::start(const QString& hostPath) {
    if (!hasOutput_)
        return {};
    QString error;
    auto decoder = Mp3Decoder::open(hostPath, error);
    if (!decoder)
        return error;
    auto* p = new Player(std::move(decoder), this);
    // Queued: a handler may stop the sound and show a box, which must not happen inside the
    // sink's own signal. The player is the context, so news of a player already released is dropped.
    connect(
        p->sink, &QAudioSink::stateChanged, p,
        [this, p, hostPath](QAudio::State state) {
            const auto it = players_.find(hostPath);
            if (it == players_.end() || it->second != p)
                return;
            if (const QString reason = sinkFailure(p->sink->error()); !reason.isEmpty()) {
                emit failed(hostPath, reason);
            } else if (state == QAudio::IdleState && p->atEnd()) {
                if (!p->decoder().error().isEmpty()) {
                    emit failed(hostPath, p->decoder().error());
                    return;
                }
                // The music has ended: the sound stays open for the game, but its player goes once
                // the last note has been heard, so that nothing wakes the process any more.
                QTimer::singleShot(p->restMs(), p, [this, p, hostPath] {
                    const auto open = players_.find(hostPath);
                    if (open != players_.end() && open->second == p)
                        release(open);
                });
            }
        },
        Qt::QueuedConnection);
    players_[hostPath] = p;
    p->started.start();
    p->sink->start(p);
    return {};
}

QString QtSoundBackend::sinkFailure(QAudio::Error error) {
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("звуковое устройство не открывается");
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

void QtSoundBackend::stop(const QString& hostPath) {
    const auto it = players_.find(hostPath);
    if (it != players_.end())
        release(it);
}

void QtSoundBackend::release(std::map<QString, Player*>::iterator it) {
    Player* p = it->second;
    players_.erase(it);
    p->sink->stop();
    // Freed by the event loop that runs now, not by one a message box opens meanwhile, so a player
    // is never freed while the sink is still inside it.
    p->deleteLater();
}

} // namespace vortelia
