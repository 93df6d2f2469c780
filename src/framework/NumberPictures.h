#pragma once

#include "store/Currency.h"

#include <QString>

// Putting numbers into text: plain text, and the right-aligned number pictures of the
// screens and printed lists.

// A number's plain text without blanks (how numbers go into text and file names).
QString TrimStr(int value);
QString TrimStr(long value);
QString TrimStr(long long value);
QString TrimStr(Currency value);
// Shortest text that reads back as the same double, never in exponent form.
QString TrimStr(double value);
// A text with its surrounding blanks removed.
QString TrimStr(const QString &text);

// The value written with a number picture, as the pictures of the screens and lists work:
//   '0' a digit that is always shown, '#' a digit shown only when significant,
//   ',' between digit places: group the whole part by thousands, '.' the decimal point,
//   '\' the next character as it is, "..." a quoted text; anything else is shown as it is
//   at its place ("00-" shows 5 as "05-").
// The value is rounded to the picture's decimal places, a half away from zero (the way the
// printed lists always rounded; the money itself is never changed by formatting). Digits
// beyond the picture's places are shown in front ("##" shows 1234 as "1234"). A zero whole
// part shows no digit unless a '0' asks for one: 0 with "#,###" is "". Negative values get a
// leading "-" unless they round to zero. A comma after the last digit place is ignored (it
// does not scale by a thousand), and a picture has one section (no ';').
QString FormatPicture(long long value, const QString &picture);
QString FormatPicture(Currency value, const QString &picture);

// FormatPicture right-aligned in exactly as many characters as the picture has: padded on
// the left with blanks; a longer result keeps only its rightmost characters
// (123456 with "##,###" is "23,456").
QString FormatRight(int value, const QString &picture);
QString FormatRight(long value, const QString &picture);
QString FormatRight(long long value, const QString &picture);
QString FormatRight(Currency value, const QString &picture);
