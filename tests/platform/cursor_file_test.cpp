// The cursor-file reader against files made by icoutils at test time, against cursors made by
// other writers, against its own writer, and against broken files.

#include "platform/cursor_file.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace vortelia;

namespace {

// Root of the checked-out cursor fixtures, one directory above the source tree; FixtureCursor
// skips its test when the .ani it needs is not found here.
const QString kFixtures = QStringLiteral(VORTELIA_SOURCE_DIR "/../shared/fixtures/cursors");

// An unreadable or missing file gives an empty array, so a missing file shows up as a parse
// failure rather than an exception.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels equal, where a fully transparent pixel equals any other fully transparent one. Decoders
// that pass through premultiplied alpha, as Qt's does, round: those are compared premultiplied,
// to within one step.
testing::AssertionResult samePixels(const QImage& actual, const QImage& expected,
                                    bool premultipliedRounding = false) {
    // Sizes are compared first because the pixel loop below walks the actual image and reads the
    // expected one at the same coordinates.
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x" << expected.height();
    // Both sides go to non-premultiplied ARGB32, so an Indexed8 picture such as monoPicture
    // compares by its colour-table entries.
    const QImage a = actual.convertToFormat(QImage::Format_ARGB32);
    const QImage e = expected.convertToFormat(QImage::Format_ARGB32);
    // Premultiplies both pixels and checks each of the four bytes to within one. For example,
    // alpha 25 with red 200 premultiplies to about 20; one decoder giving 19 and the other 20
    // still passes.
    const auto near = [](QRgb p, QRgb q) {
        p = qPremultiply(p);
        q = qPremultiply(q);
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((p >> shift) & 0xff) - static_cast<int>((q >> shift) & 0xff)) > 1)
                return false;
        }
        return true;
    };
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y);
            const QRgb pe = e.pixel(x, y);
            // Exact equality passes, and any two zero-alpha pixels pass whatever their colour
            // bits. The one-step tolerance applies only when the caller asks for it.
            const bool same =
                pa == pe || (qAlpha(pa) == 0 && qAlpha(pe) == 0) || (premultipliedRounding && near(pa, pe));
            if (!same)
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << pa << ", expected " << pe;
        }
    }
    return testing::AssertionSuccess();
}

// A 32 x 32 picture in the shape of an arrow: few colours, every pixel opaque or clear, so that
// every bit depth can hold it exactly; graded alpha only when the depth keeps alpha.
QImage testPicture(bool gradedAlpha) {
    // Starts fully transparent, so every pixel the loops below do not set stays clear, which a
    // mask-based depth can hold.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Rows 2 to 25 widen by one pixel every second row. Row 25 runs from x = 4 to 4 + 23 / 2 = 15.
    for (int y = 2; y < 26; ++y) {
        for (int x = 4; x <= 4 + (y - 2) / 2; ++x) {
            // The left column, the slanted side and the bottom row take the light colour; the
            // inside takes the dark one. That keeps the picture to two opaque colours, which the
            // 4-bit and 8-bit palettes can store exactly.
            const bool edge = x == 4 || x == 4 + (y - 2) / 2 || y == 25;
            image.setPixel(x, y, edge ? qRgb(5, 253, 244) : qRgb(16, 64, 72));
        }
    }
    image.setPixel(20, 4, qRgb(255, 0, 0)); // lone pixels show rows and columns are not swapped
    image.setPixel(4, 30, qRgb(0, 0, 255));
    // Row 28, x = 20 to 29, gets alpha 25 · (x − 19): 25 at x = 20, up to 250 at x = 29.
    if (gradedAlpha) {
        for (int x = 20; x < 30; ++x)
            image.setPixel(x, 28, qRgba(200, 100, 50, 25 * (x - 19)));
    }
    return image;
}

// Black and white with clear pixels: what a monochrome cursor holds.
QImage monoPicture() {
    // An indexed image with three entries, so the only possible values are clear, black and white.
    QImage image(32, 32, QImage::Format_Indexed8);
    // Index 0 is transparent, 1 is black and 2 is white; fill(0) clears the whole picture before
    // the triangle is drawn.
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(0);
    for (int y = 1; y < 20; ++y) {
        for (int x = 1; x <= y / 2 + 1; ++x)
            image.setPixel(x, y, x == 1 || x == y / 2 + 1 || y == 19 ? 1 : 2);
    }
    return image;
}

// Each test gets its own temporary directory, and make overwrites in.png and out.cur there on
// every call, so one case's files never linger into the next.
class IcotoolCursor : public testing::Test {
protected:
    // Writes the picture as PNG, runs icotool -c on it and returns the cursor file's bytes.
    QByteArray make(const QImage& picture, QStringList options, bool raw) {
        // A missing tool is recorded as a failure, not a skip, and the empty result stops the
        // caller at its size assertion.
        const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
        if (icotool.isEmpty()) {
            ADD_FAILURE() << "icoutils' icotool is missing: run dev/setup";
            return {};
        }
        const QString png = dir.filePath(QStringLiteral("in.png"));
        const QString cur = dir.filePath(QStringLiteral("out.cur"));
        if (!picture.save(png, "PNG")) {
            ADD_FAILURE() << "cannot write " << png.toStdString();
            return {};
        }
        // options is taken by value, so appending the output path does not touch the caller's case
        // list.
        options << QStringLiteral("-o") << cur;
        // With -r the PNG is stored as it is, which gives a PNG-backed cursor; without it icotool
        // converts the picture to a BMP.
        options << (raw ? QStringList{QStringLiteral("-r"), png} : QStringList{png});
        QProcess process;
        process.start(icotool, QStringList{QStringLiteral("-c"), QStringLiteral("--cursor")} + options);
        // Waits up to 30 seconds. A timeout and a nonzero exit are reported the same way, with
        // icotool's stderr.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            ADD_FAILURE() << "icotool failed: " << process.readAllStandardError().toStdString();
            return {};
        }
        return readFile(cur);
    }
    QTemporaryDir dir;
};

// One icotool run: the options that set the bit depth and hotspot, the picture, and what the
// reader must give back.
struct IcotoolCase {
    const char* name;
    // Extra icotool arguments, such as -b for the bit depth and the hotspot flags; make adds the
    // output and input paths after them.
    QStringList options;
    bool raw; // stored as PNG
    QImage picture;
    QPoint hotspot;
    int storedBits; // bits per pixel of the BMP icotool stored; 0 for PNG
};

// What the first image of a cursor file is stored as: a BMP's bits per pixel, 0 for PNG.
int storedBits(const QByteArray& cur) {
    // Reads a byte as unsigned, so the shifts below build the little-endian field without sign
    // extension.
    const auto at = [&](qsizetype i) { return static_cast<uchar>(cur.at(i)); };
    // Bytes 18 to 21 are the first directory entry's image offset: 6 header bytes, then 12 bytes
    // into the 16-byte entry.
    const qsizetype image = at(18) | at(19) << 8 | at(20) << 16 | at(21) << 24;
    // An image that starts with the PNG signature is PNG-backed and reported as 0.
    if (cur.mid(image, 4) == "\x89PNG")
        return 0;
    // Otherwise the image is a BMP info header, whose 16-bit bits-per-pixel field sits 14 bytes
    // in.
    return at(image + 14) | at(image + 15) << 8;
}

TEST_F(IcotoolCursor, HotspotAndPixelsAtEveryStorage) {
    const QImage plain = testPicture(false);
    const QImage graded = testPicture(true);
    // Each case pairs a bit depth with a hotspot at a different place, from the corner (0, 0) to
    // (31, 31). The 24-bit and palette depths get the picture without graded alpha, since they
    // keep only a 1-bit mask.
    const std::vector<IcotoolCase> cases = {
        {"32-bit BMP with alpha", {"--hotspot-x=4", "--hotspot-y=2"}, false, graded, {4, 2}, 32},
        {"PNG", {"--hotspot-x=24", "--hotspot-y=30"}, true, graded, {24, 30}, 0},
        {"24-bit BMP and mask", {"-b", "24", "--hotspot-x=0", "--hotspot-y=0"}, false, plain, {0, 0}, 24},
        {"8-bit palette", {"-b", "8", "--hotspot-x=31", "--hotspot-y=31"}, false, plain, {31, 31}, 8},
        {"4-bit palette", {"-b", "4", "--hotspot-x=7", "--hotspot-y=9"}, false, plain, {7, 9}, 4},
        {"1-bit", {"-b", "1", "--hotspot-x=1", "--hotspot-y=1"}, false, monoPicture(), {1, 1}, 1},
    };
    for (const IcotoolCase& c : cases) {
        // A case that stops early still lets the next one run.
        [&] {
            SCOPED_TRACE(c.name);
            const QByteArray bytes = make(c.picture, c.options, c.raw);
            // storedBits reads up to byte 21 and beyond, so the file must hold at least the header
            // and one directory entry.
            ASSERT_GT(bytes.size(), 22);
            // Checks that icotool really stored the expected depth, so the pixel check below
            // covers the decode path the case names.
            ASSERT_EQ(storedBits(bytes), c.storedBits);
            const std::optional<CursorFile> cursor = parseCursorFile(bytes);
            ASSERT_TRUE(cursor);
            ASSERT_EQ(cursor->frames.size(), 1u);
            ASSERT_EQ(cursor->frames[0].sizes.size(), 1u);
            // A static cursor still gives one step: frame 0 with duration 0, which animated()
            // reports as not animated.
            ASSERT_EQ(cursor->steps.size(), 1u);
            EXPECT_EQ(cursor->steps[0].frame, 0);
            EXPECT_EQ(cursor->steps[0].durationMs, 0);
            EXPECT_FALSE(cursor->animated());
            const CursorImage& image = cursor->frames[0].sizes[0];
            EXPECT_EQ(image.hotspot, c.hotspot);
            EXPECT_EQ(image.image.format(), QImage::Format_ARGB32);
            EXPECT_TRUE(samePixels(image.image, c.picture));
        }();
    }
}

// A ring of graded alpha, drawn smooth: what icotool stores as PNG.
QImage ringPicture() {
    // The antialiased pen gives edge pixels partial alpha that no mask could hold, which is why
    // the case below stores it raw as PNG.
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(5, 253, 244, 200), 6));
    painter.drawEllipse(QRectF(6, 6, 36, 36));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(16, 64, 72));
    painter.drawEllipse(QPointF(24, 24), 3, 3);
    return image;
}

// Cursors written by icotool, decoded by Qt's own reader as well: two decoders that share no code
// must see the same pixels. The hotspot lies on the picture.
TEST_F(IcotoolCursor, StaticCursorsGiveTheirHotspotAndQtsPixels) {
    // Unlike IcotoolCase, this struct holds no stored depth: the expected pixels come from Qt's
    // decode, not from the picture.
    struct Case {
        const char* name;
        QImage picture;
        QStringList options;
        bool raw;
        QSize size;
        QPoint hotspot;
    };
    // The hotspots sit on opaque pixels of each picture, which the alpha check at the end of each
    // case relies on.
    const Case cases[] = {
        {"arrow, 32-bit BMP", testPicture(true), {"--hotspot-x=4", "--hotspot-y=2"}, false, {32, 32}, {4, 2}},
        // Its directory entry's bit depth reads 64, a writer's quirk: the image data is trusted.
        {"ring, PNG", ringPicture(), {"--hotspot-x=24", "--hotspot-y=24"}, true, {48, 48}, {24, 24}},
        {"arrow, 1-bit",
         monoPicture(),
         {"-b", "1", "--hotspot-x=1", "--hotspot-y=1"},
         false,
         {32, 32},
         {1, 1}},
    };
    for (const Case& c : cases) {
        // A case that stops early still lets the next one run.
        [&] {
            SCOPED_TRACE(c.name);
            const QByteArray bytes = make(c.picture, c.options, c.raw);
            ASSERT_FALSE(bytes.isEmpty());
            const std::optional<CursorFile> cursor = parseCursorFile(bytes);
            ASSERT_TRUE(cursor);
            ASSERT_EQ(cursor->frames.size(), 1u);
            ASSERT_EQ(cursor->frames[0].sizes.size(), 1u);
            const CursorImage& image = cursor->frames[0].sizes[0];
            // The size is checked on its own because samePixels compares against Qt's decode,
            // which would agree with a wrongly sized result.
            EXPECT_EQ(image.image.size(), c.size);
            EXPECT_EQ(image.hotspot, c.hotspot);
            // Qt's own reader drops the hotspot but its pixels are an independent decode.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            // The "cur" format name makes QImageReader use its own cursor plugin; it decodes only
            // the first image.
            const QImage reference = QImageReader(&buffer, "cur").read();
            ASSERT_FALSE(reference.isNull());
            // Qt passes alpha through premultiplied, so its channels may differ by one step after
            // rounding; the tolerant comparison allows that.
            EXPECT_TRUE(samePixels(image.image, reference, true));
            // Shifting by 24 leaves the alpha byte of the ARGB pixel.
            EXPECT_GT(image.image.pixel(c.hotspot) >> 24, 0u) << "the hotspot lies on the picture";
        }();
    }
}

// An animated cursor made by another writer (KDE's image-format tests), which has no maker to run
// here: it is read from the shared fixtures beside the source tree, where they are.
class FixtureCursor : public testing::Test {
protected:
    // GTEST_SKIP here skips the test body as well, so a missing fixture gives a skipped test, not
    // a failure.
    void SetUp() override {
        if (!QFile::exists(kFixtures + QStringLiteral("/kde-test.ani")))
            GTEST_SKIP() << "kde-test.ani is not in " << kFixtures.toStdString()
                         << " (the shared fixtures are kept outside the repository)";
    }
};

// The fixture has three frames, each with a matching PNG of its expected pixels, numbered from 1.
TEST_F(FixtureCursor, AnimatedCursorGivesFramesSequenceAndRates) {
    const std::optional<CursorFile> cursor =
        parseCursorFile(readFile(kFixtures + QStringLiteral("/kde-test.ani")));
    ASSERT_TRUE(cursor);
    ASSERT_EQ(cursor->frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(cursor->frames[i].sizes.size(), 1u);
        const CursorImage& image = cursor->frames[i].sizes[0];
        EXPECT_EQ(image.hotspot, QPoint(0, 0));
        const QImage expected(kFixtures + QStringLiteral("/kde-test_%1.png").arg(i + 1));
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(samePixels(image.image, expected, true));
    }
    // 10 and 20 jiffies of 1/60 s.
    const std::vector<std::pair<int, int>> expected = {{0, 166}, {1, 333}, {2, 166}, {1, 166}};
    // Durations come out truncated: 10 jiffies is 10 · 1000 / 60 = 166.67 ms, which gives 166, and
    // 20 jiffies gives 333.
    std::vector<std::pair<int, int>> steps;
    for (const CursorStep& step : cursor->steps)
        steps.emplace_back(step.frame, step.durationMs);
    // The sequence is 0, 1, 2, 1, so frame 1 appears twice in four steps, with the longer rate
    // only on its first step.
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(cursor->animated());
}

// Two frames at two sizes with distinct pictures and hotspots.
CursorFile sampleAnimation() {
    // Every value fits a byte: x · 4 is at most 252, y · 7 at most 238, and 60 + x + y at most 157
    // for the 64-wide size.
    CursorFile file;
    for (int f = 0; f < 2; ++f) {
        CursorFrame frame;
        for (int size : {32, 64}) {
            // The sizes are 32 × 19 and 64 × 35, so the writer and reader can never pass by mixing
            // up width and height.
            QImage image(size, size / 2 + 3, QImage::Format_ARGB32); // not square, odd height
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgba(x * 4, y * 7, f * 200, (x + y + f) % 3 == 0 ? 0 : 60 + x + y));
            // The hotspot moves with frame and size. Frame 0 at 32 gets (4, 8), frame 1 at 32 gets
            // (5, 7), and frame 0 at 64 gets (8, 16).
            frame.sizes.push_back({image, QPoint(size / 8 + f, size / 4 - f)});
        }
        file.frames.push_back(frame);
    }
    file.steps = {{0, 100}, {1, 150}, {0, 50}}; // 6, 9 and 3 jiffies
    return file;
}

// The ASSERTs return only from this helper, so a size mismatch stops the comparison before it
// indexes past the shorter list; the caller's test goes on.
void expectSameCursor(const CursorFile& actual, const CursorFile& expected) {
    ASSERT_EQ(actual.frames.size(), expected.frames.size());
    for (std::size_t f = 0; f < expected.frames.size(); ++f) {
        ASSERT_EQ(actual.frames[f].sizes.size(), expected.frames[f].sizes.size());
        for (std::size_t s = 0; s < expected.frames[f].sizes.size(); ++s) {
            SCOPED_TRACE(testing::Message() << "frame " << f << " size " << s);
            EXPECT_EQ(actual.frames[f].sizes[s].hotspot, expected.frames[f].sizes[s].hotspot);
            EXPECT_TRUE(samePixels(actual.frames[f].sizes[s].image, expected.frames[f].sizes[s].image));
        }
    }
    ASSERT_EQ(actual.steps.size(), expected.steps.size());
    for (std::size_t i = 0; i < expected.steps.size(); ++i) {
        EXPECT_EQ(actual.steps[i].frame, expected.steps[i].frame) << "step " << i;
        EXPECT_EQ(actual.steps[i].durationMs, expected.steps[i].durationMs) << "step " << i;
    }
}

// Writes the two sizes of frame 1 as a .cur. Reading it back must give one frame with both sizes
// and their own hotspots.
TEST(CursorFileWriter, CurRoundTripKeepsEverySizeAndHotspot) {
    const CursorFile sample = sampleAnimation();
    const std::optional<CursorFile> read = parseCursorFile(writeCur(sample.frames[1].sizes));
    ASSERT_TRUE(read);
    CursorFile expected;
    expected.frames = {sample.frames[1]};
    // A .cur has no timing, so the reader gives it a single step of frame 0 with duration 0.
    expected.steps = {{0, 0}};
    expectSameCursor(*read, expected);
}

TEST(CursorFileWriter, CurIsReadByQtAndListedByIcotool) {
    const CursorFile sample = sampleAnimation();
    // Frame 0's two sizes; Qt reads only the first image, the 32 × 19 one.
    const QByteArray cur = writeCur(sample.frames[0].sizes);
    QBuffer buffer;
    buffer.setData(cur);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_TRUE(samePixels(QImageReader(&buffer, "cur").read(), sample.frames[0].sizes[0].image, true));

    const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
    ASSERT_FALSE(icotool.isEmpty()) << "icoutils' icotool is missing: run dev/setup";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.cur"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cur);
    file.close();
    QProcess process;
    process.start(icotool, {QStringLiteral("-l"), path});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString listing = QString::fromUtf8(process.readAllStandardOutput());
    // icotool lists each entry with its size, depth and hotspot. Frame 0 at 32 has hotspot (4, 8)
    // and height 19, and the 64 size has height 35.
    EXPECT_TRUE(listing.contains(QStringLiteral("--width=32 --height=19 --bit-depth=32")))
        << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("--hotspot-x=4 --hotspot-y=8"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("--width=64 --height=35"))) << listing.toStdString();
}

TEST(CursorFileWriter, AniRoundTripKeepsFramesSequenceAndRates) {
    const CursorFile sample = sampleAnimation();
    const QByteArray ani = writeAni(sample);
    ASSERT_TRUE(ani.startsWith("RIFF"));
    // RIFF chunks are padded to even lengths, so a whole file written this way has an even size.
    EXPECT_EQ(ani.size() % 2, 0);
    const std::optional<CursorFile> read = parseCursorFile(ani);
    ASSERT_TRUE(read);
    expectSameCursor(*read, sample);
}

// Cases, in order: no images; a width above 256; a null image; a step naming frame 2 when only
// frames 0 and 1 exist; and no steps at all. Each must give an empty result.
TEST(CursorFileWriter, RefusesWhatACursorCannotHold) {
    CursorFile file = sampleAnimation();
    EXPECT_TRUE(writeCur({}).isEmpty());
    EXPECT_TRUE(writeCur({{QImage(257, 8, QImage::Format_ARGB32), {}}}).isEmpty());
    EXPECT_TRUE(writeCur({{QImage(), {}}}).isEmpty());
    file.steps.push_back({2, 10});
    EXPECT_TRUE(writeAni(file).isEmpty()) << "a step of a frame that is not there";
    file.steps.clear();
    EXPECT_TRUE(writeAni(file).isEmpty());
}

// Byte surgery on files of our own writer.
void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    // Little-endian, as every field of the cursor and RIFF formats is stored; the caller must have
    // room for four bytes at at.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}
// Little-endian 16-bit write; bytes at and at + 1 must exist.
void put16(QByteArray& bytes, qsizetype at, quint16 value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}
// A RIFF chunk: four-byte id, body length, body, then a zero pad byte when the length is odd. The
// recorded size leaves out the pad, so "odd" gives size 3 and 12 bytes in all.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray out(id, 4);
    out.append(4, '\0');
    put32(out, 4, static_cast<quint32>(body.size()));
    return out + body + (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// An 8 × 8 cursor of one opaque colour with a clear top-left pixel and hotspot (1, 1). It is the
// base file that the malformed and quirk cases edit.
QByteArray smallCur() {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 255));
    // Pixel value 0 is fully transparent, so the writer's AND mask has a bit set here; the
    // zero-alpha quirk relies on that.
    image.setPixel(0, 0, 0);
    return writeCur({{image, QPoint(1, 1)}});
}

// Builds a .cur by hand around a PNG, since the writer is not used for PNG images here.
QByteArray smallPngCur(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(qRgba(10, 20, 30, 200));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Keeps the 6-byte header and the single 16-byte entry. The entry's image offset, 22, already
    // points just past them.
    QByteArray cur = smallCur().left(22);
    // Only the entry's byte count changes, to the PNG's length; the width, height and hotspot
    // bytes stay as smallCur wrote them.
    put32(cur, 14, static_cast<quint32>(buffer.data().size()));
    return cur + buffer.data();
}

// A cursor directory whose entries all point at the same image.
QByteArray sharedImageCur(int count, const QByteArray& image) {
    // Header and entries start zeroed, so reserved is 0 and every entry's width, height and
    // hotspot are 0.
    QByteArray cur(6 + 16 * count, '\0');
    // Type 2 marks a cursor; the quirk and malformed cases use 1 for an icon.
    put16(cur, 2, 2);
    put16(cur, 4, static_cast<quint16>(count));
    for (int i = 0; i < count; ++i) {
        // Every entry gives the same length and offset, so count entries decode one stored image
        // count times.
        put32(cur, 6 + 16 * i + 8, static_cast<quint32>(image.size()));
        put32(cur, 6 + 16 * i + 12, static_cast<quint32>(cur.size()));
    }
    return cur + image;
}

// An .ani of the given chunks after "ACON", with a correct RIFF size.
QByteArray riff(const QByteArray& chunks) {
    // The RIFF size covers "ACON" plus the chunks, which is what a reader checks against the form.
    QByteArray out = chunk("RIFF", "ACON" + chunks);
    return out;
}

// A 36-byte header, with its own size, the frame count, the step count, the default rate in
// jiffies and the flags. The cases below use 1 for icon frames without a sequence, 3 to add one,
// and 0 for raw bitmaps.
QByteArray anih(quint32 frames, quint32 steps, quint32 rate = 6, quint32 flags = 3) {
    QByteArray body(36, '\0');
    put32(body, 0, 36);
    put32(body, 4, frames);
    put32(body, 8, steps);
    put32(body, 28, rate);
    put32(body, 32, flags);
    return chunk("anih", body);
}

// Packs 32-bit values one after another, as the "rate" and "seq " chunks hold them.
QByteArray words(std::initializer_list<quint32> values) {
    QByteArray out;
    for (quint32 v : values) {
        out.append(4, '\0');
        put32(out, out.size() - 4, v);
    }
    return out;
}

// A LIST of type "fram" holding one "icon" chunk per frame, each a whole .cur file.
QByteArray frameList(int frames, const QByteArray& icon = smallCur()) {
    QByteArray body("fram");
    for (int i = 0; i < frames; ++i)
        body += chunk("icon", icon);
    return chunk("LIST", body);
}

// Two frames and three steps, with rates 6, 9 and 3 and sequence 0, 1, 0: the same timing as
// sampleAnimation.
QByteArray validAni() {
    return riff(anih(2, 3) + chunk("rate", words({6, 9, 3})) + chunk("seq ", words({0, 1, 0})) +
                frameList(2));
}

struct Malformed {
    const char* name;
    std::function<QByteArray()> bytes;
};

// Each case breaks one field of a file that otherwise parses, and the reader must reject it
// without crashing.
TEST(CursorFileParser, MalformedFilesGiveNothing) {
    // The bases parse, so each case fails for its own fault.
    ASSERT_TRUE(parseCursorFile(smallCur()));
    ASSERT_TRUE(parseCursorFile(smallPngCur({8, 8})));
    ASSERT_TRUE(parseCursorFile(validAni()));
    const qsizetype bmp = 22; // our writer's first image, after one directory entry
    // Each case gets a fresh copy of the base file, so no edit leaks into another case.
    const auto cur = [](const std::function<void(QByteArray&)>& edit) {
        return [edit] {
            QByteArray b = smallCur();
            edit(b);
            return b;
        };
    };
    const auto ani = [](const std::function<void(QByteArray&)>& edit) {
        return [edit] {
            QByteArray b = validAni();
            edit(b);
            return b;
        };
    };
    // The .cur offsets follow the file layout: 2 to 5 are type and count, 14 and 18 are the
    // entry's size and offset. bmp + 4, + 8, + 14, + 16 and + 32 are the BMP header's width,
    // height, bits per pixel, compression and palette count.
    const Malformed cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"truncated header", [] { return smallCur().left(4); }},
        {"truncated directory", [] { return smallCur().left(14); }},
        {"truncated image", [] { return smallCur().chopped(1); }},
        {"zero images", cur([](QByteArray& b) { put16(b, 4, 0); })},
        {"absurd image count", cur([](QByteArray& b) { put16(b, 4, 0xffff); })},
        {"icon, not cursor", cur([](QByteArray& b) { put16(b, 2, 1); })},
        {"unknown type", cur([](QByteArray& b) { put16(b, 2, 7); })},
        {"reserved word set", cur([](QByteArray& b) { put16(b, 0, 1); })},
        {"image offset beyond the file", cur([](QByteArray& b) { put32(b, 18, 0x10000); })},
        {"image size beyond the file", cur([](QByteArray& b) { put32(b, 14, 0x10000); })},
        {"image offset wrapping", cur([](QByteArray& b) { put32(b, 18, 0xfffffff0); })},
        {"image size wrapping", cur([](QByteArray& b) { put32(b, 14, 0xffffffff); })},
        {"image smaller than its header", cur([](QByteArray& b) { put32(b, 14, 20); })},
        {"DIB header size beyond the image", cur([](QByteArray& b) { put32(b, bmp, 0x7fffffff); })},
        {"DIB header too short", cur([](QByteArray& b) { put32(b, bmp, 12); })},
        {"zero width", cur([](QByteArray& b) { put32(b, bmp + 4, 0); })},
        {"negative width", cur([](QByteArray& b) { put32(b, bmp + 4, 0xfffffff8); })},
        {"huge width", cur([](QByteArray& b) { put32(b, bmp + 4, 100000); })},
        {"odd height", cur([](QByteArray& b) { put32(b, bmp + 8, 15); })},
        {"top-down height", cur([](QByteArray& b) { put32(b, bmp + 8, 0xfffffff0); })},
        {"huge height", cur([](QByteArray& b) { put32(b, bmp + 8, 0x7ffffffe); })},
        {"16 bits per pixel", cur([](QByteArray& b) { put16(b, bmp + 14, 16); })},
        {"zero bits per pixel", cur([](QByteArray& b) { put16(b, bmp + 14, 0); })},
        {"compressed", cur([](QByteArray& b) { put32(b, bmp + 16, 1); })},
        {"palette beyond the image", cur([](QByteArray& b) {
             // At 8 bits the image needs a palette before its pixels; 256 four-byte entries cannot
             // fit in the image smallCur wrote.
             put16(b, bmp + 14, 8);
             put32(b, bmp + 32, 256);
         })},
        {"absurd palette", cur([](QByteArray& b) {
             // 0x40000000 entries times four bytes reaches 2³², which a 32-bit size computation
             // cannot hold.
             put16(b, bmp + 14, 8);
             put32(b, bmp + 32, 0x40000000);
         })},
        {"no alpha and no mask",
         [] {
             // All 64 alpha bytes are zeroed, so the pixels carry no alpha. The mask is then cut
             // off, which leaves the reader nothing that marks a pixel opaque.
             QByteArray b = smallCur();
             // Pixels follow the 40-byte header in BGRA order, so the alpha byte is every fourth
             // byte starting at offset 3.
             for (qsizetype i = bmp + 40 + 3; i < bmp + 40 + 8 * 8 * 4; i += 4)
                 b[i] = 0;
             // An 8-pixel mask row pads to 4 bytes, so the mask is 8 · 4 = 32 bytes; the entry
             // size is cut to match.
             const qsizetype image = b.size() - bmp - 8 * 4; // without the AND mask
             put32(b, 14, static_cast<quint32>(image));
             return b.left(bmp + image);
         }},
        {"PNG garbage",
         [] {
             QByteArray b = smallPngCur({8, 8});
             // 33 bytes keep the 8-byte PNG signature and the 25-byte IHDR chunk, so only the data
             // after the header turns to garbage.
             for (qsizetype i = bmp + 33; i < b.size(); ++i)
                 b[i] = static_cast<char>(i * 37);
             return b;
         }},
        {"PNG truncated",
         [] {
             QByteArray b = smallPngCur({8, 8});
             // Both the entry size and the file end at half the PNG, so the file itself is
             // consistent and only the PNG is short.
             const qsizetype cut = (b.size() - bmp) / 2;
             put32(b, 14, static_cast<quint32>(cut));
             return b.left(bmp + cut);
         }},
        {"PNG chunk longer than the data",
         [] {
             QByteArray b = smallPngCur({8, 8});
             put32(b, b.size() - 12, 0x48000000); // IEND's length, big-endian: a 1.2 GB chunk
             return b;
         }},
        {"PNG without its end",
         [] {
             // The last 12 bytes are the PNG's IEND chunk: its length, its type and its CRC. The
             // entry size shrinks with it.
             QByteArray b = smallPngCur({8, 8}).chopped(12);
             put32(b, 14, static_cast<quint32>(b.size() - bmp));
             return b;
         }},
        {"PNG of a size no cursor has",
         [] {
             // 300 is wider than the 256 a cursor allows, so a well-formed PNG is still refused.
             return smallPngCur({300, 4});
         }},
        {"PNG header claiming a huge size",
         [] {
             QByteArray b = smallPngCur({8, 8});
             // bmp + 16 is the IHDR width. Written little-endian, the bytes ff ff ff 00 read
             // big-endian as 0xffffff00.
             put32(b, bmp + 16, 0x00ffffff);
             return b;
         }},
        // The reader decodes at most as many pixels as 64 images of 256 x 256.
        {"more pixels than any cursor",
         [] {
             // 65 entries each decode the same 256 × 256 PNG, one over the limit; the quirk case
             // with 64 of them must still parse.
             return sharedImageCur(65, smallPngCur({256, 256}).mid(bmp));
         }},
        {"RIFF without form", [] { return QByteArray("RIFF"); }},
        {"RIFF size below the form", ani([](QByteArray& b) { put32(b, 4, 2); })},
        {"not ACON", ani([](QByteArray& b) { b.replace(8, 4, "AVI "); })},
        {"chunk size beyond the file", ani([](QByteArray& b) { put32(b, 16, 0x10000); })},
        {"chunk size wrapping", ani([](QByteArray& b) { put32(b, 16, 0xfffffff9); })},
        {"truncated in the frames", [] { return validAni().chopped(40); }},
        {"truncated by half", [] { return validAni().left(validAni().size() / 2); }},
        {"no header", [] { return riff(chunk("seq ", words({0})) + frameList(1)); }},
        {"header too short", [] { return riff(chunk("anih", QByteArray(20, '\0')) + frameList(1)); }},
        {"two headers", [] { return riff(anih(1, 1) + anih(1, 1) + frameList(1)); }},
        {"no frames", [] { return riff(anih(1, 1)); }},
        {"two frame lists", [] { return riff(anih(1, 1, 6, 1) + frameList(1) + frameList(1)); }},
        {"frame count above the frames", [] { return riff(anih(3, 3, 6, 1) + frameList(2)); }},
        {"frame count below the frames", [] { return riff(anih(1, 1, 6, 1) + frameList(2)); }},
        {"zero frames", [] { return riff(anih(0, 0, 6, 1) + chunk("LIST", "fram")); }},
        {"raw bitmap frames", [] { return riff(anih(1, 1, 6, 0) + frameList(1)); }},
        {"sequence index out of range",
         [] {
             return riff(anih(2, 2) + chunk("seq ", words({0, 2})) + frameList(2));
         }},
        {"step count beyond the sequence",
         [] {
             return riff(anih(2, 5) + chunk("seq ", words({0, 1})) + frameList(2));
         }},
        {"absurd step count",
         [] {
             return riff(anih(2, 0xffffffff) + chunk("seq ", words({0, 1})) + frameList(2));
         }},
        {"zero steps",
         [] {
             return riff(anih(2, 0) + chunk("seq ", words({0, 1})) + frameList(2));
         }},
        {"rates shorter than the steps",
         [] { return riff(anih(2, 2, 6, 1) + chunk("rate", words({6})) + frameList(2)); }},
        {"frame of garbage", [] { return riff(anih(1, 1, 6, 1) + frameList(1, "nonsense")); }},
        {"frame that is an .ani", [] { return riff(anih(1, 1, 6, 1) + frameList(1, validAni())); }},
        {"list too short for its type", [] { return riff(anih(1, 1, 6, 1) + chunk("LIST", "fr")); }},
        {"icon chunk beyond its list",
         [] {
             QByteArray b = riff(anih(1, 1, 6, 1) + frameList(1));
             put32(b, b.indexOf("icon") + 4, 0x1000);
             return b;
         }},
    };
    // Each input is built fresh in the loop, so the cases never share bytes.
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        // Prefixes are taken every 7 bytes up to 200, and their results are ignored: only a crash
        // would fail here.
        EXPECT_FALSE(parseCursorFile(bytes).has_value());
        // Every prefix is broken too, and must not crash the reader either.
        for (qsizetype n = 0; n < std::min<qsizetype>(bytes.size(), 200); n += 7)
            (void)parseCursorFile(bytes.left(n));
    }
}

// Like Malformed, but the file must parse, and check then looks at what the reader made of it.
struct Quirk {
    const char* name;
    std::function<QByteArray()> bytes;
    std::function<void(const CursorFile&)> check;
};

// Each case bends a rule in a way a real writer might, and the reader must still give a usable
// cursor.
TEST(CursorFileParser, ToleratesWhatRealWritersDo) {
    const Quirk cases[] = {
        {"entry with a wrong size and colour count",
         [] {
             QByteArray b = smallCur();
             // The entry's width, height and colour bytes disagree with the 8 × 8 image; the check
             // shows the image's own header wins.
             b[6] = 64; // width
             b[7] = 0;  // height 256
             b[8] = 16; // colours
             return b;
         },
         [](const CursorFile& c) {
             EXPECT_EQ(c.frames[0].sizes[0].image.size(), QSize(8, 8));
             EXPECT_EQ(c.frames[0].sizes[0].hotspot, QPoint(1, 1));
         }},
        {"hotspot outside the image",
         [] {
             QByteArray b = smallCur();
             // Offset 12 is the entry's hotspot y. 64 lies outside the 8-pixel height and comes
             // back as 7, the last row.
             put16(b, 12, 64);
             return b;
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames[0].sizes[0].hotspot, QPoint(1, 7)); }},
        {"32-bit BMP with zero alpha uses the mask",
         [] {
             QByteArray b = smallCur();
             // Zeroes every alpha byte but keeps the AND mask. The check expects pixel (0, 0),
             // masked, to be clear and the others opaque.
             for (qsizetype i = 22 + 40 + 3; i < 22 + 40 + 8 * 8 * 4; i += 4)
                 b[i] = 0;
             return b;
         },
         [](const CursorFile& c) {
             const QImage& image = c.frames[0].sizes[0].image;
             EXPECT_EQ(image.pixel(0, 0), 0u);
             EXPECT_EQ(image.pixel(1, 0), qRgba(10, 20, 30, 255));
         }},
        {"list declaring more than its chunks",
         [] {
             QByteArray info = chunk("LIST", "INFO" + chunk("INAM", "Arrow") + chunk("IART", "Vortelia"));
             // The list claims two bytes more than its chunks hold, so its declared end falls
             // inside the anih chunk after it.
             put32(info, 4, static_cast<quint32>(info.size() - 8 + 2));
             return riff(info + anih(1, 1, 6, 1) + frameList(1));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames.size(), 1u); }},
        {"list swallowing the next chunk",
         [] {
             QByteArray info = chunk("LIST", "INFO" + chunk("INAM", "Arrow"));
             // 44 is the whole anih chunk that follows: an 8-byte chunk header plus a 36-byte
             // body. The list's declared end covers it, yet the header must still be found.
             put32(info, 4, static_cast<quint32>(info.size() - 8 + 44));
             return riff(info + anih(1, 1, 6, 1) + frameList(1));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames.size(), 1u); }},
        {"RIFF size short of the file",
         [] {
             QByteArray b = validAni();
             // The file runs 26 bytes past the declared RIFF size, and both frames must still be
             // read.
             put32(b, 4, static_cast<quint32>(b.size() - 8 - 26));
             return b;
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames.size(), 2u); }},
        {"odd chunk padded, unknown chunks skipped",
         [] {
             // "junk" is an unknown chunk with a 3-byte body and a pad byte, and INFO is an
             // unknown list; both lie before the frames.
             return riff(chunk("junk", "odd") + anih(1, 1, 6, 1) +
                         chunk("LIST", "INFO" + chunk("INAM", "A")) + frameList(1));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames.size(), 1u); }},
        {"odd-sized list padded",
         [] {
             // Dropping INAM's pad makes the INFO body 13 bytes, so chunk() pads the LIST itself
             // with one byte after it.
             return riff(chunk("LIST", "INFO" + chunk("INAM", "A").chopped(1)) + anih(1, 1, 6, 1) +
                         frameList(1));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames.size(), 1u); }},
        {"no sequence: frames in order at the header's rate",
         [] { return riff(anih(3, 3, 12, 1) + frameList(3)); },
         [](const CursorFile& c) {
             // Flags 1 means there is no sequence. Each frame plays once, in order, at the header
             // rate: 12 jiffies · 1000 / 60 = 200 ms.
             ASSERT_EQ(c.steps.size(), 3u);
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(c.steps[i].frame, i);
                 EXPECT_EQ(c.steps[i].durationMs, 200);
             }
         }},
        {"icon frames get the hotspot in the middle",
         [] {
             QByteArray icon = smallCur();
             // Type 1 marks the frame as an icon, which has no hotspot fields, so the reader uses
             // the middle of the 8 × 8 image: (4, 4).
             put16(icon, 2, 1);
             return riff(anih(1, 1, 6, 1) + frameList(1, icon));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames[0].sizes[0].hotspot, QPoint(4, 4)); }},
        {"entries sharing one image, up to the pixel limit",
         [] {
             // 64 entries of 256 × 256 is exactly the pixel limit, one fewer than the malformed
             // case that must fail.
             return sharedImageCur(64, smallPngCur({256, 256}).mid(22));
         },
         [](const CursorFile& c) { EXPECT_EQ(c.frames[0].sizes.size(), 64u); }},
    };
    for (const Quirk& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CursorFile> cursor = parseCursorFile(c.bytes());
        EXPECT_TRUE(cursor);
        // check is skipped when parsing failed, because it would dereference an empty result; the
        // EXPECT above already reports that failure.
        if (cursor)
            c.check(*cursor);
    }
}

} // namespace

// Each pair of cases sits on either side of a limit in the reader: frame count, step count, or
// total decoded pixels. Every file comes from the writer, so only the limits can refuse it.
TEST(CursorFileParser, BoundsTheFramesStepsAndPixelsItDecodes) {
    const auto animation = [](int frames, int steps, int side) {
        CursorFile file;
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(qRgba(1, 2, 3, 255));
        for (int i = 0; i < frames; ++i)
            file.frames.push_back(CursorFrame{{{image, {0, 0}}}});
        for (int i = 0; i < steps; ++i)
            file.steps.push_back({i % frames, 50});
        return writeAni(file);
    };
    const struct {
        const char* name;
        QByteArray bytes;
        bool usable;
    } cases[] = {
        {"a thousand tiny frames", animation(1000, 1000, 1), true},
        {"a hundred thousand tiny frames", animation(100000, 1, 1), false},
        {"four thousand steps", animation(2, 4096, 4), true},
        {"a million steps", animation(2, 1000000, 4), false},
        {"sixty frames of 256 pixels", animation(60, 60, 256), true},
        {"seventy frames of 256 pixels", animation(70, 70, 256), false},
    };
    // An empty file would mean the writer refused it, and the case would not test the reader's
    // limit.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        // 60 frames of 256 × 256 stay under the pixel limit of 64 such images, and 70 go over it.
        EXPECT_EQ(parseCursorFile(c.bytes).has_value(), c.usable);
    }
}
