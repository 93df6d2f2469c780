#pragma once

#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

struct sqlite3;
class Statement;

// One open SQLite database file: the year database of the office program, or a store that
// a test or rondo-batch opens. Rollback journal (the file may live on a shared folder),
// synchronous=FULL and a busy timeout. Every failure throws StoreError.
class Database
{
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };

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
    // Copies the whole open database into a file through the online backup API.
    void backupTo(const QString &targetPath);
    // Writes a compacted copy of the open database into a file that must not exist yet.
    void vacuumInto(const QString &targetPath);

    // Nesting depth of Transaction scopes; Transaction uses it for savepoints.
    int transactionDepth() const { return m_depth; }

    sqlite3 *handle() const { return m_db; }
    // Throws the StoreError for the engine's current error of this connection.
    [[noreturn]] void fail(const QString &source) const;

private:
    friend class Transaction;
    sqlite3 *m_db = nullptr;
    QString m_path;
    int m_depth = 0;
};
