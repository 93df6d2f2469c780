#include "yearend/YearBackup.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "store/YearStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cstdio>

QString DefaultBackupPath(const QString &dataDir, int fiscalYear)
{
    const QString folder = yearFolderPath(dataDir, ReadYearMarker(dataDir));
    return QDir(folder).filePath(u"back"_qs + QString::number(fiscalYear) + u".MDB"_qs);
}

QString BackupYearDatabase(const QString &dataDir, int fiscalYear, const QString &target)
{
    const QString source = yearDatabasePath(dataDir, ReadYearMarker(dataDir));
    const QString path = target.isEmpty() ? DefaultBackupPath(dataDir, fiscalYear) : target;
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        throw StoreError(SQLITE_CANTOPEN, path, u"バックアップ先が年度のデータそのものです。"_qs);

    const QString work = path + u".tmp"_qs;
    QFile::remove(work); // left by a backup that broke off
    try {
        Database db;
        db.open(source);
        db.backupTo(work);
        db.close();
        // rename() replaces an earlier backup in one step.
        if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(path).constData()) != 0)
            throw StoreError(SQLITE_CANTOPEN, path, u"バックアップファイルを書けません。"_qs);
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    return path;
}
