/*
 * Keeps report rows in memory as lists of values, with a case-blind index from field name to
 * position. Rows may be shorter than the field list, and field() reads any missing position as
 * Null.
 */
#include "print/TableRows.h"

TableRows::TableRows(const QStringList &fields, const QStringList &moneyFields)
{
    setMoneyFields(moneyFields);
    for (const QString &name : fields)
        addField(name);
}

void TableRows::addField(const QString &name)
{
    // A name already present in any case is ignored, and the first spelling stays in fields().
    if (m_index.contains(name.toLower()))
        return;
    m_index.insert(name.toLower(), static_cast<int>(m_fields.size()));
    m_fields << name;
}

void TableRows::addRow(const QList<Value> &values)
{
    m_rows << values;
}

void TableRows::addRow(const QHash<QString, Value> &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        addField(it.key());
    // The row is sized to every field so far, so a field this hash leaves out stays Null.
    QList<Value> row(m_fields.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row[m_index.value(it.key().toLower())] = it.value();
    m_rows << row;
}

void TableRows::next()
{
    // Stops at the row count, so atEnd stays true after the last row.
    if (m_pos < m_rows.size())
        ++m_pos;
}

bool TableRows::hasField(const QString &name) const
{
    return m_index.contains(name.toLower());
}

Value TableRows::field(const QString &name) const
{
    if (atEnd())
        return Value();
    const int i = m_index.value(name.toLower(), -1);
    const QList<Value> &row = m_rows[m_pos];
    // A row added before a later addField, or a short list, ends before the field's position.
    if (i < 0 || i >= row.size())
        return Value();
    return row[i];
}
