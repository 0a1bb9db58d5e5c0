#pragma once
// Streams an MP3 file as 16-bit PCM, a piece at a time, so that a long track never sits in memory
// whole. Decoding is done by libmpg123; the file is read through Qt, in bounded chunks.

#include <QIODevice>
#include <QString>

#include <atomic>
#include <memory>

namespace vortelia {

class Mp3Decoder {
public:
    // Opens the file and decodes up to its first frame, which fixes the sample rate and the
    // channel count. Returns null and sets error (in Russian, with the library's own words where
    // it has some) when the file cannot be read or holds no MP3 frame near its start.
    static std::unique_ptr<Mp3Decoder> open(const QString& hostPath, QString& error);
    // The same on an open device (a file, or bytes in memory).
    static std::unique_ptr<Mp3Decoder> open(std::unique_ptr<QIODevice> device, QString& error);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    int sampleRate() const { return static_cast<int>(rate_); }
    int channels() const { return channels_; }
    // Bytes of one sample for every channel: the unit that read() hands out.
    int bytesPerFrame() const { return channels_ * 2; }

    // Fills data with up to max bytes of interleaved signed 16-bit samples in host byte order,
    // whole frames only. Returns 0 once the music has ended or failed (see atEnd, error).
    qint64 read(char* data, qint64 max);
    bool atEnd() const { return ended_; }
    // Why decoding stopped early (the file became unreadable, or the format changed midway);
    // empty after a clean end.
    const QString& error() const { return error_; }
    // Bytes handed out by read() so far.
    qint64 decodedBytes() const { return decoded_; }

    // How far into a file, after its tag, the first frame must start.
    static constexpr qint64 searchLimit = 256 * 1024;

private:
    Mp3Decoder() = default;
    // Hands the next chunk of the file to the library; false at the end of the file or on an error.
    bool feed();
    void fail(const QString& reason);

    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::unique_ptr<QIODevice> device_;
    qint64 fed_ = 0;
    qint64 decoded_ = 0;
    long rate_ = 0;
    int channels_ = 0;
    std::atomic<bool> ended_ = false; // also read from the audio system's thread
    QString error_;
};

} // namespace vortelia
