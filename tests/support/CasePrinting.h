#pragma once

// Printing the rows of parameter tables, so that a test listing shows "ValCase{"1,234円",
// 1234, "1234"}"-like text instead of the row's bytes. Give the row type a PrintTo beside
// its definition:
//
//     void PrintTo(const CodeCase &c, std::ostream *os) { *os << quoted(c.text) << " -> " << quoted(c.result); }

#include <QString>
#include <ostream>
#include <string>

// The text in double quotes, as UTF-8.
inline std::string quoted(const char16_t *text)
{
    return '"' + (text ? QString::fromUtf16(text).toStdString() : std::string()) + '"';
}

inline std::string quoted(const char *text)
{
    return '"' + std::string(text ? text : "") + '"';
}
