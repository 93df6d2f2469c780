/*
 * Recordset keeps a query's rows in memory with a current position. When the query reads a single
 * table without merging rows, it writes added, changed and deleted rows back to that table through
 * the engine's row id. open describes the query, decides whether it is updatable, and rewrites it
 * to carry the row id as a hidden first column; load then reads every row into m_rows and its id
 * into m_rowids. Changes follow addNew or edit, then setField into a buffer, then update, which
 * writes only the assigned columns and rereads the row. Position -1 lies before the first row and
 * recordCount() after the last; m_deleted marks a current row that was just removed.
 */
#include "store/Recordset.h"

#include "store/Database.h"
#include "store/Statement.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Doubles each double quote inside the name and wraps the result in quotes, so a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(u'"', u"\"\""_qs);
    return u'"' + s + u'"';
}

bool isNumber(const Value &v)
{
    return v.isInteger() || v.isReal();
}

// Field comparison of FindFirst: numbers by value (a text that holds a number compares
// as that number), texts exactly, Null only with Null.
bool sameValue(const Value &field, const Value &wanted)
{
    // Null matches only Null; a Null against any other value is false.
    if (field.isNull() || wanted.isNull())
        return field.isNull() && wanted.isNull();
    // Two integers compare exactly instead of through double, which keeps large 64-bit values
    // distinct.
    if (field.isInteger() && wanted.isInteger())
        return field.toInt64() == wanted.toInt64();
    if (isNumber(field) || isNumber(wanted)) {
        // Takes the side that is not a number: a text such as " 12 " is trimmed and compared as
        // 12.0, and a text that does not parse never matches.
        const Value &text = isNumber(field) ? wanted : field;
        if (text.isText()) {
            bool ok = false;
            const double d = text.toString().trimmed().toDouble(&ok);
            if (!ok)
                return false;
            return d == (isNumber(field) ? field.toDouble() : wanted.toDouble());
        }
        // Integer against real compares as doubles, so 3 equals 3.0.
        return field.toDouble() == wanted.toDouble();
    }
    // Both sides are non-numeric here, so they compare as text, exactly and with case.
    return field.toString() == wanted.toString();
}

} // namespace

Recordset::Recordset(Database &db, const QString &sql, std::vector<Value> params)
{
    open(db, sql, std::move(params));
}

void Recordset::open(Database &db, const QString &sql, std::vector<Value> params)
{
    // Closing first ensures a reopened recordset keeps no rows, columns, edit buffer or position
    // from its previous query.
    close();
    Engine &engine = db.engine();
    // describe gives each result column its origin schema, table and column; a computed column has
    // an empty table and is skipped below.
    const std::vector<ColumnOrigin> cols = engine.describe(sql);

    // Updatable when every column that comes from a table comes from the same one, and
    // the query does not merge rows.
    static const QRegularExpression select(u"^\\s*SELECT\\s"_qs, QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression merging(u"\\b(DISTINCT|DISTINCTROW|GROUP\\s+BY|UNION|INTERSECT|EXCEPT|HAVING)\\b"_qs,
                                            QRegularExpression::CaseInsensitiveOption);
    QString table, database;
    // The merging keywords are searched in the whole text, so a DISTINCT or GROUP BY anywhere in
    // it, even inside a subquery, makes the recordset read-only.
    bool single = select.match(sql).hasMatch() && !merging.match(sql).hasMatch();
    for (const ColumnOrigin &c : cols) {
        if (c.table.isEmpty())
            continue;
        if (table.isEmpty()) {
            table = c.table;
            database = c.schema;
        } else if (c.table.compare(table, Qt::CaseInsensitive) != 0 || c.schema != database) {
            single = false;
        }
    }
    QString querySql = sql;
    if (single && !table.isEmpty()) {
        // Carry the row id of the written table as a hidden first column. When the
        // table is reached under an alias the rewritten query does not prepare, and the
        // recordset stays read-only.
        const QRegularExpressionMatch m = select.match(sql);
        // The row id column goes right after the SELECT keyword; with the server engine, for
        // example, SELECT Namae FROM Tor becomes SELECT "Tor".ctid AS rondo_rowid, Namae FROM Tor.
        const QString rewritten = sql.left(m.capturedEnd()) + quoted(table) + u'.' + engine.rowIdColumn()
                                  + u" AS rondo_rowid, "_qs + sql.mid(m.capturedEnd());
        try {
            // describe is used here only to test that the rewritten text prepares; a StoreError
            // leaves the recordset read-only instead of failing the open.
            engine.describe(rewritten);
            querySql = rewritten;
        } catch (const StoreError &) {
            single = false;
        }
    } else {
        single = false;
    }

    m_db = &db;
    m_sql = sql;
    m_querySql = querySql;
    m_params = std::move(params);
    // The store's own tables by their plain name, others (an attached store, the work tables)
    // under their schema.
    const bool ownTable = database == u"main" || (db.isServer() && database == db.schema());
    m_table = single ? (ownTable ? quoted(table) : quoted(database) + u'.' + quoted(table)) : QString();
    for (const ColumnOrigin &c : cols)
        m_columns.push_back({c.name, c.table, c.column, single && !c.column.isEmpty()});
    load();
}

void Recordset::close()
{
    m_db = nullptr;
    m_sql.clear();
    m_querySql.clear();
    m_params.clear();
    m_columns.clear();
    m_table.clear();
    m_rows.clear();
    m_rowids.clear();
    m_pos = -1;
    m_noMatch = false;
    m_deleted = false;
    cancelUpdate();
    // -1 means no row has been added or changed yet; load never resets it, so it survives a
    // requery.
    m_lastModified = -1;
}

void Recordset::load()
{
    m_rows.clear();
    m_rowids.clear();
    Statement st(*m_db, m_querySql);
    st.bindAll(m_params);
    // The hidden row id takes result index 0, so every visible field is read one place to the
    // right.
    const int offset = updatable() ? 1 : 0;
    const int n = fieldCount();
    while (st.step()) {
        std::vector<Value> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(st.column(i + offset));
        m_rows.push_back(std::move(row));
        // Read-only recordsets store -1 as the id of each row.
        m_rowids.push_back(offset ? st.column(0).toInt64() : -1);
    }
    m_pos = m_rows.empty() ? -1 : 0;
    m_deleted = false;
    m_noMatch = false;
    cancelUpdate();
}

void Recordset::requery()
{
    if (!m_db)
        throw StoreError(NoCurrentRecord, m_sql, u"レコードセットが開かれていません。"_qs);
    load();
}

// --- position ---------------------------------------------------------------------------

void Recordset::moveFirst()
{
    // Every move drops a pending AddNew or Edit buffer without writing it, and clears the deleted
    // mark.
    cancelUpdate();
    m_deleted = false;
    m_pos = m_rows.empty() ? -1 : 0;
}

void Recordset::moveLast()
{
    cancelUpdate();
    m_deleted = false;
    // An empty recordset gives -1 here.
    m_pos = recordCount() - 1;
}

void Recordset::moveNext()
{
    move(1);
}

void Recordset::movePrevious()
{
    move(-1);
}

void Recordset::move(int n)
{
    cancelUpdate();
    int pos = m_pos;
    // After deleteCurrent, m_pos already indexes the row that followed. With rows A B C and B
    // deleted at 1, C moves to 1: moveNext gives 1-1+1 = 1, which is C, and movePrevious gives 0,
    // which is A.
    if (m_deleted && n > 0)
        --pos; // the following row already moved up into the deleted row's place
    m_deleted = false;
    // The position is clamped between -1 and recordCount(), so repeated moves past either end stay
    // just outside it.
    m_pos = std::clamp(pos + n, -1, recordCount());
    if (m_rows.empty())
        m_pos = -1;
}

int Recordset::absolutePosition() const
{
    return (bof() || eof() || m_deleted) ? -1 : m_pos;
}

void Recordset::setAbsolutePosition(int index)
{
    cancelUpdate();
    m_deleted = false;
    m_pos = m_rows.empty() ? -1 : std::clamp(index, -1, recordCount());
}

double Recordset::percentPosition() const
{
    if (m_rows.empty())
        return 0;
    const int pos = absolutePosition();
    if (pos < 0)
        return eof() ? 100 : 0;
    // Row 2 of 8 gives 25.
    return 100.0 * pos / recordCount();
}

void Recordset::setPercentPosition(double percent)
{
    if (m_rows.empty())
        return;
    // With 7 rows, 50% gives floor(3.5) = 3, and 100% gives 7, which is clamped to the last row,
    // 6.
    const int index = static_cast<int>(std::floor(percent * recordCount() / 100.0));
    setAbsolutePosition(std::clamp(index, 0, recordCount() - 1));
}

bool Recordset::findFirst(const QString &fieldName, const Value &value)
{
    return findFirst(std::vector<std::pair<QString, Value>>{{fieldName, value}});
}

bool Recordset::findFirst(const std::vector<std::pair<QString, Value>> &criteria)
{
    std::vector<std::pair<int, Value>> wanted;
    // columnIndex throws FieldNotFound for an unknown name before the search starts, so the
    // position stays unchanged.
    for (const auto &[name, value] : criteria)
        wanted.emplace_back(columnIndex(name), value);
    // The search always starts at the first row, whatever the current position is, and the first
    // row matching every criterion wins.
    for (int r = 0; r < recordCount(); ++r) {
        bool all = true;
        for (const auto &[col, value] : wanted)
            all = all && sameValue(m_rows[r][col], value);
        if (all) {
            cancelUpdate();
            m_deleted = false;
            m_pos = r;
            m_noMatch = false;
            return true;
        }
    }
    // When nothing matches, the position stays where it was; only m_noMatch records the failure.
    m_noMatch = true;
    return false;
}

// --- fields ----------------------------------------------------------------------------

int Recordset::columnIndex(const QString &name) const
{
    // The last dot splits a name, so "Tor.Namae" looks for table Tor and column Namae; a leading
    // dot falls to the plain-name branch.
    const int dot = name.lastIndexOf(u'.');
    int found = -1;
    int matches = 0;
    if (dot > 0) {
        const QString table = name.left(dot);
        const QString column = name.mid(dot + 1);
        for (int i = 0; i < fieldCount(); ++i) {
            const Column &c = m_columns[i];
            // A qualified name matches either the origin column or the result name within that
            // table, and the first such column wins.
            if (c.table.compare(table, Qt::CaseInsensitive) == 0
                && (c.origin.compare(column, Qt::CaseInsensitive) == 0 || c.name.compare(column, Qt::CaseInsensitive) == 0)) {
                if (found < 0)
                    found = i;
                ++matches;
            }
        }
        // A query may also name an expression column "Tor.Namae" itself.
        if (found < 0) {
            for (int i = 0; i < fieldCount(); ++i)
                if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                    return i;
        }
        if (found >= 0)
            return found;
    } else {
        for (int i = 0; i < fieldCount(); ++i) {
            if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                if (found < 0)
                    found = i;
                ++matches;
            }
        }
        // A plain name has to be unique among the result names; a duplicate throws and asks the
        // caller to qualify it with the table.
        if (matches == 1)
            return found;
        if (matches > 1)
            throw StoreError(FieldNotFound, m_sql,
                             u"フィールド名 %1 が複数あります。テーブル名で修飾してください。"_qs.arg(name));
    }
    throw StoreError(FieldNotFound, m_sql, u"フィールド %1 がありません。"_qs.arg(name));
}

bool Recordset::hasField(const QString &name) const
{
    try {
        columnIndex(name);
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

void Recordset::requireCurrent() const
{
    if (bof() || eof() || m_deleted)
        throw StoreError(NoCurrentRecord, m_sql, u"カレント レコードがありません。"_qs);
}

Value Recordset::field(const QString &name) const
{
    return field(columnIndex(name));
}

Value Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw StoreError(FieldNotFound, m_sql, u"フィールド %1 がありません。"_qs.arg(index));
    // While an AddNew or Edit is pending, reads come from the buffer, so a new row shows its
    // assigned values, or Null, before update.
    if (m_editMode != EditMode::None)
        return m_buffer[index];
    requireCurrent();
    return m_rows[m_pos][index];
}

// --- changes ---------------------------------------------------------------------------

void Recordset::addNew()
{
    if (!updatable())
        throw StoreError(NotUpdatable, m_sql, u"このレコードセットは更新できません。"_qs);
    // addNew keeps the current position and starts from a buffer that is all Null with nothing
    // assigned.
    m_editMode = EditMode::AddNew;
    m_buffer.assign(fieldCount(), Value());
    m_assigned.assign(fieldCount(), false);
}

void Recordset::edit()
{
    if (!updatable())
        throw StoreError(NotUpdatable, m_sql, u"このレコードセットは更新できません。"_qs);
    cancelUpdate();
    requireCurrent();
    m_editMode = EditMode::Edit;
    // Edit starts from the current row's values, so any field left unassigned is not written.
    m_buffer = m_rows[m_pos];
    m_assigned.assign(fieldCount(), false);
}

void Recordset::setField(const QString &name, const Value &value)
{
    if (m_editMode == EditMode::None)
        throw StoreError(UpdateWithoutEdit, m_sql, u"AddNew または Edit の操作なしで更新しようとしました。"_qs);
    const int i = columnIndex(name);
    if (!m_columns[i].writable)
        throw StoreError(NotUpdatable, m_sql, u"フィールド %1 は更新できません。"_qs.arg(name));
    m_buffer[i] = value;
    m_assigned[i] = true;
}

void Recordset::cancelUpdate()
{
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_assigned.clear();
}

void Recordset::update()
{
    if (m_editMode == EditMode::None)
        throw StoreError(UpdateWithoutEdit, m_sql, u"AddNew または Edit の操作なしで更新しようとしました。"_qs);

    // The assigned table columns, each once (the last assignment wins when a query
    // shows one column twice).
    QStringList names;
    std::vector<Value> values;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_assigned[i])
            continue;
        // indexOf compares with case. If a query shows Namae as both fields 1 and 3 and both are
        // assigned, field 3's value is the one written.
        const int existing = names.indexOf(m_columns[i].origin, 0);
        if (existing >= 0) {
            values[existing] = m_buffer[i];
        } else {
            names << m_columns[i].origin;
            values.push_back(m_buffer[i]);
        }
    }

    if (m_editMode == EditMode::AddNew) {
        QString sql;
        if (names.isEmpty()) {
            // With no field assigned, the row takes only the table's defaults.
            sql = u"INSERT INTO "_qs + m_table + u" DEFAULT VALUES"_qs;
        } else {
            QStringList cols, marks;
            for (const QString &n : names) {
                cols << quoted(n);
                marks << u"?"_qs;
            }
            sql = u"INSERT INTO "_qs + m_table + u" ("_qs + cols.join(u", "_qs) + u") VALUES ("_qs
                  + marks.join(u", "_qs) + u')';
        }
        // RETURNING hands back the new row's id, so the row can be reread and found again later.
        Statement insert(*m_db, sql + u" RETURNING "_qs + m_db->engine().rowIdColumn());
        insert.bindAll(values);
        if (!insert.step())
            throw StoreError(StoreCode::Error, sql, u"レコードを追加できません。"_qs);
        const int64_t rowid = insert.column(0).toInt64();
        insert.run();
        const int oldCount = recordCount();
        // The new row is appended at the end, whatever the query's order. reread fills in the
        // table's values, such as defaults, while computed fields keep the buffer's values.
        m_rows.push_back(reread(rowid, m_buffer));
        m_rowids.push_back(rowid);
        // A position that was after the last row stays after the last row, now one further on.
        if (m_pos >= oldCount)
            m_pos = recordCount(); // stays at EOF
        m_lastModified = rowid;
    } else {
        int64_t rowid = m_rowids[m_pos];
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : names)
                sets << quoted(n) + u" = ?"_qs;
            // The row id is bound last because its placeholder in the WHERE comes after those of
            // the SET list.
            values.push_back(m_db->engine().rowIdParameter(rowid));
            Statement change(*m_db, u"UPDATE "_qs + m_table + u" SET "_qs + sets.join(u", "_qs) + u" WHERE "_qs
                                        + m_db->engine().rowIdMatch() + u" RETURNING "_qs
                                        + m_db->engine().rowIdColumn());
            change.bindAll(values);
            if (change.step()) {
                rowid = change.column(0).toInt64(); // the server names a changed row anew
                change.run();
            } else if (m_db->isServer()) {
                // The row's name is gone: another workstation changed or deleted the row
                // since it was read. Writing over that change would lose it.
                throw StoreError(RecordChanged, m_sql, u"他の端末がこのレコードを変更しました。読み込み直してください。"_qs);
            }
            // On the embedded engine, when no row comes back, the old id is kept.
            m_rowids[m_pos] = rowid;
        }
        // The row is reread even when no field was assigned, so it shows the table's current
        // values.
        m_rows[m_pos] = reread(rowid, m_buffer);
        m_lastModified = rowid;
    }
    cancelUpdate();
}

std::vector<Value> Recordset::reread(int64_t rowid, const std::vector<Value> &fallback)
{
    // The fallback covers computed columns, and the whole row when the id no longer finds one.
    std::vector<Value> row = fallback;
    QStringList cols;
    std::vector<int> indexes;
    for (int i = 0; i < fieldCount(); ++i) {
        if (m_columns[i].writable) {
            cols << quoted(m_columns[i].origin);
            indexes.push_back(i);
        }
    }
    if (cols.isEmpty())
        return row;
    Statement st(*m_db, u"SELECT "_qs + cols.join(u", "_qs) + u" FROM "_qs + m_table + u" WHERE "_qs
                            + m_db->engine().rowIdMatch());
    st.bind(1, m_db->engine().rowIdParameter(rowid));
    if (st.step())
        for (size_t k = 0; k < indexes.size(); ++k)
            row[indexes[k]] = st.column(static_cast<int>(k));
    return row;
}

void Recordset::deleteCurrent()
{
    if (!updatable())
        throw StoreError(NotUpdatable, m_sql, u"このレコードセットは更新できません。"_qs);
    cancelUpdate();
    requireCurrent();
    m_db->execute(u"DELETE FROM "_qs + m_table + u" WHERE "_qs + m_db->engine().rowIdMatch(),
                  {m_db->engine().rowIdParameter(m_rowids[m_pos])});
    // The following row moves up into m_pos; m_deleted leaves the recordset without a current row
    // until the next move.
    m_rows.erase(m_rows.begin() + m_pos);
    m_rowids.erase(m_rowids.begin() + m_pos);
    m_deleted = true;
}

void Recordset::moveToLastModified()
{
    for (int r = 0; r < recordCount(); ++r) {
        // An m_lastModified of -1 never matches, nor does the -1 stored for the rows of a
        // read-only recordset.
        if (m_rowids[r] == m_lastModified && m_lastModified >= 0) {
            cancelUpdate();
            m_deleted = false;
            m_pos = r;
            return;
        }
    }
    // This also throws when the last added or changed row is not among the rows now loaded, for
    // example after a requery that leaves it out.
    throw StoreError(NoCurrentRecord, m_sql, u"カレント レコードがありません。"_qs);
}
