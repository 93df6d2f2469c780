#pragma once

#include "store/Engine.h"
#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

struct sqlite3;
class Statement;
class SqliteEngine;
class PgEngine;

// One open database: a year store file of the office program (the embedded engine, SQLite),
// or the office's database on a PostgreSQL server with one schema per fiscal year (the server
// engine). Every failure throws StoreError with a number of StoreCodes.h.
//
// A store file uses a rollback journal (the file may live on a shared folder) and
// synchronous=FULL. On the server every write transaction takes the office's lock of the year
// (a transaction-scoped advisory lock), which is what the file's write lock does.
//
// Waits for a store another program holds are bounded: one run (a transaction, or one
// statement outside a transaction) waits at most waitLimit() in all, however often the
// engine meets the lock on its way. Then the busy prompt, when one is set, decides between
// waiting once more and giving up; without one (rondo-batch) the run gives up. Giving up
// throws a StoreError "他の端末がデータを使用中です。" and the transaction rolls back.
class Database
{
public:
    // ReadOnly: an existing file opened without any right to write, as a store on read-only
    // media or without write permission opens (the engine falls back to reading only).
    enum class OpenMode { ExistingOnly, CreateIfMissing, ReadOnly };

    // Asked when a run has waited its limit for the store at path: true waits once more.
    using BusyPrompt = std::function<bool(const QString &path)>;
    // The prompt of every connection of the program (the screens' retry/cancel window).
    static void setBusyPrompt(BusyPrompt prompt);

    static constexpr std::chrono::milliseconds defaultWaitLimit{5000};
    void setWaitLimit(std::chrono::milliseconds limit) { m_waitLimit = limit; }
    std::chrono::milliseconds waitLimit() const { return m_waitLimit; }

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens a store file. An existing file that is not a database, or that fails the quick
    // integrity check, is refused with a StoreError naming the file and is left untouched.
    void open(const QString &path, OpenMode mode = OpenMode::ExistingOnly);
    // Connects to the office's database on a server (a libpq URL without a password; see
    // ServerOffice.h), with the search path on `schema` (a year's schema; empty: none yet).
    void openServer(const QString &url, const QString &schema = QString());
    void close();
    bool isOpen() const { return m_engine != nullptr; }
    // The store file, or the server URL.
    const QString &path() const { return m_path; }
    bool isServer() const { return m_engine && m_engine->kind() == Engine::Kind::Server; }
    // The server engine's year schema the connection works on ("" on a store file).
    const QString &schema() const { return m_schema; }
    // Makes `schema` the one the connection's statements reach (the target year).
    void useSchema(const QString &schema);

    // Runs one statement with bound parameters (no rows expected). Returns the rows changed.
    int execute(const QString &sql, std::initializer_list<Value> params = {});
    int execute(const QString &sql, const std::vector<Value> &params);
    // Runs several statements of fixed text (schema scripts); takes no parameters.
    void executeScript(const QString &sql);
    // The first column of the first row, or Null when there is no row.
    Value scalar(const QString &sql, std::initializer_list<Value> params = {});
    Value scalar(const QString &sql, const std::vector<Value> &params);

    Statement prepare(const QString &sql);

    // Table names of the store (or of an attached store file, or "temp": the connection's
    // own work tables), in name order.
    QStringList tables(const QString &schema = QString());
    bool hasTable(const QString &name, const QString &schema = QString());
    // The column names of a table of the store in their order; none for a table not there.
    QStringList columns(const QString &table);

    // How many of the ordered store upgrades the store has.
    int storeVersion();
    void setStoreVersion(int version);

    // Attaches another store file under an alias (the previous year's file at year end).
    void attach(const QString &path, const QString &alias);
    void detach(const QString &alias);

    // Whether the store is sound; the first problem goes to *problem.
    bool quickCheck(QString *problem = nullptr);
    // Off: commits are not waited for until they are on the disk. For throw-away stores.
    void setDurable(bool durable);
    // Runs `write`, which replaces or deletes values of `table` (a password), so that the old
    // values' bytes do not stay readable in the store.
    void eraseReplacedValues(const QString &table, const std::function<void()> &write);

    // Store files only:
    // Copies the whole open database into a file through the online backup API: a consistent
    // state even while others write. The copy is written under the work name targetPath +
    // ".tmp" and moved into place when complete, so an earlier file of that name is replaced
    // whole or not at all; the caller has checked that it may be replaced. The copy's header
    // carries applicationId (PRAGMA application_id).
    void backupTo(const QString &targetPath, int applicationId = 0);
    // Replaces the whole content of the open database by that of the database file at
    // sourcePath, in one transaction of the engine: a kill at any moment leaves either the old
    // or the new content (the next open rolls an unfinished one back). Every other program
    // keeps its connection and sees the new content. Before anything changes, the file as it
    // stands under the exclusive lock is copied to keptAsidePath (written under a work name,
    // moved into place when complete). Takes the file's exclusive lock within the bounded wait:
    // while another program reads or writes the store, it gives up with the usual
    // "他の端末がデータを使用中です。" and nothing changes. Not inside a Transaction.
    void replaceWith(const QString &sourcePath, const QString &keptAsidePath);
    // Compacts the store file in place (VACUUM) within the bounded wait.
    void compact();
    // The SQLite connection of a store file (nullptr on the server).
    sqlite3 *sqliteHandle() const;

    // Server only: the connection's engine, for the year-store operations of store/.
    PgEngine &server();

    // Nesting depth of Transaction scopes; Transaction uses it for savepoints.
    int transactionDepth() const { return m_depth; }
    // The statements sent to the engine and waited for (a server round trip each).
    int64_t roundTrips() const { return m_engine ? m_engine->roundTrips() : 0; }

    Engine &engine() const;

private:
    friend class Transaction;
    friend class SqliteEngine;
    friend class PgEngine;

    // A new run starts with its whole wait limit.
    void startRun();
    // An engine met the lock: whether the run waits on. Once the limit is used up the busy
    // prompt decides (yes: a new limit); without one, or on its no, the run gives up.
    bool mayWaitOn();
    std::chrono::milliseconds waitLeft() const;
    void addWaited(std::chrono::steady_clock::duration waited) { m_waited += waited; }
    bool gaveUp() const { return m_gaveUp; }

    std::unique_ptr<Engine> m_engine;
    QString m_path;
    QString m_schema;
    int m_depth = 0;
    std::chrono::milliseconds m_waitLimit = defaultWaitLimit;
    std::chrono::steady_clock::duration m_waited{};
    bool m_gaveUp = false;
};
