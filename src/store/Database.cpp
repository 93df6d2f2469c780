/*
 * Owns one connection's engine, either an SQLite store file or a PostgreSQL server, and forwards
 * store operations to it. engine(), fileEngine and server() throw StoreError Misuse when nothing
 * is open or the engine is of the wrong kind. It also holds the bounded wait of a run: startRun
 * resets it, mayWaitOn and waitLeft consult it, and the busy prompt shared by the whole program
 * decides whether a spent limit starts again.
 */
#include "store/Database.h"

#include "store/PgEngine.h"
#include "store/ServerOffice.h"
#include "store/SqliteEngine.h"
#include "store/Statement.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

namespace {

Database::BusyPrompt &busyPrompt()
{
    // One function-local prompt is shared by every Database of the program.
    static Database::BusyPrompt prompt;
    return prompt;
}

} // namespace

void Database::setBusyPrompt(BusyPrompt prompt)
{
    busyPrompt() = std::move(prompt);
}

Database::Database() = default;

Database::~Database()
{
    close();
}

void Database::startRun()
{
    m_waited = {};
    m_gaveUp = false;
}

bool Database::mayWaitOn()
{
    // A run that gave up stays given up until the next startRun, without asking again.
    if (m_gaveUp)
        return false;
    if (m_waited >= m_waitLimit) {
        // A yes grants a fresh full limit; no prompt, or a no, ends the run.
        if (!busyPrompt() || !busyPrompt()(m_path)) {
            m_gaveUp = true;
            return false;
        }
        m_waited = {};
    }
    return true;
}

std::chrono::milliseconds Database::waitLeft() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_waitLimit - m_waited);
    // At least one millisecond, even when the time waited has run past the limit.
    return std::max(left, std::chrono::milliseconds(1));
}

void Database::open(const QString &path, OpenMode mode)
{
    // Should the engine's constructor throw, the earlier close leaves this Database closed.
    close();
    startRun();
    m_engine = std::make_unique<SqliteEngine>(*this, path, mode);
    m_path = path;
}

void Database::openServer(const QString &url, const QString &schema)
{
    close();
    // A password in the URL would be kept and shown with every message naming the store.
    if (const QString refusal = ServerUrlRefusal(url); !refusal.isEmpty())
        throw StoreError(StoreCode::Auth, QString(), refusal);
    startRun();
    m_engine = std::make_unique<PgEngine>(*this, url);
    m_path = url;
    if (!schema.isEmpty())
        useSchema(schema);
}

void Database::useSchema(const QString &schema)
{
    // server() throws on a store file, and m_schema changes only after the engine took the schema.
    server().useSchema(schema);
    m_schema = schema;
}

void Database::close()
{
    m_engine.reset();
    // m_path is kept; engine() names it when refusing a closed Database.
    m_depth = 0;
    m_schema.clear();
}

Engine &Database::engine() const
{
    if (!m_engine)
        throw StoreError(StoreCode::Misuse, m_path, QStringLiteral("データベースが開かれていません。"));
    return *m_engine;
}

int Database::execute(const QString &sql, std::initializer_list<Value> params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.run();
}

int Database::execute(const QString &sql, const std::vector<Value> &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.run();
}

void Database::executeScript(const QString &sql)
{
    engine().executeScript(sql);
}

Value Database::scalar(const QString &sql, std::initializer_list<Value> params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    // Only the first row is stepped; no row gives a default Value.
    return st.step() ? st.column(0) : Value();
}

Value Database::scalar(const QString &sql, const std::vector<Value> &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.step() ? st.column(0) : Value();
}

Statement Database::prepare(const QString &sql)
{
    return Statement(*this, sql);
}

QStringList Database::tables(const QString &schema)
{
    return engine().tables(schema);
}

bool Database::hasTable(const QString &name, const QString &schema)
{
    for (const QString &t : tables(schema))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Database::columns(const QString &table)
{
    return engine().columns(table);
}

int Database::storeVersion()
{
    return engine().storeVersion();
}

void Database::setStoreVersion(int version)
{
    engine().setStoreVersion(version);
}

namespace {

SqliteEngine &fileEngine(const Database &db)
{
    // File-only operations on the server throw Misuse here instead of reaching the engine.
    auto *engine = dynamic_cast<SqliteEngine *>(&db.engine());
    if (!engine)
        throw StoreError(StoreCode::Misuse, db.path(), QStringLiteral("ファイルのデータベースではありません。"));
    return *engine;
}

} // namespace

void Database::attach(const QString &path, const QString &alias)
{
    fileEngine(*this).attach(path, alias);
}

void Database::detach(const QString &alias)
{
    fileEngine(*this).detach(alias);
}

bool Database::quickCheck(QString *problem)
{
    return engine().quickCheck(problem);
}

void Database::setDurable(bool durable)
{
    engine().setDurable(durable);
}

void Database::eraseReplacedValues(const QString &table, const std::function<void()> &write)
{
    engine().eraseReplacedValues(table, write);
}

void Database::backupTo(const QString &targetPath, int applicationId)
{
    fileEngine(*this).backupTo(targetPath, applicationId);
}

void Database::replaceWith(const QString &sourcePath, const QString &keptAsidePath)
{
    fileEngine(*this).replaceWith(sourcePath, keptAsidePath);
}

void Database::compact()
{
    fileEngine(*this).compact();
}

sqlite3 *Database::sqliteHandle() const
{
    // Unlike fileEngine, this gives nullptr rather than throwing, also when nothing is open.
    auto *engine = dynamic_cast<SqliteEngine *>(m_engine.get());
    return engine ? engine->handle() : nullptr;
}

PgEngine &Database::server()
{
    auto *engine = dynamic_cast<PgEngine *>(m_engine.get());
    if (!engine)
        throw StoreError(StoreCode::Misuse, m_path, QStringLiteral("サーバーのデータベースではありません。"));
    return *engine;
}
