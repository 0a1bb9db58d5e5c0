#pragma once
// Every colour a window gives a control or paints, by name. The values live in colours.cpp, so
// that changing one rebuilds that file alone; a new name is added here and there.

#include <QColor>

namespace vortelia::look {

// The look of the game in one place: every colour a window gives a control or paints itself.
// The pictures carry the rest. tests/shell/contrast_test.cpp measures what the windows paint.

// The system colour roles as the game maps them, and the application's palette.
extern const QColor highlight; // story and document text
extern const QColor menuText;  // prologue and readme text: 4.8:1 on the readme teal
extern const QColor labelText; // labels without a colour of their own
extern const QColor windowBack;
extern const QColor boxBack;
extern const QColor buttonBack;

// The colours the game's forms give their controls.
extern const QColor slotNormal;    // the hover highlighting of the choice slots
extern const QColor slotHighlight; // the slot under the pointer
extern const QColor answerBack;    // the quest's answer box
extern const QColor answerText;
extern const QColor inputBack; // the console's input line
extern const QColor inputText;
extern const QColor logText;    // the console's log
extern const QColor beginText;  // the prologue's begin label
extern const QColor readmeBack; // the About screen's readme box
extern const QColor splashBack;

// The teal light of the artwork where the windows draw it themselves: the glow of a drawn button
// under the pointer (paintButtonState), the row markers and the answer box's frame on the quest
// screen, the begin button's wider glow, the readme's scroll bar, the launcher's progress.
extern const QColor glow;      // the light, always drawn see-through
extern const QColor glowEdge;  // its bright edge; a lit marker
extern const QColor dimLight;  // a marker at rest, a separator, a scroll bar's handle
extern const QColor deepLight; // a scroll bar's track
extern const QColor progress;  // the launcher's progress bar
extern const QColor refusal;   // the answer box's frame, a moment after a word that did not open the way
// The colour with the given alpha, 0 to 255.
inline QColor seeThrough(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

} // namespace vortelia::look
