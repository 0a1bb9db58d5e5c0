// The program's own yield: events are handed on once a slice of time has passed since the last
// turn, not at every line, and the end of the program stops a load at any yield.

#include "platform/qt/qt_host.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

using namespace vortelia;

TEST(QtUiYield, HandsEventsOnOncePerSliceAndStopsALoadAtAnyYieldOnceTheProgramEnds) {
    QtProgram program;
    QtUiYield yield(program);
    int handled = 0;
    const auto post = [&] { QTimer::singleShot(0, [&] { ++handled; }); };

    post();
    yield.yield(); // the first turn of a load
    EXPECT_EQ(handled, 1);
    QElapsedTimer clock;
    clock.start();
    post();
    yield.yield();
    yield.stayResponsive();
    if (clock.elapsed() < QtUiYield::sliceMs)
        EXPECT_EQ(handled, 1) << "handed on within the slice";
    while (!clock.hasExpired(QtUiYield::sliceMs + 1)) {
        // the slice passing is what is tested: nothing to wait for but the clock
    }
    yield.yield();
    EXPECT_EQ(handled, 2);

    program.end(0);
    EXPECT_THROW(yield.yield(), ProgramEnding); // within the slice too
}
