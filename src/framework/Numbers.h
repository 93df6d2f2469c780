#pragma once

#include "store/Currency.h"

#include <QString>
#include <optional>

class Value;

// Reading numbers out of what the operator typed, putting numbers into text, and the
// right-aligned number pictures of the screens and printed lists.
//
// Typed numbers are read the way the office has always read them: every character other
// than "0".."9", "." and "-" is dropped ("1,234円" is 1234), and the value is read from the
// front of what is left up to the first character that cannot continue a number ("12-3" is
// 12, "1.2.3" is 1.2). Digits typed with the input method on (full-width "２０１", "１００．５",
// "－３") are read as the digits they are: every reader below goes through HalfWidthDigits.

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
QString FormatPicture(double value, const QString &picture);

// FormatPicture right-aligned in exactly as many characters as the picture has: padded on
// the left with blanks; a longer result keeps only its rightmost characters
// (123456 with "##,###" is "23,456").
QString FormatRight(int value, const QString &picture);
QString FormatRight(long value, const QString &picture);
QString FormatRight(long long value, const QString &picture);
QString FormatRight(Currency value, const QString &picture);
QString FormatRight(double value, const QString &picture);

// True when the text is not all blanks (an empty entry is stored as one blank).
bool HasText(const QString &text);
// True when the stored value is not Null and its text is not all blanks.
bool HasText(const Value &value);

// "" becomes "0"; a text holding anything but digits and blanks is returned unchanged;
// otherwise leading blanks and "0"s are removed ("000120" -> "120"), "0" when nothing is left.
QString StripLeadingZeros(const QString &text);

// The stored form of a product or size code: "" is taken as "0"; a text of digits and blanks
// only becomes the value of its digits left-padded with "0" to 13 characters ("12 3" ->
// "0000000000123"); any other text (a letter, a decimal point, a hyphen) is returned unchanged.
QString ProductCodeKey(const QString &text);

// The EAN-13 (JAN) check digit computed over the first 12 characters of the code
// ("490123456789" -> "4"). "" when the code has fewer than 12 characters or one of the
// first 12 is not a digit "0".."9".
QString JanCheckDigit(const QString &code);

// The amount shifted up by 10^places as money, then back down by 0.1^places as money.
// For places 0..4 this is the amount itself; a negative places rounds the amount half to
// even to (4 + places) decimals (-2: to two decimals). For places above 4, where the factor
// 0.1^places has no Currency form, the amount is returned unchanged.
Currency ScaledCurrency(Currency amount, int places);
