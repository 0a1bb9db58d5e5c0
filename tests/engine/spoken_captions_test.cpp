// Every caption the story can put on a slot has a name a screen reader reads well.

#include "engine/choice_tables.h"
#include "engine/spoken_captions.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace vortelia;

namespace {

// Every caption that the opening, a table row or the F8 key puts on a slot.
QSet<QString> everyCaption() {
    QSet<QString> captions;
    const auto add = [&](const Transition& row) {
        for (const SlotSetting& setting : row.settings) {
            if (setting.caption)
                captions << QString::fromUtf8(setting.caption);
        }
    };
    add(openingTransition());
    add(f8Transition());
    for (int slot = 0; slot < 3; ++slot) {
        for (const Transition& row : choiceTable(slot).rows)
            add(row);
    }
    return captions;
}

} // namespace

// Letters, digits, blanks and commas: a screen reader at its usual punctuation level spells out
// none of them, so ">>>>Далее" or "[HOST#46]" would be read mark by mark.
TEST(SpokenCaptions, EveryCaptionReadsWithoutMarks) {
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}\\p{N}][\\p{L}\\p{N} ,]*$"));
    const QSet<QString> captions = everyCaption();
    ASSERT_GT(captions.size(), 50);
    for (const QString& caption : captions)
        EXPECT_TRUE(plain.match(spokenCaption(caption)).hasMatch())
            << caption.toStdString() << " is spoken as " << spokenCaption(caption).toStdString();
}

// The choices a row offers together are told apart by ear as well as by eye.
TEST(SpokenCaptions, ChoicesOfferedTogetherSoundDifferent) {
    std::vector<const Transition*> rows{&openingTransition(), &f8Transition()};
    for (int slot = 0; slot < 3; ++slot) {
        for (const Transition& row : choiceTable(slot).rows)
            rows.push_back(&row);
    }
    for (const Transition* row : rows) {
        QSet<QString> captions, spoken;
        for (const SlotSetting& setting : row->settings) {
            if (setting.caption) {
                captions << QString::fromUtf8(setting.caption);
                spoken << spokenCaption(QString::fromUtf8(setting.caption));
            }
        }
        EXPECT_EQ(spoken.size(), captions.size()) << (row->caption ? row->caption : "opening or F8");
    }
}

// What a passage heard before is told by: its first sentence, closing quotes and all, or its first
// line where no sentence ends on it.
TEST(SpokenCaptions, APassageHeardBeforeIsToldByItsFirstSentence) {
    const struct {
        const char* passage;
        const char* opening;
    } cases[] = {
        {"Вывеска горит, а вход под ней закрыт. Поперёк двери мерцает табличка.",
         "Вывеска горит, а вход под ней закрыт."},
        {"Попугай кричит: «Пиастр-р-ры!» Ты оглядываешься.", "Попугай кричит: «Пиастр-р-ры!»"},
        {"Пакет разворачивается в записку:\r\n\r\n«Не верь им».", "Пакет разворачивается в записку:"},
        {"  Опыт № 478.5 закончен… Двоих мы потеряли.", "Опыт № 478.5 закончен…"},
        {"Одно предложение без точки", "Одно предложение без точки"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(openingSentence(QString::fromUtf8(c.passage)), QString::fromUtf8(c.opening)) << c.passage;
}
