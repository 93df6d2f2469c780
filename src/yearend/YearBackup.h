#pragma once

#include <QString>

// The backup ("バックアップ") of the year store: the store of the year folder that the
// marker NENDO names is copied into "back" + fiscal year + ".MDB" beside it (or into the
// file given), through the SQLite backup API, so the copy is a consistent state even while
// the program holds the store open. The copy is written under a work name and moved into
// place when complete: an earlier backup is replaced whole or not at all.

// The backup file of the Part's naming: <dataDir>/<marker year>/back<fiscalYear>.MDB. Throws
// StoreError when there is no marker.
QString DefaultBackupPath(const QString &dataDir, int fiscalYear);

// On the server (DATABASE.URL) the year the office works in is written as a store file from
// one snapshot of the database, beside DATABASE.URL in the PC's office folder by default (a
// URL given as dataDir needs a target); it opens like any store file.

// Writes the backup and returns its path. `target` empty: DefaultBackupPath. Throws
// StoreError (no marker, no store in the marker's folder, a refused target with the
// refusal's reason, a file that cannot be written); nothing is left behind then, and an
// earlier backup stays as it was.
QString BackupYearDatabase(const QString &dataDir, int fiscalYear, const QString &target = QString());
