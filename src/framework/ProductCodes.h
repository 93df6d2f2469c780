#pragma once

#include <QString>

// Product and size codes: the stored form, the shown form and the JAN check digit.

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
