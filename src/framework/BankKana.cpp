/*
 * Maps typed text onto the character set of the banks' transfer files, and between that set and
 * its one-byte form. convert turns one character into zero or more bank characters, using
 * FullKatakana for full-width katakana and HalfSmallToLarge for half-width small kana. ToBankKana
 * joins the results and stops at the first character that has none. BankKanaBytes and
 * BankKanaFromBytes keep ASCII as it is and shift half-width kana U+FF61..U+FF9F to bytes
 * 0xA1..0xDF by a fixed offset. isBankChar decides membership for all of them.
 */
#include "framework/BankKana.h"

#include <iterator>

namespace {

// Full-width katakana U+30A1..U+30F6 in code order, each with its half-width form as the
// banks take it (small letters as large ones).
constexpr const char16_t *FullKatakana[] = {
    u"ｱ",  u"ｱ",  u"ｲ",  u"ｲ",  u"ｳ",  u"ｳ",  u"ｴ",  u"ｴ",  u"ｵ",  u"ｵ",            // ァアィイゥウェエォオ
    u"ｶ",  u"ｶﾞ", u"ｷ",  u"ｷﾞ", u"ｸ",  u"ｸﾞ", u"ｹ",  u"ｹﾞ", u"ｺ",  u"ｺﾞ",           // カガキギクグケゲコゴ
    u"ｻ",  u"ｻﾞ", u"ｼ",  u"ｼﾞ", u"ｽ",  u"ｽﾞ", u"ｾ",  u"ｾﾞ", u"ｿ",  u"ｿﾞ",           // サザシジスズセゼソゾ
    u"ﾀ",  u"ﾀﾞ", u"ﾁ",  u"ﾁﾞ", u"ﾂ",  u"ﾂ",  u"ﾂﾞ", u"ﾃ",  u"ﾃﾞ", u"ﾄ",  u"ﾄﾞ",    // タダチヂッツヅテデトド
    u"ﾅ",  u"ﾆ",  u"ﾇ",  u"ﾈ",  u"ﾉ",                                                // ナニヌネノ
    u"ﾊ",  u"ﾊﾞ", u"ﾊﾟ", u"ﾋ",  u"ﾋﾞ", u"ﾋﾟ", u"ﾌ",  u"ﾌﾞ", u"ﾌﾟ",                  // ハバパヒビピフブプ
    u"ﾍ",  u"ﾍﾞ", u"ﾍﾟ", u"ﾎ",  u"ﾎﾞ", u"ﾎﾟ",                                        // ヘベペホボポ
    u"ﾏ",  u"ﾐ",  u"ﾑ",  u"ﾒ",  u"ﾓ",                                                // マミムメモ
    u"ﾔ",  u"ﾔ",  u"ﾕ",  u"ﾕ",  u"ﾖ",  u"ﾖ",                                          // ャヤュユョヨ
    u"ﾗ",  u"ﾘ",  u"ﾙ",  u"ﾚ",  u"ﾛ",                                                // ラリルレロ
    u"ﾜ",  u"ﾜ",  u"ｲ",  u"ｴ",  u"ｦ",  u"ﾝ",  u"ｳﾞ", u"ｶ",  u"ｹ",                   // ヮワヰヱヲンヴヵヶ
};
constexpr char16_t FirstFullKatakana = 0x30A1;
constexpr char16_t LastFullKatakana = 0x30F6;
// Ensures the table has exactly one entry per code point in the range, so indexing by c -
// FirstFullKatakana cannot run off its end.
static_assert(std::size(FullKatakana) == LastFullKatakana - FirstFullKatakana + 1);

// Half-width small letters ｧ..ｯ (U+FF67..U+FF6F) as the large ones.
constexpr char16_t HalfSmallToLarge[] = {u'ｱ', u'ｲ', u'ｳ', u'ｴ', u'ｵ', u'ﾔ', u'ﾕ', u'ﾖ', u'ﾂ'};

constexpr char16_t HalfKanaFirst = 0xFF61; // ｡, byte 0xA1
constexpr char16_t HalfKanaLast = 0xFF9F;  // ﾟ, byte 0xDF

bool isBankChar(char16_t c)
{
    // Only upper-case letters pass; lower case falls to the default and is refused.
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
        return true;
    switch (c) {
    case u' ': case u'(': case u')': case u'-': case u'.': case u'/': case u',': case u'\\':
    case u'｢': case u'｣': case u'ｦ': case u'ﾞ': case u'ﾟ':
        return true;
    default:
        // The half-width range ｱ..ﾝ leaves out the small letters and the long vowel mark, which
        // convert maps beforehand.
        return c >= u'ｱ' && c <= u'ﾝ';
    }
}

// One typed character as the banks' characters ("" when it has none).
QString convert(char16_t c)
{
    // One character may give two, e.g. ガ becomes ｶﾞ from its table entry.
    if (c >= FirstFullKatakana && c <= LastFullKatakana)
        return QString::fromUtf16(FullKatakana[c - FirstFullKatakana]);
    if (c >= 0xFF67 && c <= 0xFF6F)
        return QString(QChar(HalfSmallToLarge[c - 0xFF67]));
    switch (c) {
    case 0x3000: return u" "_qs;                     // ideographic space
    case 0x30FC: case 0xFF70:                        // long vowel marks ー ｰ
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: // dashes, minus
        return u"-"_qs;
    case 0x00A5: case 0xFFE5: return u"\\"_qs;       // yen signs
    case 0x300C: return u"｢"_qs;
    case 0x300D: return u"｣"_qs;
    case 0x309B: return u"ﾞ"_qs;                     // ゛
    case 0x309C: return u"ﾟ"_qs;                     // ゜
    default: break;
    }
    // Full-width ASCII shifts by a fixed offset, e.g. Ａ U+FF21 becomes A (0x41). The result must
    // still pass isBankChar, so a full-width lower-case letter is refused.
    if (c >= 0xFF01 && c <= 0xFF5E) // full-width ASCII
        c = static_cast<char16_t>(c - 0xFF01 + 0x21);
    return isBankChar(c) ? QString(QChar(c)) : QString();
}

} // namespace

bool IsBankByte(unsigned char byte)
{
    // ASCII bytes are tested as the same code points.
    if (byte < 0x80)
        return isBankChar(byte);
    if (byte < 0xA1 || byte > 0xDF)
        return false;
    // Bytes 0x80..0xA0 and 0xE0..0xFF are never bank characters; the rest map back by the same
    // offset BankKanaBytes uses.
    return isBankChar(static_cast<char16_t>(HalfKanaFirst + (byte - 0xA1)));
}

BankKanaText ToBankKana(const QString &typed)
{
    BankKanaText result;
    const QString trimmed = typed.trimmed();
    qsizetype lead = 0;
    // Counts the leading blanks that trimmed() drops, so badPosition indexes the typed text rather
    // than the trimmed one.
    while (lead < typed.size() && typed[lead].isSpace())
        ++lead;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QString part = convert(trimmed[i].unicode());
        if (part.isEmpty()) {
            result.badPosition = static_cast<int>(lead + i);
            // A high surrogate has no conversion; both halves are reported, so the message shows
            // the whole character.
            result.bad = trimmed[i].isHighSurrogate() ? trimmed.mid(i, 2) : trimmed.mid(i, 1);
            // The text is cleared on failure, so a refused result never carries a partial
            // conversion.
            result.text.clear();
            return result;
        }
        result.text += part;
    }
    return result;
}

bool IsBankKana(const QString &text)
{
    for (QChar c : text)
        if (!isBankChar(c.unicode()))
            return false;
    return true;
}

QByteArray BankKanaBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Each character gives exactly one byte; half-width kana shift by a fixed offset, e.g. ｱ
        // U+FF71 is written as 0xA1 + 0x10 = 0xB1.
        if (!isBankChar(c))
            bytes.append(' ');
        else if (c < 0x80)
            bytes.append(static_cast<char>(c));
        else
            bytes.append(static_cast<char>(0xA1 + (c - HalfKanaFirst)));
    }
    return bytes;
}

QString BankKanaFromBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        if (!IsBankByte(byte))
            text += QChar(QChar::ReplacementCharacter);
        else if (byte < 0x80)
            text += QChar(static_cast<char16_t>(byte));
        else
            text += QChar(static_cast<char16_t>(HalfKanaFirst + (byte - 0xA1)));
    }
    return text;
}
