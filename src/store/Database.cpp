#include "store/Database.h"

#include "store/Statement.h"
#include "store/StoreError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

Database::BusyPrompt &busyPrompt()
{
    static Database::BusyPrompt prompt;
    return prompt;
}

bool isBusy(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

QString engineMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// A run that gave up waiting names the file rather than the statement it was at.
[[noreturn]] void throwEngineError(sqlite3 *db, const QString &path, const QString &source, const QString &message)
{
    const int code = db ? sqlite3_extended_errcode(db) : SQLITE_MISUSE;
    if (isBusy(code))
        throw StoreError(code, path, QStringLiteral("他の端末がデータを使用中です。"));
    throw StoreError(code, source, message);
}

// A finished work file takes the target's name in one step; an earlier file of that name is
// replaced whole. A failure removes the work file.
void moveIntoPlace(const QString &work, const QString &target)
{
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(work);
        throw StoreError(SQLITE_CANTOPEN, target, QStringLiteral("ファイルを書けません。"));
    }
}

void removeWorkFile(const QString &work)
{
    QFile::remove(work);
    QFile::remove(work + QStringLiteral("-journal"));
}

// The bytes of the database file behind the connection, read through the engine's own open
// file: a second handle on the file would, when closed, drop the locks the engine holds.
void copyFileOf(sqlite3 *db, const QString &dbPath, const QString &targetPath)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw StoreError(SQLITE_MISUSE, dbPath, QStringLiteral("データベースのファイルを読めません。"));
    sqlite3_int64 size = 0;
    int rc = file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK)
        throw StoreError(rc, dbPath, QString::fromUtf8(sqlite3_errstr(rc)));
    QSaveFile out(targetPath);
    if (!out.open(QIODevice::WriteOnly))
        throw StoreError(SQLITE_CANTOPEN, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size;) {
        const int n = static_cast<int>(std::min<sqlite3_int64>(buffer.size(), size - offset));
        rc = file->pMethods->xRead(file, buffer.data(), n, offset);
        if (rc != SQLITE_OK)
            throw StoreError(rc, dbPath, QString::fromUtf8(sqlite3_errstr(rc)));
        if (out.write(buffer.constData(), n) != n)
            throw StoreError(SQLITE_IOERR, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
        offset += n;
    }
    if (!out.commit())
        throw StoreError(SQLITE_IOERR, targetPath, QStringLiteral("ファイルを書けません: ") + out.errorString());
}

} // namespace

void Database::setBusyPrompt(BusyPrompt prompt)
{
    busyPrompt() = std::move(prompt);
}

void Database::startRun()
{
    m_waited = {};
    m_gaveUp = false;
}

int Database::onBusy(void *self, int count)
{
    auto *db = static_cast<Database *>(self);
    // Outside a transaction every statement is a run of its own; inside one the engine may
    // meet the lock many times (each time the page cache spills, then at the commit), and
    // all of those waits count against the one limit.
    if (db->m_depth == 0 && count == 0)
        db->startRun();
    if (db->m_gaveUp)
        return 0;
    if (db->m_waited >= db->m_waitLimit) {
        if (!busyPrompt() || !busyPrompt()(db->m_path)) {
            db->m_gaveUp = true;
            return 0;
        }
        db->m_waited = {};
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(db->m_waitLimit - db->m_waited);
    const int pause = static_cast<int>(std::clamp<long long>(left.count(), 1, std::min(count + 1, 20) * 5));
    const auto start = std::chrono::steady_clock::now();
    sqlite3_sleep(pause);
    db->m_waited += std::chrono::steady_clock::now() - start;
    return 1;
}

Database::~Database()
{
    close();
}

void Database::open(const QString &path, OpenMode mode)
{
    close();
    const bool existed = QFileInfo::exists(path);
    if (!existed && mode == OpenMode::ExistingOnly)
        throw StoreError(SQLITE_CANTOPEN, path, QStringLiteral("ファイルが見つかりません。"));
    int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(db);
        sqlite3_close(db);
        throw StoreError(rc, path, msg);
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    startRun();
    sqlite3_busy_handler(m_db, &Database::onBusy, this);
    try {
        // Reading the schema is the first touch of the file: a foreign file fails here
        // with SQLITE_NOTADB before anything could be written to it.
        scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (existed) {
            QString problem;
            if (!quickCheck(&problem))
                throw StoreError(SQLITE_CORRUPT, path, QStringLiteral("データベースが壊れています: ") + problem);
        }
        if (mode != OpenMode::ReadOnly)
            executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"));
        executeScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA case_sensitive_like=OFF;"));
    } catch (const StoreError &e) {
        close();
        throw StoreError(e.number(), path, e.description());
    }
}

void Database::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_depth = 0;
    }
}

void Database::fail(const QString &source) const
{
    throwEngineError(m_db, m_path, source, engineMessage(m_db));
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
    if (!m_db)
        throw StoreError(SQLITE_MISUSE, sql, QStringLiteral("データベースが開かれていません。"));
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_db);
        sqlite3_free(err);
        throwEngineError(m_db, m_path, sql.left(200), msg);
    }
}

Value Database::scalar(const QString &sql, std::initializer_list<Value> params)
{
    Statement st(*this, sql);
    st.bindAll(params);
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

int64_t Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

QStringList Database::tables(const QString &schema)
{
    QStringList names;
    // The schema name is an identifier and cannot be bound; only plain names are accepted.
    for (QChar c : schema)
        if (!c.isLetterOrNumber() && c != u'_')
            throw StoreError(SQLITE_MISUSE, schema, QStringLiteral("不正なスキーマ名です。"));
    Statement st(*this, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' "
                                       "AND name NOT LIKE 'sqlite_%' ORDER BY name").arg(schema));
    while (st.step())
        names << st.column(0).toString();
    return names;
}

bool Database::hasTable(const QString &name, const QString &schema)
{
    for (const QString &t : tables(schema))
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void Database::attach(const QString &path, const QString &alias)
{
    for (QChar c : alias)
        if (!c.isLetterOrNumber() && c != u'_')
            throw StoreError(SQLITE_MISUSE, alias, QStringLiteral("不正な別名です。"));
    if (!QFileInfo::exists(path))
        throw StoreError(SQLITE_CANTOPEN, path, QStringLiteral("ファイルが見つかりません。"));
    execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {path});
}

void Database::detach(const QString &alias)
{
    for (QChar c : alias)
        if (!c.isLetterOrNumber() && c != u'_')
            throw StoreError(SQLITE_MISUSE, alias, QStringLiteral("不正な別名です。"));
    execute(QStringLiteral("DETACH DATABASE %1").arg(alias));
}

bool Database::quickCheck(QString *problem)
{
    Statement st(*this, QStringLiteral("PRAGMA quick_check"));
    if (!st.step())
        return false;
    const QString first = st.column(0).toString();
    if (first == QLatin1String("ok"))
        return true;
    if (problem)
        *problem = first;
    return false;
}

void Database::backupTo(const QString &targetPath, int applicationId)
{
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
    sqlite3_backup *b = sqlite3_backup_init(target, "main", m_db, "main");
    if (!b) {
        const QString msg = engineMessage(target);
        const int code = sqlite3_extended_errcode(target);
        sqlite3_close(target);
        removeWorkFile(work);
        throw StoreError(code, targetPath, msg);
    }
    startRun();
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc == SQLITE_DONE) {
        const QByteArray mark = "PRAGMA application_id = " + QByteArray::number(applicationId);
        if (sqlite3_exec(target, mark.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            rc = sqlite3_extended_errcode(target);
    }
    sqlite3_close(target);
    if (rc != SQLITE_DONE) {
        removeWorkFile(work);
        if (isBusy(rc))
            throw StoreError(rc, m_path, QStringLiteral("他の端末がデータを使用中です。"));
        throw StoreError(rc, targetPath, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    moveIntoPlace(work, targetPath);
}

void Database::replaceWith(const QString &sourcePath, const QString &keptAsidePath)
{
    if (!m_db || m_depth != 0)
        throw StoreError(SQLITE_MISUSE, m_path, QStringLiteral("データベースを入れ替えられません。"));
    sqlite3 *source = nullptr;
    int rc = sqlite3_open_v2(sourcePath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // An empty source would be copied at the first step, before anything is kept aside.
        sqlite3_stmt *pages = nullptr;
        rc = sqlite3_prepare_v2(source, "PRAGMA page_count", -1, &pages, nullptr);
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
    sqlite3_backup *b = sqlite3_backup_init(m_db, "main", source, "main");
    if (!b) {
        sqlite3_close(source);
        fail(m_path);
    }
    const auto giveUp = [&](int code, const QString &where, const QString &message) {
        sqlite3_backup_finish(b); // rolls back whatever the copy began
        sqlite3_close(source);
        throw StoreError(code, where, isBusy(code) ? QStringLiteral("他の端末がデータを使用中です。") : message);
    };
    // The first step copies nothing: it takes the exclusive lock on this file (waiting as
    // every run waits), which the copy holds until it is done.
    startRun();
    rc = sqlite3_backup_step(b, 0);
    if (rc != SQLITE_OK)
        giveUp(rc, m_path, QString::fromUtf8(sqlite3_errstr(rc)));
    try {
        copyFileOf(m_db, m_path, keptAsidePath);
    } catch (const StoreError &e) {
        giveUp(e.number(), e.source(), e.description());
    }
    rc = sqlite3_backup_step(b, -1);
    if (rc != SQLITE_DONE)
        giveUp(rc, m_path, QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_backup_finish(b);
    sqlite3_close(source);
}
