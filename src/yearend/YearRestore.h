#pragma once

#include <QString>

// Putting a backup back in place ("元に戻す"): the office's year store (the store of the
// year folder the marker NENDO names, without a marker the office's Master.mdb) is given the
// content of a backup file, made by the backup or any earlier copy of the store.
//
// The file must be a store of this office and this year: it is checked as every open checks
// a store (a damaged, foreign or newer file is refused; a store of an earlier version is
// brought up to date, in a work copy, never in the file itself), and its company name and
// fiscal year must be those of the store it replaces. The store as it stands is first kept
// aside beside it under a dated name (KeptAsidePath), so a restore is undone by restoring
// that file. The content is replaced in one transaction of the engine under the store's
// exclusive lock: a kill at any moment leaves the store as it was or restored, and while
// another program reads or writes the store the restore gives up within the bounded wait
// ("他の端末がデータを使用中です。") with nothing changed.
//
// A store that is missing, or that cannot be opened because it is damaged or no store of
// this program, is replaced as a file: the year of the file must be the year the marker
// names, the damaged file is kept aside first, and the finished copy takes the store's name
// in one rename.

// On the server (DATABASE.URL) the year the office works in is replaced, in one transaction
// under the year's lock; what it held is first written as a store file MASTER-<date>-<time>.MDB
// in the folder of the backup restored.

struct RestoreResult
{
    QString storePath; // the store that now holds the backup's content
    QString keptAside; // where the store as it was lies now; empty when there was none
};

// Restores `from` into the office's year store. Throws StoreError naming the file for
// every refusal (no such file, the store itself, damaged, foreign, another office or year,
// the store in use) and for engine and file failures; the store is then as it was.
RestoreResult RestoreYearDatabase(const QString &dataDir, const QString &from);
