#pragma once

#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

class Database;

// The rows of one SELECT, read at once in the query's order, with a current row that the
// screens move through (the record browser `Bar` uses the position). A recordset whose
// columns come from one table (SELECT * FROM Tor WHERE ..., or that table's columns in a
// join) is updatable: AddNew/Edit, assign fields, Update stores the row at once.
//
//   Recordset rs(db, u"SELECT * FROM zSysFunc ORDER BY Code"_qs);
//   if (rs.findFirst(u"Code"_qs, 21)) ... rs.field(u"contents"_qs) ...
//   rs.addNew(); rs.setField(u"Code"_qs, 23); rs.setField(u"contents"_qs, u"16080"_qs); rs.update();
//
// Values enter only as bound parameters. Errors throw StoreError; the numbers of the
// recordset's own errors are those the office's old engine used (below).
class Recordset
{
public:
    enum ErrorNumber {
        RecordChanged = 3197,     // another workstation changed the row since it was read
        UpdateWithoutEdit = 3020, // setField/update without addNew or edit
        NoCurrentRecord = 3021,   // at BOF/EOF, or the current row was deleted
        NotUpdatable = 3027,      // a read-only recordset or column
        FieldNotFound = 3265,     // no such field, or a plain name that is not unique
    };

    Recordset() = default;
    Recordset(Database &db, const QString &sql, std::vector<Value> params = {});
    Recordset(Recordset &&) noexcept = default;
    Recordset &operator=(Recordset &&) noexcept = default;

    void open(Database &db, const QString &sql, std::vector<Value> params = {});
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Runs the query again with the same parameters; the first row becomes current.
    void requery();

    // --- position -------------------------------------------------------------------
    bool bof() const { return m_rows.empty() || m_pos < 0; }
    bool eof() const { return m_rows.empty() || m_pos >= recordCount(); }
    // Moving past either end stops at BOF or EOF.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // n rows from the current row (negative: backwards).
    void move(int n);
    // Exact at any time.
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    // 0-based index of the current row; -1 at BOF or EOF.
    int absolutePosition() const;
    void setAbsolutePosition(int index);
    // The current row's position as a percentage of the count (0 for the first row);
    // setting it moves to the row at that percentage (100 and more: the last row).
    double percentPosition() const;
    void setPercentPosition(double percent);

    // The first row in the recordset's order whose field equals the value (numbers by
    // value, texts exactly; a Null value finds a Null field) becomes current. Without a
    // match noMatch() is true and the current row stays. Returns !noMatch().
    bool findFirst(const QString &field, const Value &value);
    // Several fields that must all match.
    bool findFirst(const std::vector<std::pair<QString, Value>> &criteria);
    bool noMatch() const { return m_noMatch; }

    // --- fields ---------------------------------------------------------------------
    int fieldCount() const { return static_cast<int>(m_columns.size()); }
    QString fieldName(int index) const { return m_columns.at(index).name; }
    bool hasField(const QString &name) const;
    // The value by name: a plain name ("Namae") that is unique in the recordset, or a
    // qualified one ("Tor.Namae") in a join. Inside addNew/edit, the edited value.
    Value field(const QString &name) const;
    Value field(int index) const;

    // --- changes --------------------------------------------------------------------
    bool updatable() const { return !m_table.isEmpty(); }
    // The table an updatable recordset writes.
    const QString &tableName() const { return m_table; }
    // Starts a new row: every field Null until assigned.
    void addNew();
    // Starts editing the current row.
    void edit();
    void setField(const QString &name, const Value &value);
    // Stores the new or edited row at once. A new row is added at the end of the
    // recordset and the row that was current before addNew stays current (as the old
    // engine did); moveToLastModified() goes to it. On failure the edit stays open.
    void update();
    void cancelUpdate();
    bool editing() const { return m_editMode != EditMode::None; }
    // Deletes the current row from the table. No row is current until the next move;
    // moveNext then goes to the row that followed the deleted one.
    void deleteCurrent();
    void moveToLastModified();

private:
    struct Column
    {
        QString name;   // as the query names it (alias or column name)
        QString table;  // source table, empty for expressions
        QString origin; // source column, empty for expressions
        bool writable = false;
    };
    enum class EditMode { None, AddNew, Edit };

    void load();
    int columnIndex(const QString &name) const;
    void requireCurrent() const;
    // Reads the table's columns of one row back after it was stored.
    std::vector<Value> reread(int64_t rowid, const std::vector<Value> &fallback);

    Database *m_db = nullptr;
    QString m_sql;        // as given
    QString m_querySql;   // as run (with the row id column of an updatable recordset)
    std::vector<Value> m_params;
    std::vector<Column> m_columns;
    QString m_table;      // updatable: the table written (schema-qualified when attached)
    std::vector<std::vector<Value>> m_rows;
    std::vector<int64_t> m_rowids;
    int m_pos = -1;
    bool m_noMatch = false;
    bool m_deleted = false; // the current row was deleted
    EditMode m_editMode = EditMode::None;
    std::vector<Value> m_buffer;
    std::vector<bool> m_assigned;
    int64_t m_lastModified = -1;
};
