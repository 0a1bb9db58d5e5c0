#pragma once
// Qt's strings in GoogleTest's failures: a compared QString prints as its text in quotes, not as the
// bytes of the object, and a QString streamed into a failure's message prints as its text. Found by
// argument-dependent lookup, so this must be seen where the assertion is.

#include <QString>

#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
