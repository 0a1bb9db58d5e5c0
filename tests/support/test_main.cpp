// The main() of every test program.

#include "support/game_look.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (!vortelia::testing::applyGameLook(app))
        return 1;
    return RUN_ALL_TESTS();
}
