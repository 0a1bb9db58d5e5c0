#pragma once
// The tests and benchmarks run on Qt's offscreen platform with the game's own fonts and palette,
// so that windows and text measurements behave as in the game.

class QApplication;

namespace vortelia::testing {

// Loads the build's game directory's fonts and applies the game's look; false, after saying why
// on stderr, when the fonts are missing.
bool applyGameLook(QApplication& app);

} // namespace vortelia::testing
