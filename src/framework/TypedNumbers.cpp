/*
 * Reads numbers out of operator-typed text. numberPrefix reduces the text to an optional sign,
 * digits and one point, and each reader parses that prefix as a double, an exact Currency, a
 * range-limited integer or a code. checkedWhole refuses a value that is out of range or cannot be
 * parsed. saturatedWhole turns such a refusal into the nearer end of the range, or into 0 when no
 * digit was typed.
 */
#include "framework/TypedNumbers.h"

#include "store/Value.h"

#include <algorithm>
#include <climits>

namespace {

// The characters a typed number keeps, read up to the first one that cannot continue the
// number: an optional leading "-", digits, one ".", digits.
QString numberPrefix(const QString &typed)
{
    const QString text = HalfWidthDigits(typed);
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        // Other characters are dropped before the scan, so "1,234円" becomes "1234"; a "-" that is
        // kept is judged only by the scan below.
        if (IsAsciiDigit(c) || c == u'.' || c == u'-')
            kept.append(c);
    }
    QString out;
    qsizetype i = 0;
    // Only a "-" at the very front is a sign: "12-3" keeps "12", and "--5" keeps only "-", which
    // holds no digit and reads as 0.
    if (i < kept.size() && kept[i] == u'-') {
        out.append(u'-');
        ++i;
    }
    bool point = false;
    for (; i < kept.size(); ++i) {
        const QChar c = kept[i];
        if (IsAsciiDigit(c)) {
            out.append(c);
        } else if (c == u'.' && !point) {
            point = true;
            out.append(c);
        } else {
            // A second point also ends the number: "1.2.3" keeps "1.2".
            break;
        }
    }
    return out;
}

bool hasDigit(const QString &s)
{
    for (QChar c : s) {
        if (IsAsciiDigit(c))
            return true;
    }
    return false;
}

std::optional<int> checkedWhole(const QString &text, long long lo, long long hi)
{
    const std::optional<Currency> c = NumValCurrency(text);
    if (!c)
        return std::nullopt;
    const int64_t whole = c->toWholeYen();
    // The range check is made on the 64-bit value, so the cast to int below cannot overflow.
    if (whole < lo || whole > hi)
        return std::nullopt;
    return static_cast<int>(whole);
}

int saturatedWhole(const QString &text, long long lo, long long hi)
{
    if (const std::optional<int> v = checkedWhole(text, lo, hi))
        return *v;
    if (!hasDigit(numberPrefix(text)))
        return 0;
    // Reached for a value outside the range or beyond Currency: NumToInt reads "99999" as 32767
    // and "-99999" as -32768.
    return static_cast<int>(numberPrefix(text).startsWith(u'-') ? lo : hi);
}

} // namespace

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsTypedBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

double NumVal(const QString &text)
{
    const QString prefix = numberPrefix(text);
    if (!hasDigit(prefix))
        return 0.0;
    bool ok = false;
    QString number = prefix;
    if (number.endsWith(u'.'))
        number.chop(1);
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

std::optional<Currency> NumValCurrency(const QString &text)
{
    const QString prefix = numberPrefix(text);
    // A prefix such as "-" or "." holds no digit and gives 0 rather than nothing.
    if (!hasDigit(prefix))
        return Currency();
    return Currency::parse(prefix);
}

QString HalfWidthDigits(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // U+FF10..U+FF19 map in order onto "0".."9"; the mathematical minus U+2212 also becomes
        // "-".
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E)
            c = u'.';
        else if (u == 0xFF0D || u == 0x2212)
            c = u'-';
        else if (u == 0xFF0C)
            c = u',';
    }
    return out;
}

QString DigitsOnly(const QString &text)
{
    QString out;
    for (QChar c : HalfWidthDigits(text)) {
        if (IsAsciiDigit(c) || c == u'.' || c == u'-')
            out.append(c);
    }
    return out.isEmpty() ? QStringLiteral("0") : out;
}

QString DigitsOnlyStrict(const QString &text)
{
    QString out;
    for (QChar c : HalfWidthDigits(text)) {
        if (IsAsciiDigit(c))
            out.append(c);
    }
    // Unlike DigitsOnly, this drops "." and "-", so "-1.5" gives "15".
    return out.isEmpty() ? QStringLiteral("0") : out;
}

int NumToInt(const QString &text)
{
    return saturatedWhole(text, -32768, 32767);
}

std::optional<int> NumToIntChecked(const QString &text)
{
    return checkedWhole(text, -32768, 32767);
}

int NumToLong(const QString &text)
{
    return saturatedWhole(text, INT_MIN, INT_MAX);
}

std::optional<int> NumToLongChecked(const QString &text)
{
    return checkedWhole(text, INT_MIN, INT_MAX);
}

Currency NumToCurrency(const QString &text)
{
    if (const std::optional<Currency> c = NumValCurrency(text))
        return *c;
    // Beyond the Currency range, the raw extreme of the typed sign is returned; the negative end
    // is -INT64_MAX, the mirror of the positive one.
    return Currency::fromRaw(numberPrefix(text).startsWith(u'-') ? -INT64_MAX : INT64_MAX);
}

bool HasText(const QString &text)
{
    for (QChar c : text) {
        if (!IsTypedBlank(c))
            return true;
    }
    return false;
}

bool HasText(const Value &value)
{
    // Null is checked first, so a Null value never reaches toString.
    return !value.isNull() && HasText(value.toString());
}

int TypedCode(const QString &text)
{
    const QString prefix = numberPrefix(text);
    if (!hasDigit(prefix))
        return 0;
    const std::optional<Currency> value = Currency::parse(prefix);
    // A prefix too large for Currency ends at the limit of its sign.
    if (!value)
        return prefix.startsWith(u'-') ? INT_MIN : INT_MAX;
    const int64_t whole = value->truncatedYen();
    // A whole part beyond the int range is clamped, so "99999999999" gives INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(whole, INT_MIN, INT_MAX));
}
