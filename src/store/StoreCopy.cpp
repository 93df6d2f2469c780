/*
 * Fills a new, empty database from an existing store file through the SQLite backup API and turns
 * off its journal and synchronous writes for the build. FinishBuiltStore, called last on the same
 * target, turns them back on and compacts the file.
 */
#include "store/StoreCopy.h"

#include "store/Database.h"
#include "store/StoreError.h"

#include <sqlite3.h>

void CopyStoreForBuilding(Database &target, const QString &sourcePath)
{
    sqlite3 *source = nullptr;
    int rc = sqlite3_open_v2(sourcePath.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(source ? sqlite3_errmsg(source) : sqlite3_errstr(rc));
        sqlite3_close(source);
        throw StoreError(rc, sourcePath, msg);
    }
    sqlite3_busy_timeout(source, 5000);
    sqlite3_backup *backup = sqlite3_backup_init(target.sqliteHandle(), "main", source, "main");
    if (!backup) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(target.sqliteHandle()));
        sqlite3_close(source);
        throw StoreError(sqlite3_extended_errcode(target.sqliteHandle()), target.path(), msg);
    }
    // A page count of -1 copies every page in one step. The backup is finished before rc is
    // checked, so it is released on every path.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(source);
    if (rc != SQLITE_DONE)
        throw StoreError(rc, sourcePath, QString::fromUtf8(sqlite3_errstr(rc)));
    target.executeScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"));
}

void FinishBuiltStore(Database &target)
{
    target.executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; VACUUM;"));
}
