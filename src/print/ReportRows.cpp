#include "print/ReportRows.h"

#include <cmath>

ReportRows::~ReportRows() = default;

void ReportRows::setMoneyFields(const QStringList &names)
{
    m_money.clear();
    for (const QString &name : names)
        m_money.insert(name.toLower());
}

bool ReportRows::isMoneyField(const QString &name) const
{
    return m_money.contains(name.toLower());
}

Currency ReportRows::number(const QString &name) const
{
    const Value v = field(name);
    const bool money = isMoneyField(name);
    if (v.isInteger())
        return money ? Currency::fromRaw(v.toInt64()) : Currency::fromYen(v.toInt64());
    if (v.isReal()) {
        // An average of money comes back as fractional ten-thousandths; a plain real is read
        // to four places. Both to the nearest, a half to the even neighbour.
        const double raw = money ? v.toDouble() : v.toDouble() * Currency::Scale;
        if (!std::isfinite(raw) || std::fabs(raw) >= 9.2e18)
            return Currency();
        return Currency::fromRaw(static_cast<int64_t>(std::nearbyint(raw)));
    }
    if (v.isText()) {
        const std::optional<Currency> parsed = Currency::parse(v.toString());
        return parsed ? *parsed : Currency();
    }
    return Currency();
}

QString ReportRows::text(const QString &name) const
{
    const Value v = field(name);
    if (isMoneyField(name) && (v.isInteger() || v.isReal()))
        return number(name).toString();
    return v.toString();
}
