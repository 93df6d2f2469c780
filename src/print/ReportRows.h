#pragma once

#include "store/Currency.h"
#include "store/Value.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The rows a table report prints: a forward cursor that stands on its first row (or at its
// end) as soon as it is made, like an opened recordset. Field names match without regard to
// case.
//
// Money fields hold Currency as its raw ten-thousandths; the stored value alone does not tell
// them from plain counts, so the maker of the rows names them (setMoneyFields).
class ReportRows
{
public:
    virtual ~ReportRows();

    // True when no row is left (also for rows that never had one).
    virtual bool atEnd() const = 0;
    // Moves to the next row. Does nothing at the end.
    virtual void next() = 0;
    // True when the rows have a field of this name.
    virtual bool hasField(const QString &name) const = 0;
    // The current row's value of the field; Null for a field the rows do not have or at the end.
    virtual Value field(const QString &name) const = 0;

    void setMoneyFields(const QStringList &names);
    bool isMoneyField(const QString &name) const;

    // The field as a number: a money field from its ten-thousandths, any other number as it
    // is, a text when it reads as a number. Null, a missing field and a text that is no
    // number or too large for a Currency (Currency::parse refuses it) give 0.
    Currency number(const QString &name) const;
    // The field as text: Null and a missing field give "", a money field its amount in plain
    // digits ("1234.5").
    QString text(const QString &name) const;

private:
    QSet<QString> m_money;
};
