#include "platform/qt/colours.h"

namespace vortelia::look {

// Constant-initialised: a window made before main() sees the values, not zeros.
constinit const QColor highlight{150, 240, 232};
constinit const QColor menuText{255, 255, 255};
constinit const QColor labelText{0, 170, 164};
constinit const QColor windowBack{8, 30, 34};
constinit const QColor boxBack{16, 48, 52};
constinit const QColor buttonBack{16, 56, 60};
constinit const QColor slotNormal{0, 170, 164};
constinit const QColor slotHighlight{5, 253, 244};
constinit const QColor answerBack{64, 64, 64};
constinit const QColor answerText{0, 192, 192};
constinit const QColor inputBack{64, 64, 64};
constinit const QColor inputText{0, 128, 128};
constinit const QColor logText{128, 128, 128};
constinit const QColor beginText{192, 192, 192};
constinit const QColor readmeBack{0, 128, 128};
constinit const QColor splashBack{255, 255, 255};
constinit const QColor glow{25, 195, 181};
constinit const QColor glowEdge{143, 248, 238};
constinit const QColor refusal{236, 120, 88};
constinit const QColor dimLight{63, 217, 204};
constinit const QColor deepLight{0, 90, 90};
constinit const QColor progress{14, 140, 132};

} // namespace vortelia::look
