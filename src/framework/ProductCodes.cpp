/*
 * Normalises typed product and size codes to their stored 13-character form and computes the JAN
 * check digit. ProductCodeKey first turns full-width digits into half-width ones, then drops
 * blanks, strips leading zeros through StripLeadingZeros and pads the result back to 13. A text
 * with any character other than a digit or a blank passes through each step unchanged.
 */
#include "framework/ProductCodes.h"

#include "framework/TypedNumbers.h"

namespace {

bool digitsAndBlanksOnly(const QString &text)
{
    for (QChar c : text) {
        if (!IsAsciiDigit(c) && !IsTypedBlank(c))
            return false;
    }
    return true;
}

} // namespace

QString StripLeadingZeros(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    if (!digitsAndBlanksOnly(text))
        return text;
    qsizetype i = 0;
    // Blanks among the leading zeros are skipped too: " 0 12" gives "12".
    while (i < text.size() && (text[i] == u'0' || IsTypedBlank(text[i])))
        ++i;
    QString rest = text.mid(i);
    while (!rest.isEmpty() && IsTypedBlank(rest.back()))
        rest.chop(1);
    return rest.isEmpty() ? QStringLiteral("0") : rest;
}

QString ProductCodeKey(const QString &text)
{
    const QString code = text.isEmpty() ? QStringLiteral("0") : HalfWidthDigits(text);
    if (!digitsAndBlanksOnly(code))
        return code;
    QString digits;
    // Here the code holds only digits and blanks, so dropping the blanks joins the digit groups:
    // "12 3" gives "123".
    for (QChar c : code) {
        if (IsAsciiDigit(c))
            digits.append(c);
    }
    digits = StripLeadingZeros(digits);
    // rightJustified does not truncate by default, so a code of more than 13 digits stays longer.
    return digits.rightJustified(13, u'0');
}

QString JanCheckDigit(const QString &code)
{
    if (code.size() < 12)
        return QString();
    int odd = 0;  // positions 3, 5, ..., 13 counted from the right of the 13 characters
    int even = 0; // positions 2, 4, ..., 12
    for (int i = 0; i < 12; ++i) {
        const QChar c = code[i];
        if (!IsAsciiDigit(c))
            return QString();
        const int digit = c.unicode() - u'0';
        // Index i holds position 13 - i.
        if ((13 - i) % 2 == 0)
            even += digit;
        else
            odd += digit;
    }
    // For "490123456789" the even positions sum to 34 and the odd ones to 24, so the total is 126
    // and the digit is (10 - 6) % 10 = 4; the outer % 10 turns a total ending in 0 into "0".
    const int total = even * 3 + odd;
    return QString(QChar(u'0' + (10 - total % 10) % 10));
}
