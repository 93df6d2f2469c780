#include "store/Currency.h"

int64_t divideHalfEven(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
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
    __int128 whole = 0;
    __int128 frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int extraDigits = 0;
    __int128 extra = 0;
    const __int128 limit = static_cast<__int128>(INT64_MAX) * 10;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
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
            if (whole > limit)
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (extraDigits < 18) {
            extra = extra * 10 + d;
            ++extraDigits;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    __int128 raw = whole * Scale + frac;
    if (extraDigits > 0) {
        __int128 unit = 1;
        for (int k = 0; k < extraDigits; ++k)
            unit *= 10;
        raw = raw * unit + extra;
        raw = divideHalfEven(raw, unit);
    }
    if (negative)
        raw = -raw;
    if (raw > INT64_MAX || raw < -INT64_MAX)
        return std::nullopt;
    return fromRaw(static_cast<int64_t>(raw));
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
    int64_t unit = 1;
    for (int k = places; k < 4; ++k)
        unit *= 10;
    return fromRaw(divideHalfEven(m_raw, unit) * unit);
}

Currency Currency::multipliedBy(Currency other) const
{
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
    const uint64_t a = negative ? static_cast<uint64_t>(-(m_raw + 1)) + 1 : static_cast<uint64_t>(m_raw);
    QString s = QString::number(a / Scale);
    uint64_t frac = a % Scale;
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}
