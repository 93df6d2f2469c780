/*
 * Statement forwards every call to the EngineStatement that the open Database's engine prepared,
 * so the same binding and stepping code runs on whichever engine backs the database. It adds only
 * the check that the database is open, binding a list of values by position, and lookup of columns
 * by name.
 */
#include "store/Statement.h"

#include "store/Database.h"
#include "store/Engine.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

Statement::Statement(Database &db, const QString &sql)
    : m_sql(sql)
{
    if (!db.isOpen())
        throw StoreError(StoreCode::Misuse, sql, QStringLiteral("データベースが開かれていません。"));
    m_stmt = db.engine().prepare(sql);
}

Statement::~Statement() = default;
Statement::Statement(Statement &&other) noexcept = default;
Statement &Statement::operator=(Statement &&other) noexcept = default;

Statement &Statement::bind(int index, const Value &value)
{
    m_stmt->bind(index, value);
    return *this;
}

Statement &Statement::bindAll(std::initializer_list<Value> values)
{
    // Values take positions from 1 in order: {a, b} binds a to 1 and b to 2. Parameters beyond the
    // list are left as they were.
    int i = 1;
    for (const Value &v : values)
        bind(i++, v);
    return *this;
}

Statement &Statement::bindAll(const std::vector<Value> &values)
{
    int i = 1;
    for (const Value &v : values)
        bind(i++, v);
    return *this;
}

bool Statement::step()
{
    return m_stmt->step();
}

int Statement::run()
{
    return m_stmt->run();
}

void Statement::reset()
{
    m_stmt->reset();
}

int Statement::columnCount() const
{
    return m_stmt->columnCount();
}

QString Statement::columnName(int index) const
{
    return m_stmt->columnName(index);
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    // The search is linear and ignores case; when two columns share a name, as in a join, the
    // first one wins.
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value Statement::column(int index) const
{
    return m_stmt->column(index);
}

Value Statement::column(const QString &name) const
{
    const int i = columnIndex(name);
    // Unlike columnIndex, a name that is not found throws a Range error naming the statement's
    // SQL.
    if (i < 0)
        throw StoreError(StoreCode::Range, m_sql, QStringLiteral("項目がありません: ") + name);
    return column(i);
}
