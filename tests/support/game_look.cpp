#include "support/game_look.h"

#include "platform/qt/look.h"

#include <QApplication>

#include <cstdio>

namespace vortelia::testing {

bool applyGameLook(QApplication& app) {
    if (!look::loadFonts(QStringLiteral(VORTELIA_GAME_DIR "/fonts"))) {
        std::fprintf(stderr, "the game directory's fonts are missing: build the game_texts target\n");
        return false;
    }
    look::apply(app);
    return true;
}

} // namespace vortelia::testing
