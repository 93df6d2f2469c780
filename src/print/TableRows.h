#pragma once

#include "print/ReportRows.h"

#include <QHash>
#include <QList>
#include <QStringList>

// Rows held in memory: a pivot built in code (one column per delivery date, only for dates
// that have data), or the rows of a test. A row may leave out fields of the table's list;
// those read as Null. Stands on the first row once rows are added.
class TableRows : public ReportRows
{
public:
    explicit TableRows(const QStringList &fields = {}, const QStringList &moneyFields = {});

    // Adds a field to the table (a new pivot column); its value is Null in the rows so far.
    void addField(const QString &name);
    // Appends a row, values in the order of fields(); missing trailing values are Null.
    void addRow(const QList<Value> &values);
    // Appends a row given by field name; names not yet in the table are added.
    void addRow(const QHash<QString, Value> &values);

    const QStringList &fields() const { return m_fields; }
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    // Back to the first row.
    void rewind() { m_pos = 0; }
    int position() const { return m_pos; }

    bool atEnd() const override { return m_pos >= m_rows.size(); }
    void next() override;
    bool hasField(const QString &name) const override;
    Value field(const QString &name) const override;

private:
    QStringList m_fields;
    QHash<QString, int> m_index;   // lower-case name -> position in m_fields
    QList<QList<Value>> m_rows;
    qsizetype m_pos = 0;
};
