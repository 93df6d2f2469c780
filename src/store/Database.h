#pragma once

#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <vector>

struct sqlite3;
class Statement;

// One open SQLite database file: the year database of the office program, or a store that
// a test or rondo-batch opens. Rollback journal (the file may live on a shared folder) and
// synchronous=FULL. Every failure throws StoreError.
//
// Waits for a file another program holds are bounded: one run (a transaction, or one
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

    // Asked when a run has waited its limit for the file at path: true waits once more.
    using BusyPrompt = std::function<bool(const QString &path)>;
    // The prompt of every connection of the program (the screens' retry/cancel window).
    static void setBusyPrompt(BusyPrompt prompt);

    static constexpr std::chrono::milliseconds defaultWaitLimit{5000};
    void setWaitLimit(std::chrono::milliseconds limit) { m_waitLimit = limit; }
    std::chrono::milliseconds waitLimit() const { return m_waitLimit; }

    Database() = default;
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file. An existing file that is not a database, or that fails the quick
    // integrity check, is refused with a StoreError naming the file and is left untouched.
    void open(const QString &path, OpenMode mode = OpenMode::ExistingOnly);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &path() const { return m_path; }

    // Runs one statement with bound parameters (no rows expected). Returns the rows changed.
    int execute(const QString &sql, std::initializer_list<Value> params = {});
    int execute(const QString &sql, const std::vector<Value> &params);
    // Runs several statements of fixed text (schema scripts); takes no parameters.
    void executeScript(const QString &sql);
    // The first column of the first row, or Null when there is no row.
    Value scalar(const QString &sql, std::initializer_list<Value> params = {});
    Value scalar(const QString &sql, const std::vector<Value> &params);

    Statement prepare(const QString &sql);

    int64_t lastInsertRowId() const;

    // Table names of the main database (or of an attached one), in name order.
    QStringList tables(const QString &schema = QStringLiteral("main"));
    bool hasTable(const QString &name, const QString &schema = QStringLiteral("main"));

    // Attaches another database file under an alias (the previous year's file at year end).
    void attach(const QString &path, const QString &alias);
    void detach(const QString &alias);

    // PRAGMA quick_check: true when the file is sound; the first problem goes to *problem.
    bool quickCheck(QString *problem = nullptr);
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

    // Nesting depth of Transaction scopes; Transaction uses it for savepoints.
    int transactionDepth() const { return m_depth; }

    sqlite3 *handle() const { return m_db; }
    // Throws the StoreError for the engine's current error of this connection.
    [[noreturn]] void fail(const QString &source) const;

private:
    friend class Transaction;
    static int onBusy(void *self, int count);
    // A new run starts with its whole wait limit.
    void startRun();

    sqlite3 *m_db = nullptr;
    QString m_path;
    int m_depth = 0;
    std::chrono::milliseconds m_waitLimit = defaultWaitLimit;
    std::chrono::steady_clock::duration m_waited{};
    bool m_gaveUp = false;
};
