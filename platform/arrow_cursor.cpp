#include "platform/arrow_cursor.h"

#include "platform/logging.h"

#include <QDir>

namespace vortelia {

ArrowCursor::ArrowCursor(CursorSystem& system, QString programDir)
    : system_(system), programDir_(std::move(programDir)) {}

QString ArrowCursor::cursorFile() const {
    return QDir(programDir_).filePath(QStringLiteral("cursor/cur.cgf"));
}

void ArrowCursor::install() {
    const CursorHandle custom = system_.loadFromFile(cursorFile());
    qCDebug(logCursor) << "arrow" << cursorFile() << (custom != 0 ? "loaded" : "not loaded");
    const CursorHandle replaced = saved_;
    saved_ = system_.copy(system_.current());
    if (custom != 0) {
        system_.setArrow(custom);
        system_.release(custom);
    }
    if (replaced != 0)
        system_.release(replaced);
}

void ArrowCursor::restore() {
    if (saved_ != 0)
        system_.setArrow(saved_);
}

} // namespace vortelia
