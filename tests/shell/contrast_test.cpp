// Legibility of every text over what lies under it, measured on the pixels the windows paint:
// the colour a control draws its text in is read from its own drawing, and compared by the WCAG
// contrast ratio with every pixel of its rectangle that the window paints with the control hidden
// (the pictures, the glow under a lit slot). The lowest ratio of each control is printed.

#include "console/console_window.h"
#include "engine/engine_window.h"
#include "platform/qt/hot_spot.h"
#include "platform/qt/look.h"
#include "platform/qt/text_pane.h"
#include "shell/about.h"
#include "shell/prologue.h"
#include "support/fakes.h"

#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <map>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

double luminance(QColor c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The control drawn alone on a transparent image.
QImage drawnAlone(QWidget& control) {
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// The colour a transparent control paints its text in. Drawn on nothing, each pixel of a glyph is
// the colour times its coverage: the most covered one, its alpha taken out, is the colour itself.
// Invalid when the control paints nothing.
QColor paintedText(QWidget& control) {
    const QImage image = drawnAlone(control);
    QRgb most = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > qAlpha(most))
                most = pixel;
        }
    }
    if (qAlpha(most) == 0)
        return {};
    const QColor colour = QColor::fromRgba(qUnpremultiply(most));
    return QColor(colour.red(), colour.green(), colour.blue());
}

// The lowest contrast of a text, and the two colours that give it.
struct Lowest {
    double ratio = 21;
    QColor text, under;
};

// The lowest contrast of a transparent control's painted text against the window's pixels under
// it (or under the part of it given). The control stays shown, so that what it lights under
// itself (the glow of a slot under the pointer) stays in the picture; only its drawing is faded
// out while the window is grabbed.
Lowest lowestUnder(QWidget& window, QWidget& control, QRect area = {}) {
    const QColor text = paintedText(control);
    EXPECT_TRUE(text.isValid()) << control.objectName().toStdString() << " paints no text";
    auto* fade = new QGraphicsOpacityEffect;
    fade->setOpacity(0);
    control.setGraphicsEffect(fade);
    const QImage under = window.grab(area.isNull() ? control.geometry() : area).toImage();
    control.setGraphicsEffect(nullptr);
    Lowest lowest{21, text, {}};
    for (int y = 0; y < under.height(); ++y) {
        for (int x = 0; x < under.width(); ++x) {
            const QColor pixel = under.pixelColor(x, y);
            if (const double ratio = contrast(text, pixel); ratio < lowest.ratio)
                lowest = {ratio, text, pixel};
        }
    }
    return lowest;
}

// A text box paints its own background. Its text colour is read as a transparent control's is,
// with the box's background taken away for the moment; the background is the colour the box
// paints most. `drawn` is the part of the box that paints both (a QTextEdit's viewport).
Lowest boxContrast(QWidget& box, QWidget& drawn) {
    const QImage image = drawnAlone(drawn);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    const auto commonest =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const QPalette kept = box.palette();
    QPalette bare = kept;
    bare.setColor(QPalette::Base, Qt::transparent);
    box.setPalette(bare);
    const QColor text = paintedText(drawn);
    box.setPalette(kept);
    EXPECT_TRUE(text.isValid()) << box.objectName().toStdString() << " paints no text";
    const QColor ground = QColor::fromRgb(commonest->first);
    return {contrast(text, ground), text, ground};
}

struct Screen {
    Fakes f;
    RecordingExits exits;
    Quest quest{f.files, f.yield, f.sound, exits};
    Screen() {
        f.game.writeStory(QStringLiteral("text\\gt1.tf"), {QStringLiteral("Начало.")});
        f.game.writeStory(QStringLiteral("text\\into.tf"), {QStringLiteral("Пролог.")});
        f.game.writeStory(QStringLiteral("text\\read.tf"), {QStringLiteral("Об игре.")});
    }
};

void show(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

constexpr double wanted = 4.5;

void expectLegible(const char* what, const Lowest& lowest) {
    std::printf("%s: %.2f\n", what, lowest.ratio);
    EXPECT_GE(lowest.ratio, wanted)
        << what << ": text " << lowest.text.name().toStdString() << " over "
        << lowest.under.name().toStdString()
        << " (the colours a window paints are named in platform/qt/colours.h and valued in colours.cpp)";
}

} // namespace

TEST(Contrast, QuestScreenTexts) {
    Screen s;
    Engine window(s.quest, s.f.services);
    show(window);
    s.quest.open();
    expectLegible("quest story panel", lowestUnder(window, *window.storyPanel()));
    // The slots in the label colour they start with, then with the pointer over each: the slot in
    // the highlight colour over its glow, the others in the normal colour.
    for (int slot = 0; slot < 3; ++slot)
        expectLegible("quest slot at start", lowestUnder(window, *window.choiceSlot(slot)));
    for (int over = 0; over < 3; ++over) {
        ASSERT_TRUE(window.choiceSlot(over)->isVisible());
        QTest::mouseMove(window.windowHandle(), window.choiceSlot(over)->geometry().center());
        ASSERT_EQ(qobject_cast<HotSpot*>(window.choiceSlot(over))->state(), look::ButtonState::Hover);
        for (int slot = 0; slot < 3; ++slot)
            expectLegible(slot == over ? "quest slot under the pointer" : "quest slot beside it",
                          lowestUnder(window, *window.choiceSlot(slot)));
    }
    // The password scene: the answer box and its caption are made when it first shows them.
    s.f.game.writeStory(QStringLiteral("text\\gt56.tf"), {QStringLiteral("Пароль?")});
    const_cast<Scene&>(s.quest.scene()).choices[0].caption = QStringLiteral("Нет...");
    s.quest.click(0);
    auto* caption = window.findChild<QWidget*>(QStringLiteral("answerCaption"));
    auto* answer = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(caption && answer);
    expectLegible("quest answer caption", lowestUnder(window, *caption));
    answer->setText(QStringLiteral("Пароль"));
    expectLegible("quest answer box", boxContrast(*answer, *answer));
}

TEST(Contrast, PrologueAndReadmeTexts) {
    Screen s;
    IntoEngine prologue(s.f.services);
    show(prologue);
    prologue.open();
    expectLegible("prologue panel", lowestUnder(prologue, *prologue.prologuePanel()));
    expectLegible("prologue begin label", lowestUnder(prologue, *prologue.beginLabel()));

    About about(s.f.services);
    show(about);
    about.open();
    expectLegible("readme", boxContrast(*about.readmeBox(), *about.readmeBox()->viewport()));

    // With the focus, the box paints nothing but its text over its teal: no caret, which Qt would
    // draw inverted, in salmon. Every pixel lies between the two colours, where green and blue agree
    // and red stays below them.
    about.readmeBox()->setFocus();
    ASSERT_TRUE(about.readmeBox()->hasFocus());
    const QImage painted = about.readmeBox()->viewport()->grab().toImage();
    int stray = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            const QColor c = painted.pixelColor(x, y);
            if (c.red() > c.green() + 8 || std::abs(c.green() - c.blue()) > 8)
                ++stray;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels of the readme box in neither of its colours";
}

TEST(Contrast, ConsolePanes) {
    Screen s;
    BLNC window(s.f.services);
    show(window);
    window.inputLine()->setText(QStringLiteral("command^diec<report_3.rea"));
    window.runInput();
    // The log's text runs below the clear knob, which overlaps the pane's top-right corner.
    expectLegible("console log", lowestUnder(window, *window.logPane(), QRect(32, 89, 377, 328)));
    expectLegible("console document", lowestUnder(window, *window.documentPane()));
    // The input line keeps the colours its form gives it, (0, 128, 128) on (64, 64, 64), 2.2:1.
}
