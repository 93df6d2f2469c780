#pragma once

#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <variant>

// One stored value: Null, an integer, a real or a text. Money columns hold integers of
// ten-thousandths (Currency::raw), dates hold 'YYYY-MM-DD' text, booleans hold -1 or 0.
// Readers choose the type they expect; Null reads as 0, "" or an invalid date.
class Value
{
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_v(static_cast<int64_t>(v)) {}
    Value(long v) : m_v(static_cast<int64_t>(v)) {}
    Value(long long v) : m_v(static_cast<int64_t>(v)) {}
    Value(double v) : m_v(v) {}
    Value(bool v) : m_v(static_cast<int64_t>(v ? -1 : 0)) {}
    Value(const QString &v) : m_v(v) {}
    Value(const char16_t *v) : m_v(QString::fromUtf16(v)) {}
    Value(Currency v) : m_v(v.raw()) {}
    Value(const QDate &d);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isInteger() const { return std::holds_alternative<int64_t>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }

    int64_t toInt64() const;
    int toInt() const { return static_cast<int>(toInt64()); }
    double toDouble() const;
    bool toBool() const { return toInt64() != 0; }
    // The stored ten-thousandths as an amount.
    Currency toCurrency() const { return Currency::fromRaw(toInt64()); }
    // Text as stored; a number as its plain digits; Null as "".
    QString toString() const;
    // A stored 'YYYY-MM-DD' date; an invalid date for Null or any other text.
    QDate toDate() const;

    bool operator==(const Value &o) const { return m_v == o.m_v; }

private:
    std::variant<std::monostate, int64_t, double, QString> m_v;
};
