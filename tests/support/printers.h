#pragma once
// Qt's strings and colours in GoogleTest's failures: a compared QString prints as its text in
// quotes, not as the bytes of the object, and a QString streamed into a failure's message prints as
// its text; a compared QColor prints as #rrggbb (#aarrggbb when not opaque) with its components.
// Found by argument-dependent lookup, so this must be seen where the assertion is.

#include <QColor>
#include <QString>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QColor& colour, std::ostream* out) {
    const QColor rgb = colour.toRgb();
    *out << rgb.name(rgb.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString() << " (" << rgb.red()
         << ", " << rgb.green() << ", " << rgb.blue();
    if (rgb.alpha() != 255)
        *out << ", alpha " << rgb.alpha();
    *out << ')';
}
