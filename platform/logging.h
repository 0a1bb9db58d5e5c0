#pragma once
// What the game can tell a maintainer about a player's session, one category per subject, silent
// by default. QT_LOGGING_RULES="vortelia.*.debug=true" turns them all on (docs/logging.md).

#include <QLoggingCategory>

namespace vortelia {

Q_DECLARE_LOGGING_CATEGORY(logStory)        // vortelia.story: a click or key and the row it applied
Q_DECLARE_LOGGING_CATEGORY(logFiles)        // vortelia.files: a flag read or written, with its path
Q_DECLARE_LOGGING_CATEGORY(logSound)        // vortelia.sound: a sound command and what came of it
Q_DECLARE_LOGGING_CATEGORY(logScreenReader) // vortelia.screenreader: what is announced
Q_DECLARE_LOGGING_CATEGORY(logCursor)       // vortelia.cursor: the arrow's file, loaded or not

} // namespace vortelia
