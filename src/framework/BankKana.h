#pragma once

#include <QByteArray>
#include <QString>

// The characters of the banks' transfer files (the 120-byte records of a direct debit): digits,
// upper-case letters, half-width katakana without the small letters, the blank and the signs
// ( ) - . / , \ (the yen sign) ｢ ｣. A text in these characters is written one byte a
// character, as CP932 (JIS8) has them: ASCII as itself, ｡..ﾟ (U+FF61..U+FF9F) as 0xA1..0xDF.

// A typed text brought to the banks' characters, or the first character that has none.
struct BankKanaText
{
    QString text;          // the converted text (valid when ok())
    int badPosition = -1;  // index in the typed text of the first character refused
    QString bad;           // that character

    bool ok() const { return badPosition < 0; }
};

// Converts what the office types: full-width katakana become half width (ガ -> ｶﾞ), small
// kana become their large letters (ッ -> ﾂ, ｯ -> ﾂ) as the banks require, full-width digits,
// letters, signs and the ideographic space become their half-width forms, the long vowel
// mark and dashes become "-", the yen sign becomes "\". Lower-case letters, hiragana, kanji
// and anything else are refused. Blanks at either end are dropped.
BankKanaText ToBankKana(const QString &typed);

// True when every character of the text is one of the banks' characters.
bool IsBankKana(const QString &text);

// The text as the file's bytes, one per character; a character outside the set (which
// ToBankKana never gives) is written as a blank.
QByteArray BankKanaBytes(const QString &text);

// The bytes of a file field as text; a byte outside the set reads as U+FFFD.
QString BankKanaFromBytes(const QByteArray &bytes);

// True when the byte is one of the banks' characters.
bool IsBankByte(unsigned char byte);
