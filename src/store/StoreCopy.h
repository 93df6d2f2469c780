#pragma once

#include <QString>

class Database;

// Building a new store from an existing one in a file that nobody else has open yet: the
// caller works on it under a work name and moves it into place only when it is complete, and
// removes it after a failure. Such a file needs no rollback journal while it is built.

// Fills `target`, open on a database file just created and still empty, with a consistent
// copy of the store file at sourcePath through the SQLite backup API (the source may be open
// elsewhere in the program), and leaves it open without a rollback journal. Throws
// StoreError naming the source when it cannot be read.
void CopyStoreForBuilding(Database &target, const QString &sourcePath);

// Ends the building: the journal and full synchronous writes back on, and the file
// compacted, so the space of what was deleted is given back and the store is on the disk.
void FinishBuiltStore(Database &target);
