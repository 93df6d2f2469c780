#include "store/YearStore.h"

#include "store/Database.h"
#include "store/StoreCheck.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sqlite3.h>

namespace {

const QString kMarker = u"NENDO"_qs;
const QString kYearDatabase = u"MASTER.MDB"_qs;
const QString kNoMarkerDatabase = u"Master.mdb"_qs;
const QString kCompactTarget = u"MASTERN.MDB"_qs;
const QString kCompactBackup = u"MASTER.BAK"_qs;

// The path of dir/name under the case it exists in, else dir/name as given.
QString existingOrNamed(const QString &dir, const QString &name)
{
    const QString found = FindFileNoCase(dir, name);
    return found.isEmpty() ? QDir(dir).filePath(name) : found;
}

void removeFile(const QString &path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw StoreError(SQLITE_CANTOPEN, path, u"ファイルを削除できません。"_qs);
}

void renameFile(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        throw StoreError(SQLITE_CANTOPEN, from, u"ファイルの名前を変更できません: "_qs + to);
}

// Opens the year database at path and checks it is a store of this program (brought up to
// date when it is of an earlier version); a refused file is closed again.
void openChecked(Database &db, const QString &path)
{
    db.open(path);
    try {
        CheckYearStore(db);
    } catch (...) {
        db.close();
        throw;
    }
}

} // namespace

QString FindFileNoCase(const QString &dir, const QString &name)
{
    const QDir d(dir);
    if (d.exists(name))
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return QString();
}

bool YearMarkerExists(const QString &dataDir)
{
    const QString path = FindFileNoCase(dataDir, kMarker);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

int ReadYearMarker(const QString &dataDir)
{
    const QString path = FindFileNoCase(dataDir, kMarker);
    const QString shown = path.isEmpty() ? QDir(dataDir).filePath(kMarker) : path;
    QFile f(shown);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw StoreError(SQLITE_CANTOPEN, shown, u"年度ファイルを読めません。"_qs);
    // One value: the year number, possibly followed by a line break.
    const QString text = QString::fromLatin1(f.read(64)).trimmed();
    bool ok = false;
    const int year = text.toInt(&ok);
    if (!ok || year < 1900 || year > 9998)
        throw StoreError(SQLITE_FORMAT, shown, u"年度ファイルの内容が年度ではありません: "_qs + text.left(20));
    return year;
}

void WriteYearMarker(const QString &dataDir, int year)
{
    // Rewrite the marker under the name it already has, so no second spelling appears.
    QSaveFile f(existingOrNamed(dataDir, kMarker));
    if (!f.open(QIODevice::WriteOnly)) {
        throw StoreError(SQLITE_CANTOPEN, f.fileName(), u"年度ファイルを書けません: "_qs + f.errorString());
    }
    f.write(QByteArray::number(year) + "\r\n");
    if (!f.commit())
        throw StoreError(SQLITE_IOERR, f.fileName(), u"年度ファイルを書けません: "_qs + f.errorString());
}

QString yearFolderPath(const QString &dataDir, int year)
{
    return QDir(dataDir).filePath(QString::number(year));
}

QString yearDatabasePath(const QString &dataDir, int year)
{
    return existingOrNamed(yearFolderPath(dataDir, year), kYearDatabase);
}

QString noMarkerDatabasePath(const QString &dataDir)
{
    return existingOrNamed(dataDir, kNoMarkerDatabase);
}

YearStorePlace OpenYearDatabase(Database &db, const QString &dataDir)
{
    YearStorePlace place{dataDir, YearMarkerExists(dataDir), 0};
    if (place.yearMarkerPresent) {
        place.fiscalYear = ReadYearMarker(dataDir);
        openChecked(db, yearDatabasePath(dataDir, place.fiscalYear));
    } else {
        openChecked(db, noMarkerDatabasePath(dataDir));
    }
    return place;
}

void ReopenYearDatabase(Database &db, const YearStorePlace &place)
{
    db.close();
    // The marker is read in both cases: with a marker at start-up its value is not used
    // (the caller's year is), without one the marker written since names the folder.
    const int markerYear = ReadYearMarker(place.dataDir);
    const int year = place.yearMarkerPresent ? place.fiscalYear : markerYear;
    openChecked(db, yearDatabasePath(place.dataDir, year));
}

void CompactYearDatabase(Database &db)
{
    db.close();
    const QString source = db.path();
    const QString folder = QFileInfo(source).absolutePath();
    if (!QFileInfo(source).isFile())
        throw StoreError(SQLITE_CANTOPEN, source, u"ファイルが見つかりません。"_qs);

    // A left-over work file from an earlier attempt is removed, so VACUUM INTO never
    // fails on an existing target.
    const QString target = existingOrNamed(folder, kCompactTarget);
    removeFile(target);

    try {
        Database src;
        src.open(source); // refuses a damaged or foreign file without touching it
        src.vacuumInto(target);
        src.close();

        Database copy;
        copy.open(target); // opening runs the integrity check
        copy.close();
    } catch (...) {
        QFile::remove(target);
        throw;
    }

    // The copy is complete and sound: keep the current file as MASTER.BAK and put the
    // copy in its place, under the name the current file has.
    removeFile(existingOrNamed(folder, kCompactBackup));
    const QString backup = QDir(folder).filePath(kCompactBackup);
    renameFile(source, backup);
    try {
        renameFile(target, source);
    } catch (...) {
        QFile::rename(backup, source); // put the original back
        throw;
    }
}

QString StoreErrorText(const StoreError &error)
{
    return u"エラー番号 "_qs + QString::number(error.number()) + error.source() + u" でエラーが発生しました。 "_qs
           + u'\r' + error.description();
}

QString StoreErrorTitle()
{
    return u"エラー"_qs;
}
