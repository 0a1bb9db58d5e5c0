// Sound files are read from disk: any bytes must either be refused with a reason or decode to
// whole frames of samples, and end.

#include "platform/mp3_decoder.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    buffer->open(QIODevice::ReadOnly);
    QString error;
    const auto decoder = vortelia::Mp3Decoder::open(std::move(buffer), error);
    if (!decoder) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (decoder->sampleRate() <= 0 || decoder->channels() < 1 || decoder->channels() > 2)
        __builtin_trap();
    char piece[3001];
    qint64 total = 0;
    // A frame takes at least its 4-byte header and decodes to at most 1152 samples a channel.
    const qint64 most = (static_cast<qint64>(size) / 4 + 1) * 1152 * decoder->bytesPerFrame();
    for (;;) {
        const qint64 n = decoder->read(piece, sizeof piece);
        if (n < 0 || n % decoder->bytesPerFrame() != 0)
            __builtin_trap();
        if (n == 0)
            break;
        total += n;
        if (total > most)
            __builtin_trap();
    }
    if (!decoder->atEnd() || decoder->decodedBytes() != total)
        __builtin_trap();
    return 0;
}
