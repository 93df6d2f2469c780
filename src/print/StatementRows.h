#pragma once

#include "print/ReportRows.h"
#include "store/Statement.h"

#include <QHash>

// The rows of a prepared query for a report. Takes over the statement with its parameters
// bound and steps it to its first row at once; a StoreError of a step reaches the caller.
class StatementRows : public ReportRows
{
public:
    explicit StatementRows(Statement &&statement, const QStringList &moneyFields = {});

    bool atEnd() const override { return m_atEnd; }
    void next() override;
    bool hasField(const QString &name) const override;
    Value field(const QString &name) const override;

    Statement &statement() { return m_statement; }

private:
    int indexOf(const QString &name) const;

    Statement m_statement;
    bool m_atEnd = true;
    QHash<QString, int> m_index;   // lower-case name -> column
};
