#pragma once

#include "store/Currency.h"

#include <QString>
#include <optional>

class Value;

// Reading numbers out of what the operator typed.
//
// Typed numbers are read the way the office has always read them: every character other
// than "0".."9", "." and "-" is dropped ("1,234円" is 1234), and the value is read from the
// front of what is left up to the first character that cannot continue a number ("12-3" is
// 12, "1.2.3" is 1.2). Digits typed with the input method on (full-width "２０１", "１００．５",
// "－３") are read as the digits they are: every reader below goes through HalfWidthDigits.

// True for the digits "0".."9" (half width).
bool IsAsciiDigit(QChar c);
// True for the blanks around a typed entry that do not count as text: " " and tab (a
// full-width blank is typed on purpose and counts).
bool IsTypedBlank(QChar c);

// The text with the full-width digits, point, minus and comma that an input method types
// turned into "0".."9", ".", "-" and ","; every other character stays as it is.
QString HalfWidthDigits(const QString &text);

// The value of the typed text as a double; 0 when it holds no digit. Not for money: use
// NumValCurrency or NumToCurrency there.
double NumVal(const QString &text);

// The same value, read exactly as money (more than four places round half to even).
// 0 when the text holds no digit; nothing when the value does not fit a Currency.
std::optional<Currency> NumValCurrency(const QString &text);

// The text made of the characters "0".."9", "." and "-" of the input; "0" when there are none.
QString DigitsOnly(const QString &text);
// The text made of the characters "0".."9" of the input; "0" when there are none.
QString DigitsOnlyStrict(const QString &text);

// The typed number as a 16-bit integer (a fraction rounds half to even). A value outside
// -32768..32767 saturates at the nearer end; screens that store the number must use the
// checked form and refuse the entry instead.
int NumToInt(const QString &text);
std::optional<int> NumToIntChecked(const QString &text);
// The typed number as a 32-bit integer, as above for -2147483648..2147483647.
int NumToLong(const QString &text);
std::optional<int> NumToLongChecked(const QString &text);

// The typed number as money, exact: 0 for "" or text without digits. A value beyond the
// Currency range saturates (use NumValCurrency to refuse it).
Currency NumToCurrency(const QString &text);

// The code a typed text names (a customer, district, pattern or staff code, a month or a
// day): the number read as above with its fraction cut off ("7.9" is 7); 0 when the text
// holds no digit. Every screen reads its codes through this one reader, so the same text
// always names the same code. A value beyond -2147483648..2147483647 (any length of text)
// stops at the nearer end, where no stored code lies.
int TypedCode(const QString &text);

// True when the text is not all blanks (an empty entry is stored as one blank).
bool HasText(const QString &text);
// True when the stored value is not Null and its text is not all blanks.
bool HasText(const Value &value);
