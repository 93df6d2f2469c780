/*
 * Serves report rows from a prepared statement by stepping it forward and reading columns looked
 * up by lower-cased name.
 */
#include "print/StatementRows.h"

StatementRows::StatementRows(Statement &&statement, const QStringList &moneyFields)
    : m_statement(std::move(statement))
{
    setMoneyFields(moneyFields);
    // QHash::insert replaces an earlier value, so walking from the last column down leaves the
    // lowest index for each name.
    for (int i = m_statement.columnCount() - 1; i >= 0; --i)
        m_index.insert(m_statement.columnName(i).toLower(), i);   // the first of equal names wins
    // A first step that gives no row leaves the rows at their end from the start.
    m_atEnd = !m_statement.step();
}

void StatementRows::next()
{
    if (!m_atEnd)
        m_atEnd = !m_statement.step();
}

int StatementRows::indexOf(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

bool StatementRows::hasField(const QString &name) const
{
    return indexOf(name) >= 0;
}

Value StatementRows::field(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0 || m_atEnd)
        return Value();
    return m_statement.column(i);
}
