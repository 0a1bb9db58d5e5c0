// The MP3 decoder on the game's own splash music and on files that are broken in the ways a
// game directory can be.

#include "platform/mp3_decoder.h"
#include "support/temp_game.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vortelia;
using vortelia::testing::TempGame;

namespace {

// An ID3v2 tag of the given size, such as one that carries a cover picture.
QByteArray tag(int size) {
    QByteArray bytes("ID3\x03\x00\x00", 6);
    for (const int shift : {21, 14, 7, 0})
        bytes.append(static_cast<char>((size >> shift) & 0x7f));
    return bytes + QByteArray(size, '\0');
}

QByteArray shippedSplashMusic() {
    QFile file(QStringLiteral(VORTELIA_GAME_DIR "/sound/into.mp3"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Decodes everything in pieces of an awkward size; returns the seconds of music.
double playToTheEnd(Mp3Decoder& decoder) {
    char piece[1001];
    qint64 bytes = 0;
    for (int reads = 0; reads < 1'000'000; ++reads) {
        const qint64 n = decoder.read(piece, sizeof piece);
        EXPECT_EQ(n % decoder.bytesPerFrame(), 0) << "a read handed out part of a frame";
        if (n == 0)
            break;
        bytes += n;
    }
    EXPECT_TRUE(decoder.atEnd());
    EXPECT_EQ(decoder.decodedBytes(), bytes);
    return static_cast<double>(bytes) / decoder.bytesPerFrame() / decoder.sampleRate();
}

} // namespace

TEST(Mp3Decoder, PlaysTheSplashMusicWholeInPieces) {
    const QByteArray music = shippedSplashMusic();
    ASSERT_FALSE(music.isEmpty()) << "the build's game directory has no sound/into.mp3";
    TempGame game;
    game.writeBytes(QStringLiteral("sound\\into.mp3"), music);

    QString error;
    auto decoder = Mp3Decoder::open(game.path(QStringLiteral("sound\\into.mp3")), error);
    ASSERT_TRUE(decoder) << error.toStdString();
    EXPECT_EQ(decoder->sampleRate(), 44100);
    EXPECT_EQ(decoder->channels(), 2);
    // The splash track lasts 5.9 s (the build checks its length).
    EXPECT_NEAR(playToTheEnd(*decoder), 5.93, 0.1);
    EXPECT_TRUE(decoder->error().isEmpty()) << decoder->error().toStdString();
    char more[64];
    EXPECT_EQ(decoder->read(more, sizeof more), 0);
}

TEST(Mp3Decoder, PlaysWhatAFileHoldsWhenItIsCutShortOrHasJunkBeforeTheMusic) {
    const QByteArray music = shippedSplashMusic();
    ASSERT_FALSE(music.isEmpty());
    const struct {
        const char* name;
        QByteArray bytes;
        double fromSeconds, toSeconds;
    } cases[] = {
        // The bit rate varies, so half the bytes is not quite half the time.
        {"cut in half", music.left(music.size() / 2), 1.5, 4.5},
        {"junk before the first frame", QByteArray(100 * 1024, '\0') + music, 5.83, 6.03},
        {"a tag larger than the search", tag(350 * 1024) + music, 5.83, 6.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempGame game;
        game.writeBytes(QStringLiteral("sound\\a.mp3"), c.bytes);
        QString error;
        auto decoder = Mp3Decoder::open(game.path(QStringLiteral("sound\\a.mp3")), error);
        ASSERT_TRUE(decoder) << error.toStdString();
        const double seconds = playToTheEnd(*decoder);
        EXPECT_GE(seconds, c.fromSeconds);
        EXPECT_LE(seconds, c.toSeconds);
        EXPECT_TRUE(decoder->error().isEmpty()) << decoder->error().toStdString();
    }
}

TEST(Mp3Decoder, RefusesFilesWithoutMusicNearTheirStartAndSaysWhy) {
    QByteArray pattern(5000, '\0');
    for (int i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<char>((i * 7919 + 13) % 256);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"words", QByteArray("This is no music, only words.\r\n")},
        {"every byte value", pattern},
        {"music too far in", QByteArray(Mp3Decoder::searchLimit + 64 * 1024, '\0') + shippedSplashMusic()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempGame game;
        game.writeBytes(QStringLiteral("sound\\a.mp3"), c.bytes);
        QString error;
        EXPECT_FALSE(Mp3Decoder::open(game.path(QStringLiteral("sound\\a.mp3")), error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("файл не в формате MP3"))) << error.toStdString();
    }
}

TEST(Mp3Decoder, NamesAMissingFile) {
    TempGame game;
    QString error;
    EXPECT_FALSE(Mp3Decoder::open(game.path(QStringLiteral("sound\\none.mp3")), error));
    EXPECT_EQ(error, QStringLiteral("файл или папка не найдены"));
}
