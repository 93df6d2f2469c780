#pragma once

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

bool YearMarkerExists(const QString &dataDir);
// The year number held by the marker (leading and trailing blanks ignored). A missing or
// unreadable marker, or one that holds no year from 1900 to 9998, throws StoreError.
int ReadYearMarker(const QString &dataDir);
// Writes the marker atomically (a temporary file moved into place).
void WriteYearMarker(const QString &dataDir, int year);

// <dataDir>/<year>
QString yearFolderPath(const QString &dataDir, int year);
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

// Start-up: looks for the marker in dataDir and opens db on the year database it names
// (without a marker on Master.mdb of dataDir). Answers what it found: the marker's
// presence and (with a marker) its year. The database is checked with CheckYearStore (a
// foreign or incomplete file is refused and left closed, a store of an earlier version is
// brought up to date).
YearStorePlace OpenYearDatabase(Database &db, const QString &dataDir);
// Opens db again after the target year changed to place.fiscalYear. Without a marker at
// start-up the marker written since (by the annual update) names the folder; no marker at
// all is an error. Checked as at start-up.
void ReopenYearDatabase(Database &db, const YearStorePlace &place);
// Compacts the year database db is open on: closes db, deletes a left-over MASTERN.MDB beside it,
// writes the compacted copy there, checks that it opens and passes the integrity check,
// then replaces the old MASTER.BAK by the current file and puts the copy in its place.
// The files are swapped only after the copy is complete; on any failure the current
// database stays where it was. db is closed on return (the program ends after
// compaction).
void CompactYearDatabase(Database &db);

// The error window: "エラー番号 " + number + source + " でエラーが発生しました。 " + CR +
// description, titled "エラー".
QString StoreErrorText(const StoreError &error);
QString StoreErrorTitle();
