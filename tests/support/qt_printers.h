#pragma once
// How gtest shows the Qt values the tests compare: as their text, not as the bytes of the object. Included in
// every test source by the compiler (tests/CMakeLists.txt), so each comparison finds it.
#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
