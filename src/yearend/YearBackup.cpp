/*
 * Writes a copy of the office's working year store to a backup file. For store files the source is
 * the year folder the marker names; on the server it is the schema of the year the server's marker
 * names. The file name comes from the fiscal year passed in, while the copied data comes from the
 * marker's year.
 */
#include "yearend/YearBackup.h"

#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/OutputGuard.h"
#include "store/StoreCodes.h"
#include "store/ServerOffice.h"
#include "store/StoreError.h"
#include "store/StoreTransfer.h"
#include "store/YearStore.h"

#include <QDir>

QString DefaultBackupPath(const QString &dataDir, int fiscalYear)
{
    // For example, fiscalYear 2023 gives back2023.MDB.
    const QString name = u"back"_qs + QString::number(fiscalYear) + u".MDB"_qs;
    // A URL given directly as dataDir has no folder to write into, so no default path exists for
    // it.
    if (IsServerUrl(dataDir))
        throw StoreError(StoreCode::CantOpen, dataDir, u"サーバーのデータのバックアップには書き出すファイルを指定してください。"_qs);
    if (!OfficeServerUrl(dataDir).isEmpty())
        return QDir(dataDir).filePath(name); // the PC's office folder
    const QString folder = yearFolderPath(dataDir, ReadYearMarker(dataDir));
    return QDir(folder).filePath(name);
}

QString BackupYearDatabase(const QString &dataDir, int fiscalYear, const QString &target)
{
    const QString path = target.isEmpty() ? DefaultBackupPath(dataDir, fiscalYear) : target;
    const QString url = OfficeServerUrl(dataDir);
    Database db;
    if (url.isEmpty()) {
        db.open(yearDatabasePath(dataDir, ReadYearMarker(dataDir)));
    } else {
        db.openServer(url);
        OpenServerYear(db, url, ReadServerYearMarker(db));
    }
    // storeYear is the first four characters of Com.SKai read as a number: text beginning with
    // 2023 gives 2023, and text not beginning with digits gives 0. The target is judged against
    // this year before anything is written.
    const int storeYear = NullToEmpty(db.scalar(u"SELECT SKai FROM Com"_qs)).trimmed().left(4).toInt();
    if (const QString refusal = BackupFileRefusal(path, storeYear); !refusal.isEmpty())
        throw StoreError(StoreCode::CantOpen, path, refusal);
    if (url.isEmpty())
        db.backupTo(path, BackupMark());
    else
        WriteServerYearToFile(db, path, BackupMark()); // from one snapshot of the database
    return path;
}
