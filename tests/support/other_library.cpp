// A library that is not the game's sound module: it loads, but has none of the module's entry points.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int vorteliaSomethingElse() {
    return 1;
}
