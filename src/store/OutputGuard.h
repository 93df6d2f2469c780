#pragma once

#include <QString>

class Database;

// No file the program writes for the office (the PDF and CSV files of the lists and
// invoices, the files the screens' save dialogs name, the backups) ever replaces a file the
// program keeps. Every such output is checked here before anything is written, and once
// more just before the finished file is moved into place. The check is on the real file:
// links are followed (also a link whose target does not exist yet) and the folder is
// resolved, so a link to a year folder or a relative path reaches the same verdict as the
// plain path. Refused are:
//  - a name the program keeps (IsKeptFileName: the marker NENDO, the year stores, the
//    compaction's files, stores kept aside by a restore, backups, journals and work files),
//    wherever it lies and whether or not it exists;
//  - a folder;
//  - any existing SQLite database, except that a backup may replace an earlier backup of the
//    same fiscal year that the program made.
// Every output is written under a work name and renamed into place, so a second name (hard
// link) of a kept file is replaced as a name and never written through.
//
// Existing files are looked at through the database engine, read-only: a plain open and
// close of a second handle on a store this program has open would drop the engine's locks.

// A one-line reason (Japanese, naming the file) why an output may not be written to path,
// or "" when it may.
QString OutputFileRefusal(const QString &path);

// The same for a backup of a store of the fiscal year storeYear. Beyond what any output may
// replace, an existing database may be replaced when it is a store of that year and either
// carries the program's backup mark (BackupMark) or has the backup's own name
// back<year>.MDB (as earlier versions made them, without the mark).
QString BackupFileRefusal(const QString &path, int storeYear);

// The mark of a backup the program made: the application id in the database header
// (Database::backupTo writes it). ClearBackupMark takes it away from a copy that becomes a
// store again.
int BackupMark();
void ClearBackupMark(Database &db);
