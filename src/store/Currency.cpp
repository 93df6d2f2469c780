/*
 * Exact money arithmetic on a signed count of ten-thousandths: parsing, rounding, multiplying,
 * dividing and printing. The arithmetic rounds through divideHalfEven, whose 128-bit operands hold
 * a product of two raw amounts before it is scaled back. parse rounds its own extra places half to
 * even as well.
 */
#include "store/Currency.h"

int64_t divideHalfEven(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Division truncates toward zero, and the remainder decides a tie. For 1.5 yen, 15000 / 10000
    // gives q 1 and r 5000; twice equals b and q is odd, so q becomes 2. For -2.5 yen, q is -2,
    // which is even, so it stays.
    __int128 q = a / b;
    __int128 r = a % b;
    if (r != 0) {
        const __int128 twice = (r < 0 ? -r : r) * 2;
        const int sign = (a < 0) ? -1 : 1;
        if (twice > b || (twice == b && (q % 2 != 0)))
            q += sign;
    }
    return static_cast<int64_t>(q);
}

std::optional<Currency> Currency::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    // The whole part is refused as soon as it passes the largest amount, so no length of text
    // can overflow it. Of the places beyond the fourth only the fifth digit and whether any
    // later digit is not zero matter for rounding half to even.
    int64_t whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    int roundingDigit = 0;
    bool beyondHalf = false;
    bool anyDigit = false;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Commas are skipped in the whole part only; after the point, a comma or a second point
        // refuses the text.
        if (c == u',' && !inFraction)
            continue;
        if (c == u'.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int d = c.unicode() - u'0';
        if (!inFraction) {
            whole = whole * 10 + d;
            if (whole > MaxYen)
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            roundingDigit = d;
            ++fracDigits;
        } else if (d != 0) {
            beyondHalf = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    for (; fracDigits < 4; ++fracDigits)
        frac *= 10;
    // whole <= MaxYen, so this and the rounding step stay within the 64 bits.
    uint64_t raw = static_cast<uint64_t>(whole) * Scale + static_cast<uint64_t>(frac);
    // A tie goes to the even raw value: "0.00005" stays 0, and "0.00015" becomes 2.
    if (roundingDigit > 5 || (roundingDigit == 5 && (beyondHalf || raw % 2 != 0)))
        ++raw;
    // MaxYen × Scale + 9999 still passes INT64_MAX, so the rounded magnitude is checked too.
    if (raw > static_cast<uint64_t>(INT64_MAX))
        return std::nullopt;
    const int64_t magnitude = static_cast<int64_t>(raw);
    return fromRaw(negative ? -magnitude : magnitude);
}

int64_t Currency::toWholeYen() const
{
    return divideHalfEven(m_raw, Scale);
}

Currency Currency::roundedToPlaces(int places) const
{
    if (places >= 4)
        return *this;
    if (places < 0)
        places = 0;
    // Two places give a unit of 100: raw 12345 divides to 123 and comes back as 12300.
    int64_t unit = 1;
    for (int k = places; k < 4; ++k)
        unit *= 10;
    return fromRaw(divideHalfEven(m_raw, unit) * unit);
}

Currency Currency::multipliedBy(Currency other) const
{
    // Two raws multiplied carry eight places; dividing by Scale brings them back to four.
    return fromRaw(divideHalfEven(static_cast<__int128>(m_raw) * other.m_raw, Scale));
}

Currency Currency::dividedBy(Currency other) const
{
    if (other.m_raw == 0)
        return Currency();
    return fromRaw(divideHalfEven(static_cast<__int128>(m_raw) * Scale, other.m_raw));
}

QString Currency::toString() const
{
    const bool negative = m_raw < 0;
    // Negating m_raw + 1 and adding one back gives the magnitude even for INT64_MIN.
    const uint64_t a = negative ? static_cast<uint64_t>(-(m_raw + 1)) + 1 : static_cast<uint64_t>(m_raw);
    QString s = QString::number(a / Scale);
    uint64_t frac = a % Scale;
    if (frac != 0) {
        // Padding to four digits before trimming zeros prints raw 500 as "0.05", not "0.5".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}
