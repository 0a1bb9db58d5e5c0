// The place table's rows, without a picture or a window: every passage the story loads has one
// row, in the order of its number, and a file the table does not know shows the hall. What each
// picture shows is checked in places_test.cpp, with the pictures.

#include "engine/choice_tables.h"
#include "engine/places.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>

using namespace vortelia;

namespace {

// The passage's number: "text\gt12.tf" -> 12.
int numberOf(const QString& story) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^text\\\\gt(\\d+)\\.tf$")).match(story);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

TEST(PlaceRows, EveryRowIsAPassageOnceInTheOrderOfItsNumber) {
    QSet<QString> seen;
    int previous = 0;
    for (const PlaceRow& row : placeTable()) {
        const QString story = QLatin1String(row.story);
        SCOPED_TRACE(story.toStdString());
        const int number = numberOf(story);
        ASSERT_GT(number, 0) << "not a passage's game path";
        EXPECT_FALSE(seen.contains(story)) << "twice in the table";
        EXPECT_GT(number, previous) << "out of order";
        EXPECT_LE(static_cast<int>(row.place), static_cast<int>(lastPlace));
        seen.insert(story);
        previous = number;
    }
}

TEST(PlaceRows, EveryPassageTheStoryLoadsOrShipsHasItsRow) {
    QSet<QString> inTable;
    for (const PlaceRow& row : placeTable())
        inTable.insert(QLatin1String(row.story));
    QStringList loaded;
    for (int slot = 0; slot < 3; ++slot)
        for (const Transition& row : choiceTable(slot).rows)
            if (row.story)
                loaded << QString::fromUtf8(row.story);
    for (const Transition* row : {&openingTransition(), &f8Transition(), &consoleKeyTransition()})
        if (row->story)
            loaded << QString::fromUtf8(row->story);
    ASSERT_FALSE(loaded.isEmpty());
    for (const QString& story : loaded)
        EXPECT_TRUE(inTable.contains(story)) << story << " is loaded but has no place row";
    // The shipped passages' sources: a passage written but not yet loaded needs its row as well.
    const QStringList sources =
        QDir(QStringLiteral(VORTELIA_SOURCE_DIR "/assets/text")).entryList({QStringLiteral("gt*.txt")});
    ASSERT_FALSE(sources.isEmpty()) << "no passage sources";
    for (const QString& source : sources) {
        const QString story = QStringLiteral("text\\") + source.chopped(4) + QStringLiteral(".tf");
        EXPECT_TRUE(inTable.contains(story)) << story << " is shipped but has no place row";
    }
}

TEST(PlaceRows, TheGamesPathsMatchInAnyCaseAndAnUnknownFileShowsTheHall) {
    for (const PlaceRow& row : placeTable()) {
        const QString story = QLatin1String(row.story);
        EXPECT_EQ(placeOf(story), row.place) << story;
        EXPECT_EQ(placeOf(story.toUpper()), row.place) << story;
    }
    EXPECT_EQ(placeOf(QStringLiteral("text\\nowhere.tf")), Place::Hall);
    EXPECT_EQ(placeOf(QString()), Place::Hall);
}

TEST(PlaceRows, EveryPlaceHasADescriptionOfItsOwn) {
    QSet<QString> described;
    for (int i = 0; i <= static_cast<int>(lastPlace); ++i) {
        const QString description = placeDescription(static_cast<Place>(i));
        EXPECT_FALSE(description.trimmed().isEmpty()) << "place " << i;
        EXPECT_FALSE(described.contains(description)) << "place " << i << ": " << description;
        described.insert(description);
    }
}
