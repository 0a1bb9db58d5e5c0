// The whole story graph over the shipped story files: every reachable scene from the opening,
// played on the quest's logic without a window.

#include "engine/quest.h"
#include "platform/failure.h"
#include "platform/qt/look.h"
#include "platform/qt/text_pane.h"
#include "support/story_walk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <map>
#include <set>

using namespace vortelia;
using namespace vortelia::testing;

namespace {

const QString shippedText = QStringLiteral(VORTELIA_GAME_DIR "/text");

// Every transition of the story: the three slot tables, the opening and the two hotkeys.
std::vector<const Transition*> everyTransition() {
    std::vector<const Transition*> all{&openingTransition(), &f8Transition(), &consoleKeyTransition()};
    for (int slot = 0; slot < 3; ++slot)
        for (const Transition& row : choiceTable(slot).rows)
            all.push_back(&row);
    return all;
}

// The passages the transitions load, as file names under text/ ("gt2.tf").
std::set<QString> namedPassages() {
    std::set<QString> names;
    for (const Transition* row : everyTransition())
        if (row->story)
            names.insert(QString::fromUtf8(row->story).section(u'\\', -1));
    return names;
}

} // namespace

TEST(StoryWalk, EveryRowFiresEveryEndingIsReachableAndNoSceneIsADeadEnd) {
    const Walk walk = walkTheStory();
    std::set<std::pair<int, int>> fired; // slot, row index
    std::set<QString> exits;
    for (const Choice& choice : walk.choices) {
        fired.insert({choice.play.back().slot, choice.rowIndex});
        const QString expected = choice.row->effect == Effect::GameOver  ? QStringLiteral("game over")
                                 : choice.row->effect == Effect::Console ? QStringLiteral("console")
                                                                         : QString();
        EXPECT_EQ(choice.exit, expected) << "\"" << choice.row->caption << "\"";
        exits.insert(choice.exit);
    }
    for (int slot = 0; slot < 3; ++slot) {
        for (size_t i = 0; i < choiceTable(slot).rows.size(); ++i)
            EXPECT_TRUE(fired.contains({slot, static_cast<int>(i)}))
                << "slot " << slot + 1 << " row " << i + 1 << " \"" << choiceTable(slot).rows[i].caption
                << "\" never fires";
    }
    EXPECT_TRUE(exits.contains(QStringLiteral("game over")));
    EXPECT_TRUE(exits.contains(QStringLiteral("console")));
    EXPECT_TRUE(walk.deadEnds.empty()) << walk.deadEnds.front();
    EXPECT_GT(walk.scenes, 40);
}

TEST(StoryWalk, EveryStoryFileTheTransitionsNameIsShipped) {
    const GameDirectory shipped(QStringLiteral(VORTELIA_GAME_DIR));
    for (const Transition* row : everyTransition()) {
        if (row->story) {
            EXPECT_TRUE(QFile::exists(shipped.hostPath(QString::fromUtf8(row->story)))) << row->story;
        }
    }
}

TEST(StoryWalk, EveryCaptionARowPutsOnASlotIsAKeyOfThatSlotsTable) {
    std::set<QString> keys[3];
    for (int slot = 0; slot < 3; ++slot)
        for (const Transition& row : choiceTable(slot).rows)
            keys[slot].insert(QString::fromUtf8(row.caption));
    // The opening's and the F8 key's captions too.
    for (const Transition* row : everyTransition()) {
        for (int slot = 0; slot < 3; ++slot) {
            if (const char* caption = row->settings[slot].caption) {
                EXPECT_TRUE(keys[slot].contains(QString::fromUtf8(caption)))
                    << "\"" << caption << "\" put on slot " << slot + 1 << " by \""
                    << (row->caption ? row->caption : "the opening or F8") << "\"";
            }
        }
    }
}

TEST(StoryWalk, EveryPassageFitsTheStoryPanel) {
    const QStringList files = QDir(shippedText).entryList({QStringLiteral("gt*.tf")}, QDir::Files);
    // No passage is shipped that nothing loads (those named but missing fail the test above).
    const std::set<QString> named = namedPassages();
    for (const QString& name : files)
        EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is shipped, but no transition loads it";
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        TextPane panel;
        panel.setFont(look::uiFont());
        panel.setGeometry(0, 0, 329, 465);
        LineReader lines = GameDirectory(shippedText).openLines(name);
        QString line, text;
        while (lines.next(line))
            text += line + QStringLiteral("\r\n");
        panel.setPaneText(text);
        EXPECT_LE(panel.heightForWidth(329), 465) << name.toStdString();
        EXPECT_FALSE(panel.full()) << name.toStdString(); // the last line ends above the bottom edge
        EXPECT_FALSE(text.trimmed().isEmpty()) << name.toStdString();
    }
}

// A flag the click cannot write fails the click: the write's `Failure` reaches the window's
// `runHandler`, which tells the player before the game ends, as the closing does. Played for each
// kind of flag row the story has, the file taken away while the passage loads (after the click's
// reloads, before its write); the other flags keep what they held.
TEST(StoryWalk, AFlagWriteThatFailsFailsTheClickAndNamesTheFile) {
    const Walk walk = walkTheStory();
    const struct {
        Effect effect;
        const char* file;
        const char* name;
    } kinds[] = {{Effect::SetFlagB, "engdat/b.gdf", "b"},
                 {Effect::SetFlagBC, "engdat/bc.gdf", "bc"},
                 {Effect::SetFlagC, "engdat/c.gdf", "c"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.file);
        const auto choice = std::find_if(walk.choices.begin(), walk.choices.end(),
                                         [&](const Choice& c) { return c.row->effect == kind.effect; });
        ASSERT_NE(choice, walk.choices.end()) << "no row writes this flag";
        ASSERT_NE(choice->row->story, nullptr);
        Replay replay(Play(choice->play.begin(), choice->play.end() - 1));
        const QString flagFile = replay.game.root() + u'/' + QLatin1String(kind.file);
        std::map<QString, QString> others;
        for (const char* name : {"b", "c", "bc"})
            if (QLatin1String(name) != QLatin1String(kind.name))
                others[QLatin1String(name)] = replay.game.flag(name);
        QObject::connect(&replay.quest, &Quest::storyCleared, [&] {
            QFile::remove(flagFile);
            QDir().mkpath(flagFile + QStringLiteral("/inside"));
        });
        try {
            replay.click(choice->play.back());
            ADD_FAILURE() << "the click went on as if \"" << choice->row->caption << "\" had set its flag";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.action(), Failure::Action::Write);
            EXPECT_TRUE(failure.path().endsWith(QLatin1String(kind.file))) << failure.path();
        }
        EXPECT_FALSE(replay.quest.busy());
        for (const auto& [name, value] : others)
            EXPECT_EQ(replay.game.flag(name.toLatin1().constData()), value) << name;
    }
}
