// Centring a window by its whole frame, and the pictures: as the build pre-renders them, the
// icon's small drawings, the quest screen's panels.

#include "platform/qt/look.h"
#include "platform/qt/svg_render.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QIcon>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace vortelia;

namespace {

// The largest difference of any colour or alpha channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            // A pixel the alpha hides has no colour worth comparing.
            const bool seen = qAlpha(p[col]) > 8 || qAlpha(q[col]) > 8;
            if (seen) {
                largest = std::max({largest, std::abs(qRed(p[col]) - qRed(q[col])),
                                    std::abs(qGreen(p[col]) - qGreen(q[col])),
                                    std::abs(qBlue(p[col]) - qBlue(q[col]))});
            }
            largest = std::max(largest, std::abs(qAlpha(p[col]) - qAlpha(q[col])));
        }
    }
    return largest;
}

} // namespace

// Every picture comes pre-rendered for ratios 1 and 2, and shows what drawing its SVG shows; any
// other ratio draws the SVG.
TEST(Pictures, PreRenderedPicturesMatchTheirSvgAndOtherRatiosDrawIt) {
    int pictures = 0;
    for (QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("*.svg")}); it.hasNext();) {
        const QString svg = it.next();
        SCOPED_TRACE(svg.toStdString());
        const QSize size = QSvgRenderer(svg).defaultSize();
        for (const qreal ratio : {1.0, 2.0, 1.5}) {
            const QImage shown = look::picture(svg, size, ratio).toImage();
            if (ratio != 1.5) {
                // What shows is the pre-rendered file itself.
                const QImage file(preRenderedName(svg, static_cast<int>(ratio)));
                EXPECT_EQ(file.size(), size * ratio) << "pre-rendered for " << ratio;
                EXPECT_EQ(largestDifference(shown, file), 0) << ratio;
            }
            const QImage drawn = renderSvg(svg, size, ratio);
            ASSERT_EQ(shown.size(), drawn.size()) << ratio;
            EXPECT_EQ(shown.devicePixelRatio(), ratio);
            // Storing premultiplied pixels as PNG may round a channel by one or two.
            EXPECT_LE(largestDifference(shown, drawn), 2) << ratio;
        }
        ++pictures;
    }
    EXPECT_GT(pictures, 20);
}

// The console's clear hot spot lies over a small red knob drawn in its background.
TEST(Pictures, TheConsolesClearKnobIsRed) {
    const QImage console =
        look::picture(QStringLiteral(":/art/console_background.svg"), QSize(800, 600), 1).toImage();
    const QRect knob(392, 64, 25, 25); // the clear hot spot
    int red = 0, inside = 0;
    for (int y = knob.top(); y <= knob.bottom(); ++y) {
        for (int x = knob.left(); x <= knob.right(); ++x) {
            if (std::hypot(x + 0.5 - 404.5, y + 0.5 - 76.5) > 7)
                continue; // the disc inside the ring
            ++inside;
            const QColor c = console.pixelColor(x, y);
            red += c.red() > 2 * c.green() && c.red() > 2 * c.blue();
        }
    }
    ASSERT_GT(inside, 100);
    // Besides the knob itself, the arrow drawn on it.
    EXPECT_GT(red, inside / 2) << red << " of " << inside << " pixels are red";
}

// The quest screen's three panels share one grid: one margin to the window's edges, one gutter
// between panels, shared edges; and each frame runs clear of what the window puts in it.
TEST(Pictures, TheQuestPanelsShareOneGridAroundTheirContents) {
    const QImage quest =
        look::picture(QStringLiteral(":/art/quest_background.svg"), QSize(800, 600), 1).toImage();
    const int clientHeight = 598; // the picture's two bottom rows lie outside the window
    const auto frameAt = [&](int x, int y) { return quest.pixelColor(x, y).green() > 150; };
    // Where a frame line starts, along a row or down a column away from the corners.
    const auto across = [&](int y) {
        std::vector<int> found;
        for (int x = 0; x < quest.width(); ++x)
            if (frameAt(x, y) && (x == 0 || !frameAt(x - 1, y)))
                found.push_back(x);
        return found;
    };
    const auto down = [&](int x) {
        std::vector<int> found;
        for (int y = 0; y < clientHeight; ++y)
            if (frameAt(x, y) && (y == 0 || !frameAt(x, y - 1)))
                found.push_back(y);
        return found;
    };
    const std::vector<int> storyRow = across(300), choiceRow = across(545), leftColumn = down(200),
                           rightColumn = down(620);
    ASSERT_EQ(storyRow.size(), 4) << ::testing::PrintToString(storyRow);
    ASSERT_EQ(choiceRow.size(), 4) << ::testing::PrintToString(choiceRow);
    ASSERT_EQ(leftColumn.size(), 2) << ::testing::PrintToString(leftColumn);
    ASSERT_EQ(rightColumn.size(), 4) << ::testing::PrintToString(rightColumn);
    const QRect left(QPoint(storyRow[0], leftColumn[0]), QPoint(storyRow[1], leftColumn[1]));
    const QRect story(QPoint(storyRow[2], rightColumn[0]), QPoint(storyRow[3], rightColumn[1]));
    const QRect choice(QPoint(choiceRow[2], rightColumn[2]), QPoint(choiceRow[3], rightColumn[3]));
    EXPECT_EQ(choiceRow[0], storyRow[0]);
    EXPECT_EQ(choiceRow[1], storyRow[1]);

    const int margin = left.left();
    for (const int edge :
         {left.top(), story.top(), quest.width() - 1 - story.right(), quest.width() - 1 - choice.right(),
          clientHeight - 1 - left.bottom(), clientHeight - 1 - choice.bottom()})
        EXPECT_EQ(edge, margin);
    EXPECT_EQ(choice.left(), story.left());
    EXPECT_EQ(story.left() - left.right(), choice.top() - story.bottom()) << "the gutters";

    // Inside the frames: the place picture, the story panel's text and each choice slot with the
    // lit box of its glow (the glow's faint halo may reach past the bottom frame).
    const auto inside = [](const QRect& frame, const QRect& content) {
        return ::testing::AssertionResult(frame.adjusted(1, 1, -1, -1).contains(content))
               << "frame " << frame.x() << "," << frame.y() << " to " << frame.right() << ","
               << frame.bottom();
    };
    EXPECT_TRUE(inside(left, QRect(8, 8, 432, 582)));
    EXPECT_TRUE(inside(story, QRect(456, 8, 329, 465)));
    for (const int top : {504, 536, 568})
        EXPECT_TRUE(inside(choice, QRect(472, top, 297, 17).adjusted(-4, -6, 4, 6))) << top;
}

// Where the desktop asks for a small icon the windows give it the drawing made for that size, and
// that drawing is whole pixels: a blended pixel is a shape off the grid, which blurs.
TEST(Pictures, SmallWindowIconsAreThePixelDrawings) {
    const QIcon icon = look::programIcon();
    for (const int size : {16, 24, 32}) {
        SCOPED_TRACE(size);
        const QString drawing = QStringLiteral(":/art/icon_%1.svg").arg(size);
        const QImage drawn = renderSvg(drawing, QSizeF(size, size), 1.0);
        EXPECT_EQ(largestDifference(icon.pixmap(QSize(size, size)).toImage(), drawn), 0);
        // Drawn four times larger, each pixel is a block of one colour.
        const QImage large =
            renderSvg(drawing, QSizeF(size, size), 4.0).convertToFormat(QImage::Format_ARGB32);
        int blended = 0;
        for (int y = 0; y < 4 * size; ++y) {
            for (int x = 0; x < 4 * size; ++x)
                blended += large.pixel(x, y) != large.pixel(x / 4 * 4, y / 4 * 4);
        }
        EXPECT_EQ(blended, 0) << "pixels of the large drawing unlike their block's corner";
    }
}

// A frame that fits is centred on the available area; one larger than the area (the menu at scale 2
// on a 1280 x 1024 screen: 640 x 512 device-independent pixels) keeps its title bar in it.
TEST(Centring, TheWholeFrameIsCentredOnTheAvailableAreaOrKeepsItsTitleBarInIt) {
    const struct {
        const char* name;
        QRect available;
        QSize client;
        QMargins frame;
        QPoint frameTopLeft;
    } cases[] = {
        {"no frame", {0, 0, 1280, 1024}, {800, 598}, {}, {240, 213}},
        {"a 20-pixel title bar", {0, 0, 1280, 1024}, {800, 598}, {0, 20, 0, 0}, {240, 203}},
        {"title bar and borders", {0, 0, 1280, 1024}, {800, 598}, {4, 24, 4, 4}, {236, 199}},
        {"a panel above the area", {0, 30, 1280, 994}, {798, 596}, {1, 21, 1, 1}, {240, 218}},
        {"taller and wider", {0, 0, 640, 512}, {799, 593}, {1, 21, 1, 1}, {0, 0}},
        {"taller only, below a panel", {0, 30, 1280, 480}, {800, 598}, {1, 21, 1, 1}, {239, 30}},
        {"wider only, on a second screen", {1280, 0, 640, 1024}, {800, 598}, {0, 20, 0, 0}, {1280, 203}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = look::centredFramePosition(c.available, c.client, c.frame);
        EXPECT_EQ(at, c.frameTopLeft);
        const QRect whole(at, c.client.grownBy(c.frame));
        // Along a side where the frame fits, its centre lies within half a pixel of the area's.
        if (whole.width() <= c.available.width()) {
            EXPECT_LE(std::abs(2 * (whole.x() - c.available.x()) + whole.width() - c.available.width()), 1);
        }
        if (whole.height() <= c.available.height()) {
            EXPECT_LE(std::abs(2 * (whole.y() - c.available.y()) + whole.height() - c.available.height()), 1);
        }
    }
}
