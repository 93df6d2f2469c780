#include "store/SqliteEngine.h"

#include "store/StoreCodes.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

QString engineMessage(sqlite3 *db)
{
    // A null handle means sqlite3_open_v2 could not even allocate a connection, so there is no
    // handle to ask for an error text.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QString busyMessage()
{
    return QStringLiteral("他の端末がデータを使用中です。");
}

// A run that gave up waiting names the file rather than the statement it was at.
[[noreturn]] void throwEngineError(sqlite3 *db, const QString &path, const QString &source, const QString &message)
{
    // The extended code is read, so StoreCode::isBusy also receives variants of SQLITE_BUSY; with
    // no handle at all the error is reported as misuse.
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
    if (StoreCode::isBusy(code))
        throw StoreError(code, path, busyMessage());
    throw StoreError(code, source, message);
}

// Identifiers (an alias, a schema) cannot be bound; only plain names are accepted.
void requirePlainName(const QString &name, const QString &what)
{
    // Any non-letter, non-digit character other than '_' is refused: "y2026" passes, "a;b" or "a
    // b" throws. isLetterOrNumber is Unicode-aware, and an empty name passes the loop.
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            throw StoreError(StoreCode::Misuse, name, what);
}

// A finished work file takes the target's name in one step; an earlier file of that name is
// replaced whole. A failure removes the work file.
void moveIntoPlace(const QString &work, const QString &target)
{
    // std::rename replaces an existing target where the platform allows it, which QFile::rename
    // never does.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(work);
        throw StoreError(StoreCode::CantOpen, target, QStringLiteral("ファイルを書けません。"));
    }
}

void removeWorkFile(const QString &work)
{
    QFile::remove(work);
    // With journal_mode DELETE, SQLite keeps a rollback journal next to the database under its
    // name plus "-journal", so a broken-off copy can leave both files behind.
    QFile::remove(work + QStringLiteral("-journal"));
}

// The bytes of the database file behind the connection, read through the engine's own open
// file: a second handle on the file would, when closed, drop the locks the engine holds.
void copyFileOf(sqlite3 *db, const QString &dbPath, const QString &targetPath)
{
    sqlite3_file *file = nullptr;
    // SQLITE_FCNTL_FILE_POINTER hands back the sqlite3_file the connection already has open; a
    // null pMethods means that file is not open.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw StoreError(StoreCode::Misuse, dbPath, QStringLiteral("データベースのファイルを読めません。"));
    sqlite3_int64 size = 0;
    int rc = file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK)
        throw StoreError(rc, dbPath, QString::fromUtf8(sqlite3_errstr(rc)));
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly))
        throw StoreError(StoreCode::CantOpen, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
    // Reads go in 64 KiB chunks, with n clamped to the bytes left: a 150000-byte file is read as
    // 65536, 65536 and 18928 bytes.
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(buffer.size(), size - offset));
        rc = file->pMethods->xRead(file, buffer.data(), n, offset);
        if (rc != SQLITE_OK)
            throw StoreError(rc, dbPath, QString::fromUtf8(sqlite3_errstr(rc)));
        if (out.write(buffer.constData(), n) != n)
            throw StoreError(StoreCode::IoError, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
        offset += n;
    }
    // QSaveFile writes to a temporary file and replaces targetPath only here, so any throw before
    // this line leaves an earlier file at targetPath as it was.
    if (!out.commit())
        throw StoreError(StoreCode::IoError, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
}

QString fromUtf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

class SqliteStatement : public EngineStatement
{
public:
    SqliteStatement(SqliteEngine &engine, const QString &sql)
        : m_engine(engine)
        , m_sql(sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        // A failed prepare goes to engine.fail, which throws the engine's current error. Text
        // holding only whitespace or comments prepares successfully but yields a null statement,
        // which the check below catches.
        if (sqlite3_prepare_v2(engine.handle(), utf8.constData(), static_cast<int>(utf8.size()), &m_stmt, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            engine.fail(sql);
        }
        if (!m_stmt)
            throw StoreError(StoreCode::Misuse, sql, QStringLiteral("SQL 文がありません。"));
    }
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    void bind(int index, const Value &value) override
    {
        int rc;
        if (value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else if (value.isInteger()) {
            rc = sqlite3_bind_int64(m_stmt, index, value.toInt64());
        } else if (value.isReal()) {
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        } else {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is destroyed at the end
            // of this block, before any step.
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            m_engine.fail(m_sql);
    }

    bool step() override
    {
        // m_started makes each execution count once as a round trip, however many rows it steps
        // through; reset clears the flag so the next execution counts again.
        if (!m_started) {
            m_started = true;
            m_engine.countStatement();
        }
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // Any other result, including SQLITE_BUSY after onBusy gave up, throws here; fail never
        // returns, so this path needs no return value.
        m_engine.fail(m_sql);
    }

    int run() override
    {
        while (step()) {
        }
        // sqlite3_changes is per connection and reports the latest INSERT, UPDATE or DELETE, so
        // for a statement of another kind it gives the count left by an earlier one.
        return sqlite3_changes(m_engine.handle());
    }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        // sqlite3_reset keeps the bound values, so clearing them is a separate step; afterwards
        // every parameter is NULL until it is bound again.
        sqlite3_clear_bindings(m_stmt);
        m_started = false;
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int index) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, index)); }

    Value column(int index) const override
    {
        switch (sqlite3_column_type(m_stmt, index)) {
        case SQLITE_INTEGER:
            return Value(static_cast<long long>(sqlite3_column_int64(m_stmt, index)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(m_stmt, index));
        case SQLITE_TEXT: {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
            return Value(QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index)));
        }
        // A blob is decoded as UTF-8 text, so Value holds it as a string, as it holds TEXT.
        case SQLITE_BLOB:
            return Value(QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(m_stmt, index)),
                                           sqlite3_column_bytes(m_stmt, index)));
        default:
            return Value();
        }
    }

private:
    SqliteEngine &m_engine;
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_started = false;
};

} // namespace

int SqliteEngine::onBusy(void *self, int count)
{
    // Returning 0 tells SQLite to stop waiting, so the statement fails with SQLITE_BUSY; returning
    // 1 makes it retry the lock. count is how many times the handler has already been called for
    // this lock.
    auto *engine = static_cast<SqliteEngine *>(self);
    Database &db = engine->m_owner;
    // Outside a transaction every statement is a run of its own; inside one the engine may
    // meet the lock many times (each time the page cache spills, then at the commit), and
    // all of those waits count against the one limit.
    if (db.transactionDepth() == 0 && count == 0)
        db.startRun();
    if (!db.mayWaitOn())
        return 0;
    // The pause grows 5 ms per call up to 100 ms: count 0 gives 5, count 3 gives 20, count 19 or
    // more gives 100. It is never under 1 ms and never longer than the time left, so with 12 ms
    // left at count 5, min(6,20)*5 = 30 is clamped to 12.
    const int pause = static_cast<int>(std::clamp<long long>(db.waitLeft().count(), 1, std::min(count + 1, 20) * 5));
    const auto start = std::chrono::steady_clock::now();
    sqlite3_sleep(pause);
    // The time actually slept is measured, since sqlite3_sleep may sleep longer than asked.
    db.addWaited(std::chrono::steady_clock::now() - start);
    return 1;
}

SqliteEngine::SqliteEngine(Database &owner, const QString &path, Database::OpenMode mode)
    : m_owner(owner)
    , m_path(path)
{
    // Existence is checked before opening, because CreateIfMissing would make the file; existed
    // later decides whether there is anything to quick-check.
    const bool existed = QFileInfo::exists(path);
    if (!existed && mode == Database::OpenMode::ExistingOnly)
        throw StoreError(StoreCode::CantOpen, path, QStringLiteral("ファイルが見つかりません。"));
    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection mutex, so the connection must not be used
    // by two threads at once.
    int flags = (mode == Database::OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                | SQLITE_OPEN_NOMUTEX;
    if (mode == Database::OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(m_db);
        // A failed open may still return a handle, which has to be freed after its message is
        // read.
        sqlite3_close(m_db);
        throw StoreError(rc, path, msg);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // The busy handler receives this engine, and through m_owner it reaches the Database whose run
    // the waits are charged to.
    sqlite3_busy_handler(m_db, &SqliteEngine::onBusy, this);
    try {
        // Reading the schema is the first touch of the file: a foreign file fails here
        // with SQLITE_NOTADB before anything could be written to it.
        executeScript(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (existed) {
            QString problem;
            if (!quickCheck(&problem))
                throw StoreError(StoreCode::Corrupt, path, QStringLiteral("データベースが壊れています: ") + problem);
        }
        if (mode != Database::OpenMode::ReadOnly)
            executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"));
        // Set on every connection: foreign keys are not enforced, and LIKE ignores ASCII case.
        executeScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA case_sensitive_like=OFF;"));
    } catch (const StoreError &e) {
        // close_v2 defers the close until every statement of the connection is finalised, instead
        // of failing.
        sqlite3_close_v2(m_db);
        throw StoreError(e.number(), path, e.description());
    }
}

SqliteEngine::~SqliteEngine()
{
    sqlite3_close_v2(m_db);
}

void SqliteEngine::fail(const QString &source) const
{
    throwEngineError(m_db, m_path, source, engineMessage(m_db));
}

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString &sql)
{
    return std::make_unique<SqliteStatement>(*this, sql);
}

void SqliteEngine::executeScript(const QString &sql)
{
    // A script counts as one round trip however many statements it holds.
    ++m_statements;
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_db);
        sqlite3_free(err);
        // The SQL named as the source is cut to its first 200 characters.
        throwEngineError(m_db, m_path, sql.left(200), msg);
    }
}

void SqliteEngine::begin()
{
    // IMMEDIATE takes the write lock at once, so a wait on another connection happens at begin,
    // through onBusy, and not at the first write inside the transaction.
    executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteEngine::commit()
{
    executeScript(QStringLiteral("COMMIT"));
}

void SqliteEngine::rollback()
{
    executeScript(QStringLiteral("ROLLBACK"));
}

void SqliteEngine::savepoint(const QString &name)
{
    executeScript(QStringLiteral("SAVEPOINT ") + name);
}

void SqliteEngine::release(const QString &name)
{
    executeScript(QStringLiteral("RELEASE ") + name);
}

void SqliteEngine::rollbackTo(const QString &name)
{
    // ROLLBACK TO undoes back to the savepoint but leaves it open; the RELEASE removes it, so a
    // name "sp" leaves no savepoint behind, as release would. Savepoint names are not checked
    // here.
    executeScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name));
}

QStringList SqliteEngine::tables(const QString &schema)
{
    // An empty schema means "main". The name goes into the SQL text, so it must pass the
    // plain-name check.
    const QString from = schema.isEmpty() ? QStringLiteral("main") : schema;
    requirePlainName(from, QStringLiteral("不正なスキーマ名です。"));
    QStringList names;
    SqliteStatement st(*this, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                             "AND name NOT LIKE 'sqlite_%' ORDER BY name").arg(from));
    while (st.step())
        names << st.column(0).toString();
    return names;
}

QStringList SqliteEngine::columns(const QString &table)
{
    QStringList names;
    SqliteStatement st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    while (st.step())
        names << st.column(0).toString();
    return names;
}

// The statement is prepared but never stepped. For a column that is an expression, the table,
// origin and database names are null, and fromUtf8 turns them into empty strings.
std::vector<ColumnOrigin> SqliteEngine::describe(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(sql);
    }
    if (!stmt)
        throw StoreError(StoreCode::Misuse, sql, QStringLiteral("SQL 文がありません。"));
    std::vector<ColumnOrigin> cols;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        cols.push_back({fromUtf8(sqlite3_column_name(stmt, i)), fromUtf8(sqlite3_column_table_name(stmt, i)),
                        fromUtf8(sqlite3_column_origin_name(stmt, i)), fromUtf8(sqlite3_column_database_name(stmt, i))});
    sqlite3_finalize(stmt);
    return cols;
}

int SqliteEngine::storeVersion()
{
    SqliteStatement st(*this, QStringLiteral("PRAGMA user_version"));
    // A new file has user_version 0; no row at all also gives 0.
    return st.step() ? st.column(0).toInt() : 0;
}

void SqliteEngine::setStoreVersion(int version)
{
    executeScript(QStringLiteral("PRAGMA user_version = ") + QString::number(version));
}

bool SqliteEngine::quickCheck(QString *problem)
{
    SqliteStatement st(*this, QStringLiteral("PRAGMA quick_check"));
    // No row counts as a failed check and leaves problem untouched; only the first reported
    // problem is kept.
    if (!st.step())
        return false;
    const QString first = st.column(0).toString();
    if (first == QLatin1String("ok"))
        return true;
    if (problem)
        *problem = first;
    return false;
}

void SqliteEngine::setDurable(bool durable)
{
    // OFF skips the syncs; durable restores the FULL set when the file was opened.
    executeScript(durable ? QStringLiteral("PRAGMA synchronous=FULL") : QStringLiteral("PRAGMA synchronous=OFF"));
}

// The table is not used: secure_delete applies to the whole connection for the duration of write.
void SqliteEngine::eraseReplacedValues(const QString &, const std::function<void()> &write)
{
    // The engine overwrites the bytes it frees with zeros for this write, whatever the
    // connection's default.
    SqliteStatement st(*this, QStringLiteral("PRAGMA secure_delete"));
    const int before = st.step() ? st.column(0).toInt() : 0;
    // The restore text is built from the value read before switching, so the earlier setting comes
    // back whether write returns or throws.
    const QString restore = QStringLiteral("PRAGMA secure_delete = ") + QString::number(before);
    executeScript(QStringLiteral("PRAGMA secure_delete = ON"));
    try {
        write();
    } catch (...) {
        executeScript(restore);
        throw;
    }
    executeScript(restore);
}

void SqliteEngine::attach(const QString &path, const QString &alias)
{
    requirePlainName(alias, QStringLiteral("不正な別名です。"));
    if (!QFileInfo::exists(path))
        throw StoreError(StoreCode::CantOpen, path, QStringLiteral("ファイルが見つかりません。"));
    SqliteStatement st(*this, QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
    st.bind(1, path);
    st.run();
}

void SqliteEngine::detach(const QString &alias)
{
    requirePlainName(alias, QStringLiteral("不正な別名です。"));
    executeScript(QStringLiteral("DETACH DATABASE %1").arg(alias));
}

void SqliteEngine::backupTo(const QString &targetPath, int applicationId)
{
    // The work file sits beside the target: "x.db" is copied first to "x.db.tmp".
    const QString work = targetPath + QStringLiteral(".tmp");
    removeWorkFile(work); // left by a copy that broke off
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(work.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(target);
        sqlite3_close(target);
        removeWorkFile(work);
        throw StoreError(rc, targetPath, msg);
    }
    // This connection is the source and the new file is the destination.
    sqlite3_backup *b = sqlite3_backup_init(target, "main", m_db, "main");
    if (!b) {
        const QString msg = engineMessage(target);
        const int code = sqlite3_extended_errcode(target);
        sqlite3_close(target);
        removeWorkFile(work);
        throw StoreError(code, targetPath, msg);
    }
    // A new run starts, so the busy waits during the copy count against their own limit.
    m_owner.startRun();
    // -1 copies every page in one step; only SQLITE_DONE means the copy is complete.
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) {
        // application_id is written into the copy only, after its pages are in, so this file's own
        // header is left as it was.
        const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(applicationId);
        if (sqlite3_exec(target, mark.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            rc = sqlite3_extended_errcode(target);
    }
    sqlite3_close(target);
    if (rc != SQLITE_DONE) {
        removeWorkFile(work);
        // A busy result came from the lock on this file, so the error names m_path, not the
        // target.
        if (StoreCode::isBusy(rc))
            throw StoreError(rc, m_path, busyMessage());
        throw StoreError(rc, targetPath, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    moveIntoPlace(work, targetPath);
}

void SqliteEngine::replaceWith(const QString &sourcePath, const QString &keptAsidePath)
{
    // Replacing is refused while the owning Database has a transaction open.
    if (m_owner.transactionDepth() != 0)
        throw StoreError(StoreCode::Misuse, m_path, QStringLiteral("データベースを入れ替えられません。"));
    sqlite3 *source = nullptr;
    int rc = sqlite3_open_v2(sourcePath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // An empty source would be copied at the first step, before anything is kept aside.
        sqlite3_stmt *pages = nullptr;
        rc = sqlite3_prepare_v2(source, "PRAGMA page_count", -1, &pages, nullptr);
        // A zero-length file opens as an empty SQLite database with 0 pages; it is rejected here
        // as not a database.
        const bool empty = rc != SQLITE_OK || sqlite3_step(pages) != SQLITE_ROW || sqlite3_column_int64(pages, 0) < 1;
        sqlite3_finalize(pages);
        if (empty)
            rc = SQLITE_NOTADB;
    }
    if (rc != SQLITE_OK) {
        const QString msg = source ? engineMessage(source) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(source);
        throw StoreError(rc, sourcePath, msg);
    }
    // The direction is reversed from backupTo: this connection is the destination.
    sqlite3_backup *b = sqlite3_backup_init(m_db, "main", source, "main");
    if (!b) {
        sqlite3_close(source);
        fail(m_path);
    }
    // giveUp always throws, so every path through it ends the replacement; finishing the backup
    // releases the lock the copy took.
    const auto giveUp = [&](int code, const QString &where, const QString &message) {
        sqlite3_backup_finish(b); // rolls back whatever the copy began
        sqlite3_close(source);
        throw StoreError(code, where, StoreCode::isBusy(code) ? busyMessage() : message);
    };
    // The first step copies nothing: it takes the exclusive lock on this file (waiting as
    // every run waits), which the copy holds until it is done.
    m_owner.startRun();
    rc = sqlite3_backup_step(b, 0);
    if (rc != SQLITE_OK)
        giveUp(rc, m_path, QString::fromUtf8(sqlite3_errstr(rc)));
    try {
        // The current file is copied while the exclusive lock is held, so keptAsidePath holds
        // exactly the pages about to be overwritten.
        copyFileOf(m_db, m_path, keptAsidePath);
    } catch (const StoreError &e) {
        giveUp(e.number(), e.source(), e.description());
    }
    // All source pages are copied into this file in one step; anything but SQLITE_DONE abandons
    // the replacement.
    rc = sqlite3_backup_step(b, -1);
    if (rc != SQLITE_DONE)
        giveUp(rc, m_path, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_backup_finish(b);
    sqlite3_close(source);
}

void SqliteEngine::compact()
{
    // VACUUM rewrites the whole file under an exclusive lock; the new run bounds the wait for it.
    m_owner.startRun();
    executeScript(QStringLiteral("VACUUM"));
}
