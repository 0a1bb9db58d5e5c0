#include "platform/mp3_decoder.h"

#include "platform/failure.h"
#include "platform/game_directory.h"

#include <QFile>

#include <mpg123.h>

namespace vortelia {

namespace {
constexpr qint64 kChunk = 16 * 1024;

QString libraryWords(mpg123_handle* h, int code) {
    return QString::fromUtf8(code == MPG123_ERR && h ? mpg123_strerror(h) : mpg123_plain_strerror(code));
}
} // namespace

struct Mp3Decoder::Handle {
    mpg123_handle* h = nullptr;
    ~Handle() { mpg123_delete(h); }
};

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const QString& hostPath, QString& error) {
    try {
        return open(openForReading(hostPath), error);
    } catch (const Failure& failure) {
        error = failure.reason();
        return nullptr;
    }
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(std::unique_ptr<QIODevice> device, QString& error) {
    // A no-op since libmpg123 1.27, needed before it; safe to repeat.
    static const int initialised = mpg123_init();
    (void)initialised;

    std::unique_ptr<Mp3Decoder> d(new Mp3Decoder);
    d->device_ = std::move(device);
    int code = MPG123_OK;
    d->handle_ = std::make_unique<Handle>();
    d->handle_->h = mpg123_new(nullptr, &code);
    mpg123_handle* h = d->handle_->h;
    if (!h) {
        error = QStringLiteral("не удалось запустить декодер MP3: %1").arg(libraryWords(nullptr, code));
        return nullptr;
    }
    // The library's own complaints stay out of the player's terminal; its failures come back
    // as codes. Every rate and channel count the file has, always as 16-bit samples.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.);
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if ((code = mpg123_open_feed(h)) != MPG123_OK) {
        error = QStringLiteral("не удалось запустить декодер MP3: %1").arg(libraryWords(h, code));
        return nullptr;
    }

    // A tag before the music (ID3v2, often with a picture in it) does not count against the search.
    qint64 limit = searchLimit;
    if (const QByteArray head = d->device_->peek(10); head.size() == 10 && head.startsWith("ID3")) {
        const auto byte = [&](int i) {
            return static_cast<qint64>(static_cast<unsigned char>(head[i]) & 0x7f);
        };
        const bool footer = (static_cast<unsigned char>(head[5]) & 0x10) != 0;
        limit += 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)) + (footer ? 10 : 0);
    }
    // Up to the first frame: it tells the format. Nothing is decoded yet.
    for (;;) {
        size_t done = 0;
        code = mpg123_decode(h, nullptr, 0, nullptr, 0, &done);
        if (code == MPG123_NEW_FORMAT)
            break;
        if (code == MPG123_NEED_MORE) {
            if (d->fed_ >= limit || !d->feed()) {
                error = d->error_.isEmpty() ? QStringLiteral("файл не в формате MP3") : d->error_;
                return nullptr;
            }
            continue;
        }
        if (code != MPG123_OK) {
            error = QStringLiteral("файл не в формате MP3 (%1)").arg(libraryWords(h, code));
            return nullptr;
        }
    }
    int encoding = 0;
    mpg123_getformat(h, &d->rate_, &d->channels_, &encoding);
    if (d->rate_ <= 0 || d->channels_ < 1 || d->channels_ > 2 || encoding != MPG123_ENC_SIGNED_16) {
        error = QStringLiteral("этот формат звука не поддерживается");
        return nullptr;
    }
    return d;
}

Mp3Decoder::~Mp3Decoder() = default;

bool Mp3Decoder::feed() {
    char chunk[kChunk];
    const qint64 n = device_->read(chunk, kChunk);
    if (n < 0) {
        error_ = QStringLiteral("ошибка чтения: %1").arg(device_->errorString());
        return false;
    }
    if (n == 0)
        return false;
    fed_ += n;
    const int code =
        mpg123_feed(handle_->h, reinterpret_cast<const unsigned char*>(chunk), static_cast<size_t>(n));
    if (code != MPG123_OK) {
        error_ = QStringLiteral("ошибка декодирования MP3: %1").arg(libraryWords(handle_->h, code));
        return false;
    }
    return true;
}

void Mp3Decoder::fail(const QString& reason) {
    if (error_.isEmpty())
        error_ = reason;
    ended_ = true;
}

qint64 Mp3Decoder::read(char* data, qint64 max) {
    max -= max % bytesPerFrame();
    qint64 total = 0;
    while (!ended_ && total < max) {
        size_t done = 0;
        const int code = mpg123_read(handle_->h, reinterpret_cast<unsigned char*>(data + total),
                                     static_cast<size_t>(max - total), &done);
        total += static_cast<qint64>(done);
        switch (code) {
        case MPG123_OK:
            break;
        case MPG123_NEED_MORE:
            // The end of the file ends the music; a read error ends it with the reason.
            if (!feed())
                ended_ = true;
            break;
        case MPG123_NEW_FORMAT: {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(handle_->h, &rate, &channels, &encoding);
            if (rate != rate_ || channels != channels_)
                fail(QStringLiteral("частота или число каналов меняется посреди файла"));
            break;
        }
        case MPG123_DONE:
            ended_ = true;
            break;
        default:
            fail(QStringLiteral("ошибка декодирования MP3: %1").arg(libraryWords(handle_->h, code)));
            break;
        }
    }
    decoded_ += total;
    return total;
}

} // namespace vortelia
