#pragma once

#include "store/Engine.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

class Database;
struct pg_conn;
struct pg_result;

// The server engine: the office's database on PostgreSQL through libpq, one schema per fiscal
// year ("y2026") reached through the search path, and the schema "rondo" holding the year the
// office works in and the store version of each year (ServerOffice.h).
//
// What the embedded engine does through its file, this one does so:
//  - `?` parameters become $1, $2 ... (not inside quoted text, quoted names or comments), and
//    every statement is prepared once per connection and reused by its text;
//  - a write transaction takes the office's advisory lock of the year, waiting at most what is
//    left of the run's bounded wait (lock_timeout), then the busy prompt decides; a write
//    statement outside a transaction is a transaction of its own and waits the same way;
//  - a single-row INSERT ... VALUES inside a transaction is sent without waiting for its answer
//    (pipeline mode): the answers are read, and a failure thrown, at the next statement whose
//    answer the program needs, at the latest at the commit;
//  - a commit the server answers with ROLLBACK (an earlier statement failed) throws;
//  - numbers come back as the program's integers: an exact numeric (SUM of a bigint) is read
//    as an integer when it has no fraction, a boolean as 1 or 0;
//  - a row of an updatable recordset is named by its ctid, which a change of the row renews;
//  - the connection's work tables live in its temporary schema (pg_temp), which the search
//    path reaches before the year's schema.
class PgEngine : public Engine
{
public:
    // Connects (the URL carries no password; libpq reads it from the user's pgpass). Throws
    // StoreError CantOpen (or Auth) with the server's reason.
    PgEngine(Database &owner, const QString &url);
    ~PgEngine() override;

    Kind kind() const override { return Kind::Server; }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    void executeScript(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    void savepoint(const QString &name) override;
    void release(const QString &name) override;
    void rollbackTo(const QString &name) override;
    QStringList tables(const QString &schema) override;
    QStringList columns(const QString &table) override;
    std::vector<ColumnOrigin> describe(const QString &sql) override;
    QString rowIdColumn() const override { return QStringLiteral("ctid"); }
    QString rowIdMatch() const override { return QStringLiteral("ctid = CAST(? AS tid)"); }
    Value rowIdParameter(int64_t rowId) const override;
    int storeVersion() override;
    void setStoreVersion(int version) override;
    bool quickCheck(QString *problem) override;
    void setDurable(bool durable) override;
    void eraseReplacedValues(const QString &table, const std::function<void()> &write) override;
    int64_t roundTrips() const override { return m_roundTrips; }

    // The search path: the year's schema (a plain name) and nothing else. A transaction then
    // locks that year.
    void useSchema(const QString &schema);
    // Snapshot reads: the transaction sees one state of the whole database from its first
    // statement on (for a backup written while others work). Instead of begin().
    void beginSnapshot();

    // --- for the statements of this engine ---
    struct Prepared
    {
        QByteArray name;
        int parameters = 0;
        bool deferrable = false; // a single-row INSERT ... VALUES
    };
    // The statement of this (already translated) text with its number of parameters,
    // prepared on first use.
    Prepared prepared(const QString &sql, int parameters);
    // A write statement outside a transaction: a run of its own, begun as a transaction.
    void beginRun();
    // Runs a prepared statement and returns its result (owned by the caller), or queues it
    // without waiting (`deferred`: nullptr back).
    pg_result *execute(const Prepared &statement, const std::vector<QByteArray> &values,
                       const std::vector<bool> &nulls, const QString &sql, bool deferred);
    bool inTransaction() const;
    // Reads the answers of the statements sent without waiting; throws the first failure.
    void flush();
    [[noreturn]] void fail(pg_result *result, const QString &source);

private:
    pg_result *exec(const QString &sql, const QString &source = QString());
    void execCommand(const QString &sql);
    // Takes the year's lock at the start of the open transaction within the bounded wait.
    void lockYear();
    int lockedYear() const;

    Database &m_owner;
    pg_conn *m_conn = nullptr;
    QString m_schema;
    QHash<QString, Prepared> m_prepared;
    QHash<unsigned, std::vector<QString>> m_tableColumns; // attribute names by table oid
    QHash<unsigned, std::pair<QString, QString>> m_tableNames; // oid -> (schema, table)
    int m_nextName = 0;
    int m_pending = 0;                   // statements sent without waiting
    std::vector<QString> m_pendingPrepared; // statement texts prepared within the pipeline
    int64_t m_roundTrips = 0;
};

// The statement text for the server: each `?` outside quoted text ('...'), quoted names
// ("...") and comments (-- and /* */) becomes $1, $2 ... in order. *count gets their number.
QString ServerPlaceholders(const QString &sql, int *count = nullptr);
