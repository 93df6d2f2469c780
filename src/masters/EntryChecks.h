#pragma once

#include <QString>

// Checks of typed numbers before they are formatted or stored: a number must show in its
// field's picture without losing a digit (the picture keeps only its rightmost characters)
// and must fit the column it goes to. Each check returns "" when the text is fine, else the
// message for the operator (the field named by its label).

// True when the typed number, written with the picture, is no wider than the picture.
bool FitsPicture(const QString &typed, const QString &picture);

// An amount field (Currency column) shown with the picture.
QString CheckAmount(const QString &typed, const QString &label, const QString &picture);

// A whole-number field that must lie within min..max (the column's range, or a narrower
// range that the business gives, such as a closing day of 0 to 31). An empty picture skips
// the picture check (a text field that holds a number).
QString CheckWholeNumber(const QString &typed, const QString &label, long long min, long long max,
                         const QString &picture = QString());

// True when a note is one line of text: no control character (line break, tab) nor line or
// paragraph separator, which would break the lists and the screens that show it.
bool IsOneLineText(const QString &text);

// The limits of the stored integer columns.
constexpr long long Int16Min = -32768;
constexpr long long Int16Max = 32767;
constexpr long long Int32Min = -2147483648LL;
constexpr long long Int32Max = 2147483647LL;
