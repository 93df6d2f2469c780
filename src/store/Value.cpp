/*
 * Converts the variant a Value holds into the types callers ask for. Each accessor tries integer,
 * real and text in turn and otherwise gives 0, an empty string or an invalid date. A date is kept
 * as ISO text.
 */
#include "store/Value.h"

Value::Value(const QDate &d)
{
    if (d.isValid())
        m_v = d.toString(Qt::ISODate);
}

int64_t Value::toInt64() const
{
    if (auto i = std::get_if<int64_t>(&m_v))
        return *i;
    if (auto r = std::get_if<double>(&m_v))
        return static_cast<int64_t>(*r);
    if (auto s = std::get_if<QString>(&m_v))
        return s->trimmed().toLongLong();
    return 0;
}

double Value::toDouble() const
{
    if (auto i = std::get_if<int64_t>(&m_v))
        return static_cast<double>(*i);
    if (auto r = std::get_if<double>(&m_v))
        return *r;
    if (auto s = std::get_if<QString>(&m_v))
        return s->trimmed().toDouble();
    return 0;
}

QString Value::toString() const
{
    if (auto i = std::get_if<int64_t>(&m_v))
        return QString::number(*i);
    if (auto r = std::get_if<double>(&m_v))
        return QString::number(*r);
    if (auto s = std::get_if<QString>(&m_v))
        return *s;
    return QString();
}

QDate Value::toDate() const
{
    if (auto s = std::get_if<QString>(&m_v))
        return QDate::fromString(s->left(10), Qt::ISODate);
    return QDate();
}
