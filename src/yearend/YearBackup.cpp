#include "yearend/YearBackup.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/OutputGuard.h"
#include "store/PrivateFiles.h"
#include "store/StoreError.h"
#include "store/YearStore.h"

#include <QDir>
#include <sqlite3.h>

QString DefaultBackupPath(const QString &dataDir, int fiscalYear)
{
    const QString folder = yearFolderPath(dataDir, ReadYearMarker(dataDir));
    return QDir(folder).filePath(u"back"_qs + QString::number(fiscalYear) + u".MDB"_qs);
}

QString BackupYearDatabase(const QString &dataDir, int fiscalYear, const QString &target)
{
    const QString source = yearDatabasePath(dataDir, ReadYearMarker(dataDir));
    const QString path = target.isEmpty() ? DefaultBackupPath(dataDir, fiscalYear) : target;
    Database db;
    db.open(source);
    const int storeYear = NullToEmpty(db.scalar(u"SELECT SKai FROM Com"_qs)).trimmed().left(4).toInt();
    if (const QString refusal = BackupFileRefusal(path, storeYear); !refusal.isEmpty())
        throw StoreError(SQLITE_CANTOPEN, path, refusal);
    db.backupTo(path, BackupMark());
    // A backup of a store with bank accounts is as private as the store.
    if (StoreHoldsAccounts(db))
        KeepToOwner(path);
    return path;
}
