#include "store/WorkTables.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreCodes.h"
#include "store/Statement.h"
#include "store/StoreError.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

void OpenWorkTable(Database &db, const QString &name)
{
    const Schema::Table *table = Schema::table(name);
    if (!table)
        throw StoreError(StoreCode::Misuse, name, u"作業テーブルではありません。"_qs);
    // The connection's temporary schema: "temp" in a store file, "pg_temp" on the server.
    const QString work = db.isServer() ? u"pg_temp"_qs : u"temp"_qs;
    if (db.hasTable(table->name, work))
        db.execute(u"DELETE FROM "_qs + work + u'.' + table->name);
    else
        db.execute(Schema::createTableSql(*table, db.engine().kind(), work + u'.' + table->name));
}

void OpenRunTable(Database &db, const QString &name, const QString &columns)
{
    db.execute(u"CREATE TEMP TABLE IF NOT EXISTS "_qs + name + u" ("_qs + columns + u')');
    db.execute(u"DELETE FROM "_qs + name);
}

void InsertRows(Database &db, const QString &insertHead, int columns, const std::vector<Value> &values)
{
    if (columns < 1 || values.size() % static_cast<size_t>(columns) != 0)
        throw std::invalid_argument("InsertRows: values are not whole rows");
    // A thousand rows a statement, fewer for wide rows: at most 30,000 bound values, below
    // the embedded engine's 32,766 and the server's 65,535.
    const size_t rowsPerStatement = std::min<size_t>(1000, 30000 / static_cast<size_t>(columns));
    const QString row = u"(?"_qs + u", ?"_qs.repeated(columns - 1) + u')';
    const auto statementOf = [&](size_t rows) {
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows));
        for (size_t i = 0; i < rows; ++i)
            list << row;
        return Statement(db, insertHead + u" VALUES "_qs + list.join(u", "_qs));
    };
    const auto write = [&](Statement &q, size_t from, size_t count) {
        for (size_t i = 0; i < count; ++i)
            q.bind(static_cast<int>(i) + 1, values[from + i]);
        q.run();
        q.reset();
    };
    // The statement of a full thousand rows is prepared once and run for each of them: making
    // it (a long text with thousands of parameters) costs as much as running it.
    const size_t perStatement = rowsPerStatement * static_cast<size_t>(columns);
    const size_t fullStatements = values.size() / perStatement;
    if (fullStatements > 0) {
        Statement full = statementOf(rowsPerStatement);
        for (size_t n = 0; n < fullStatements; ++n)
            write(full, n * perStatement, perStatement);
    }
    if (const size_t rest = values.size() % perStatement; rest > 0) {
        Statement last = statementOf(rest / static_cast<size_t>(columns));
        write(last, fullStatements * perStatement, rest);
    }
}

void RefreshPlannerStatistics(Database &db, const QStringList &tables)
{
    if (db.isServer() && !tables.isEmpty())
        db.execute(u"ANALYZE "_qs + tables.join(u", "_qs));
}
