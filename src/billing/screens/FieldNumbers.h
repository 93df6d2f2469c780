#pragma once

#include <QString>
#include <optional>

// Reading the number fields of the batch screens strictly. NumVal reads "1x" as 1 and "x" as
// 0, which on these screens would mean "all customers" or the opening month; here any
// character but a digit (full-width digits typed with the input method on count as digits)
// makes the entry unreadable, so the screen can say so instead of guessing.

// The whole number in the text: surrounding blanks are ignored and full-width digits read
// as digits; nothing when the text is empty or holds anything but digits (a sign, a point,
// a letter), or when it has more than nine digits.
std::optional<int> WholeNumberOf(const QString &text);

// True when the text holds nothing but blanks.
bool IsBlank(const QString &text);
