#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class Database;
class StoreError;

// The fiscal-year store on disk: the year marker "NENDO" in the office folder names the year, the year folder holds "MASTER.MDB". Without a marker
// the office works on "Master.mdb" in the office folder itself. File names are matched
// without regard to case, as on the office's old desktop.
//
// Every failure throws StoreError naming the file. Nothing here creates or overwrites a
// year database: a missing file is an error, a damaged or foreign one is refused by
// Database::open and left as it is. (The old engine answered an unrecognised file by
// repairing it; SQLite has no repair, so the failure is reported instead.)

// The path of an existing entry of dir whose name equals name ignoring case (the exact
// spelling wins when several exist), or an empty string.
QString FindFileNoCase(const QString &dir, const QString &name);

// Whether a file name (without folder, in any case) is one the program keeps: the marker
// NENDO, a year database MASTER.MDB (Master.mdb), the compaction's MASTERN.MDB and MASTER.BAK,
// a store kept aside by a restore (MASTER-<date>.MDB), a backup back<year>.MDB, and the
// engine's journals and the work files of all of these.
bool IsKeptFileName(const QString &fileName);
// Where a restore keeps the store it replaces: MASTER-yyyyMMdd-hhmmss.MDB beside it (a
// second kept in the same second gets "-2", "-3" ...).
QString KeptAsidePath(const QString &databasePath, const QDateTime &when);

bool YearMarkerExists(const QString &dataDir);
// The year number held by the marker (leading and trailing blanks ignored). A missing or
// unreadable marker, or one that holds no year from 1900 to 9998, throws StoreError.
int ReadYearMarker(const QString &dataDir);
// Writes the marker atomically (a temporary file moved into place).
void WriteYearMarker(const QString &dataDir, int year);

// <dataDir>/<year>
QString yearFolderPath(const QString &dataDir, int year);
// The years whose folder under the office folder holds a store (MASTER.MDB in any case),
// oldest first. Folders whose name is no year number are passed over.
QList<int> YearFoldersWithStore(const QString &dataDir);
// The year database of a year folder: its MASTER.MDB under whatever case it exists, else
// the path <dataDir>/<year>/MASTER.MDB.
QString yearDatabasePath(const QString &dataDir, int year);
// The office's database without a marker: its Master.mdb under whatever case it exists,
// else <dataDir>/Master.mdb.
QString noMarkerDatabasePath(const QString &dataDir);
// Where the current year database of an office lies: the office folder, whether the year
// marker was there at start-up, and the fiscal year of the open store (0 when opened
// without a marker and not yet known).
struct YearStorePlace
{
    QString dataDir;
    bool yearMarkerPresent = false;
    int fiscalYear = 0;
};

// A compaction of an earlier version of the program swapped two files by renaming: the store
// to MASTER.BAK, then the compacted copy MASTERN.MDB to the store's name. When a kill came
// between the two, the store is missing and both files are there: the copy was complete and
// checked before the first rename, so the swap is finished (MASTERN.MDB becomes the store);
// a copy that does not open as a store is left as it is and MASTER.BAK, the store as it was
// before, goes back in its place. Nothing happens when the store is there or MASTERN.MDB is
// not. Every open of a year database (below) calls it first.
void FinishInterruptedCompaction(const QString &databasePath);

// Start-up: looks for the marker in dataDir and opens db on the year database it names
// (without a marker on Master.mdb of dataDir). An office folder holding DATABASE.URL (or
// dataDir being that URL) opens the office's database on the server instead, on the schema
// of the year its own marker (rondo.nendo) names; the marker then always counts as present.
// Answers what it found: the marker's presence and (with a marker) its year. The database is checked with CheckYearStore (a
// foreign or incomplete file is refused and left closed, a store of an earlier version is
// brought up to date).
YearStorePlace OpenYearDatabase(Database &db, const QString &dataDir);
// Opens db again after the target year changed to place.fiscalYear (on the server the
// search path moves to that year's schema). Without a marker at start-up the marker written
// since (by the annual update) names the folder; no marker at all is an error. Checked as at
// start-up.
void ReopenYearDatabase(Database &db, const YearStorePlace &place);
// Compacts the year database db is open on. The file as it is now is first copied into
// MASTER.BAK beside it (replacing an earlier one whole; a left-over MASTERN.MDB of an
// earlier version is deleted); then the store is compacted in place, in one transaction of
// the engine under the file's exclusive lock: every program that has the store open keeps
// writing into the same file, so no write is lost, and a kill at any moment leaves the
// store as it was or compacted. The lock is waited for as every run waits (the bounded
// wait, the busy prompt); giving up throws the StoreError "他の端末がデータを使用中です。"
// with the store unchanged. db is closed on return (the program ends after compaction).
// On the server the year's tables are vacuumed and analysed (VACUUM (ANALYZE)) while the
// other PCs go on working; nothing is copied aside.
void CompactYearDatabase(Database &db);

// The error window: "エラー番号 " + number + source + " でエラーが発生しました。 " + CR +
// description, titled "エラー".
QString StoreErrorText(const StoreError &error);
QString StoreErrorTitle();
