#pragma once

#include <QString>

// Entry widths are counted in bytes of the Japanese code page (CP932, the Windows form of
// Shift-JIS): one byte for ASCII and half-width katakana, two for a full-width character.
// A character that CP932 lacks (an emoji, the wave dash U+301C) counts as two bytes and is
// kept as typed: the text itself is always stored as Unicode, only its width is counted.

// The CP932 width of one character (a code point), 1 or 2.
int ShiftJisWidth(char32_t codePoint);

// The CP932 width of a text.
int ShiftJisLength(const QString &text);

// The longest front part of the text whose CP932 width is at most maxBytes. The cut falls
// between characters only: a full-width character that would straddle the limit is left
// out whole (10 bytes keep five full-width characters, or four and one half-width one), and
// a surrogate pair is never split. A negative maxBytes keeps nothing.
QString CutToMaxLength(const QString &text, int maxBytes);
