#pragma once

#include "store/Database.h"
#include "store/Engine.h"

#include <QString>

struct sqlite3;

// The embedded engine: one SQLite store file per fiscal year, through the C API. The busy
// handler counts every wait of a run against the connection's bounded wait.
class SqliteEngine : public Engine
{
public:
    // Opens the file (see Database::open); throws StoreError naming it.
    SqliteEngine(Database &owner, const QString &path, Database::OpenMode mode);
    ~SqliteEngine() override;

    Kind kind() const override { return Kind::Embedded; }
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
    QString rowIdColumn() const override { return QStringLiteral("rowid"); }
    QString rowIdMatch() const override { return QStringLiteral("rowid = ?"); }
    Value rowIdParameter(int64_t rowId) const override { return Value(static_cast<long long>(rowId)); }
    int storeVersion() override;
    void setStoreVersion(int version) override;
    bool quickCheck(QString *problem) override;
    void setDurable(bool durable) override;
    void eraseReplacedValues(const QString &table, const std::function<void()> &write) override;
    int64_t roundTrips() const override { return m_statements; }

    void attach(const QString &path, const QString &alias);
    void detach(const QString &alias);
    void backupTo(const QString &targetPath, int applicationId);
    void replaceWith(const QString &sourcePath, const QString &keptAsidePath);
    void compact();

    sqlite3 *handle() const { return m_db; }
    // Throws the StoreError for the engine's current error of this connection.
    [[noreturn]] void fail(const QString &source) const;
    void countStatement() { ++m_statements; }

private:
    static int onBusy(void *self, int count);

    Database &m_owner;
    sqlite3 *m_db = nullptr;
    QString m_path;
    int64_t m_statements = 0;
};
