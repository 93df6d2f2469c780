#include "store/YearStore.h"

#include "store/Database.h"
#include "store/ServerOffice.h"
#include "store/StoreCheck.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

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
        throw StoreError(StoreCode::CantOpen, path, u"ファイルを削除できません。"_qs);
}

// Whether the file opens as a store of this program (brought up to date when it is of an
// earlier version).
bool opensAsStore(const QString &path)
{
    try {
        Database db;
        db.open(path);
        CheckYearStore(db);
        return true;
    } catch (const StoreError &) {
        return false;
    }
}

// The marker's text as the operator can read it: UTF-8 or the Japanese code page, control
// characters shown as "?", at most 20 characters.
QString readableMarkerText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp932("CP932");
        text = cp932.decode(bytes);
    }
    text = text.trimmed().left(20);
    for (QChar &c : text)
        if (!c.isPrint())
            c = u'?';
    return text;
}

// Opens the year database at path and checks it is a store of this program (brought up to
// date when it is of an earlier version); a refused file is closed again.
void openChecked(Database &db, const QString &path)
{
    FinishInterruptedCompaction(path);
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

bool IsKeptFileName(const QString &fileName)
{
    static const QRegularExpression kept(u"^(NENDO|MASTER.*\\.(MDB|BAK).*|BACK.*\\.MDB.*)$"_qs,
                                         QRegularExpression::CaseInsensitiveOption);
    return kept.match(fileName).hasMatch();
}

QString KeptAsidePath(const QString &databasePath, const QDateTime &when)
{
    const QDir folder = QFileInfo(databasePath).absoluteDir();
    const QString stem = u"MASTER-"_qs + when.toString(u"yyyyMMdd-hhmmss"_qs);
    QString path = folder.filePath(stem + u".MDB"_qs);
    for (int n = 2; !FindFileNoCase(folder.path(), QFileInfo(path).fileName()).isEmpty(); ++n)
        path = folder.filePath(stem + u'-' + QString::number(n) + u".MDB"_qs);
    return path;
}

void FinishInterruptedCompaction(const QString &databasePath)
{
    if (QFileInfo::exists(databasePath))
        return;
    const QString folder = QFileInfo(databasePath).absolutePath();
    const QString copy = FindFileNoCase(folder, kCompactTarget);
    if (copy.isEmpty())
        return;
    for (const QString &candidate : {copy, FindFileNoCase(folder, kCompactBackup)}) {
        if (candidate.isEmpty() || !opensAsStore(candidate))
            continue;
        // Another program starting at the same moment may have finished it first.
        if (QFile::rename(candidate, databasePath) || QFileInfo::exists(databasePath))
            return;
        throw StoreError(StoreCode::CantOpen, candidate, u"ファイルの名前を変更できません: "_qs + databasePath);
    }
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
        throw StoreError(StoreCode::CantOpen, shown, u"年度ファイル NENDO を読めません。"_qs);
    // One value: the year number, possibly followed by a line break.
    const QByteArray bytes = f.read(64);
    bool ok = false;
    const int year = QString::fromLatin1(bytes).trimmed().toInt(&ok);
    if (!ok || year < 1900 || year > 9998) {
        const QString text = readableMarkerText(bytes);
        throw StoreError(StoreCode::Format, shown,
                         text.isEmpty() ? u"年度ファイル NENDO が空です。年度（例 2010）を1行で書いてください。"_qs
                                        : u"年度ファイル NENDO の内容「%1」は年度ではありません。年度（例 2010）を1行で書いてください。"_qs.arg(text));
    }
    return year;
}

void WriteYearMarker(const QString &dataDir, int year)
{
    // Rewrite the marker under the name it already has, so no second spelling appears.
    QSaveFile f(existingOrNamed(dataDir, kMarker));
    if (!f.open(QIODevice::WriteOnly)) {
        throw StoreError(StoreCode::CantOpen, f.fileName(), u"年度ファイル NENDO を書けません: "_qs + f.errorString());
    }
    f.write(QByteArray::number(year) + "\r\n");
    if (!f.commit())
        throw StoreError(StoreCode::IoError, f.fileName(), u"年度ファイル NENDO を書けません: "_qs + f.errorString());
}

QString yearFolderPath(const QString &dataDir, int year)
{
    return QDir(dataDir).filePath(QString::number(year));
}

QList<int> YearFoldersWithStore(const QString &dataDir)
{
    QList<int> years;
    for (const QString &name : QDir(dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int year = name.toInt(&ok);
        if (!ok || year < 1900 || year > 9998 || name != QString::number(year))
            continue;
        if (QFileInfo(yearDatabasePath(dataDir, year)).isFile())
            years << year;
    }
    std::sort(years.begin(), years.end());
    return years;
}

QString yearDatabasePath(const QString &dataDir, int year)
{
    return existingOrNamed(yearFolderPath(dataDir, year), kYearDatabase);
}

QString noMarkerDatabasePath(const QString &dataDir)
{
    return existingOrNamed(dataDir, kNoMarkerDatabase);
}

namespace {

// The year schema of the office's server database, checked as a store file is.
void openServerChecked(Database &db, const QString &url, int year)
{
    OpenServerYear(db, url, year);
    try {
        CheckYearStore(db);
    } catch (...) {
        db.close();
        throw;
    }
}

} // namespace

YearStorePlace OpenYearDatabase(Database &db, const QString &dataDir)
{
    if (const QString url = OfficeServerUrl(dataDir); !url.isEmpty()) {
        // The database's own marker names the year; it is always there.
        db.openServer(url);
        YearStorePlace place{dataDir, true, 0};
        try {
            place.fiscalYear = ReadServerYearMarker(db);
        } catch (...) {
            db.close();
            throw;
        }
        openServerChecked(db, url, place.fiscalYear);
        return place;
    }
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
    if (const QString url = OfficeServerUrl(place.dataDir); !url.isEmpty()) {
        openServerChecked(db, url, place.fiscalYear);
        return;
    }
    db.close();
    // The marker is read in both cases: with a marker at start-up its value is not used
    // (the caller's year is), without one the marker written since names the folder.
    const int markerYear = ReadYearMarker(place.dataDir);
    const int year = place.yearMarkerPresent ? place.fiscalYear : markerYear;
    openChecked(db, yearDatabasePath(place.dataDir, year));
}

void CompactYearDatabase(Database &db)
{
    if (db.isServer()) {
        // The server compacts each table of the year and renews its statistics while the
        // other PCs go on reading and writing; nothing is copied aside.
        const QString schema = db.schema();
        QStringList tables;
        for (const QString &t : db.tables())
            tables << schema + u'.' + t;
        db.executeScript(u"VACUUM (ANALYZE) "_qs + tables.join(u", "_qs));
        db.close();
        return;
    }
    db.close();
    const QString source = db.path();
    const QString folder = QFileInfo(source).absolutePath();
    if (!QFileInfo(source).isFile())
        throw StoreError(StoreCode::CantOpen, source, u"ファイルが見つかりません。"_qs);

    // Opened again on its own: no statement of the program is left open on it, and it
    // refuses a damaged or foreign file without touching it.
    db.open(source);
    try {
        removeFile(existingOrNamed(folder, kCompactTarget));
        // Under the name an earlier MASTER.BAK has, so no second spelling appears.
        db.backupTo(existingOrNamed(folder, kCompactBackup));
        db.compact();
    } catch (...) {
        db.close();
        throw;
    }
    db.close();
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
