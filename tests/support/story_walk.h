#pragma once
// The shipped story played on the quest's logic alone, without a window: a game directory of the
// build's texts, a replay of clicks from the opening, and a walk over every distinct scene. The
// story walk test and the click benchmark both stand on it.

#include "engine/quest.h"
#include "support/fakes.h"
#include "support/temp_game.h"

#include <string>
#include <vector>

namespace vortelia::testing {

// One click: the slot (0..2) and what the answer box holds at the time.
struct Step {
    int slot;
    QString answer;
};
using Play = std::vector<Step>;

// A temporary game directory whose texts are the build's shipped ones and whose flags start at "0".
class ShippedGame : public TempGame {
public:
    ShippedGame();
    // The flag file's value without its line end ("b", "c" or "bc").
    QString flag(const char* name) const;
};

// The opening, then the play's clicks.
class Replay {
public:
    explicit Replay(const Play& play);
    void click(const Step& step);
    // The row a click on the slot would apply with this answer, the flags read as the click's
    // reloads would read them; nullptr when the click would change nothing.
    const Transition* rowFor(int slot, const QString& answer) const;
    // What tells two scenes apart: the slots, the answer box and the three flag files.
    std::string key() const;

    ShippedGame game;
    GameDirectory files{game.root()};
    RecordingProgram program;
    ScriptedYield yield{program};
    RecordingSound sound;
    RecordingExits exits;
    Quest quest{files, yield, sound, exits};
};

// A click that leads somewhere, found in one of the walk's scenes.
struct Choice {
    Play play; // from the opening; its last step is this click
    const Transition* row;
    int rowIndex; // in its slot's table
    QString exit; // what the click did instead of staying on the quest: "game over" or "console"
};

struct Walk {
    int scenes = 0;
    // Breadth first: the first choice found to load a passage ends a shortest play to it.
    std::vector<Choice> choices;
    std::vector<std::string> deadEnds; // scenes where no shown slot leads anywhere
};

// Every distinct scene reachable from the opening, and every choice in it: each shown slot with
// nothing typed and with every answer its table asks for.
Walk walkTheStory();

} // namespace vortelia::testing
