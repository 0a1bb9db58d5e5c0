#include "platform/logging.h"

namespace vortelia {

// Info and above: debug messages stay silent until the player's rules turn them on.
Q_LOGGING_CATEGORY(logStory, "vortelia.story", QtInfoMsg)
Q_LOGGING_CATEGORY(logFiles, "vortelia.files", QtInfoMsg)
Q_LOGGING_CATEGORY(logSound, "vortelia.sound", QtInfoMsg)
Q_LOGGING_CATEGORY(logScreenReader, "vortelia.screenreader", QtInfoMsg)
Q_LOGGING_CATEGORY(logCursor, "vortelia.cursor", QtInfoMsg)

} // namespace vortelia
