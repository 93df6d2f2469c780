#pragma once

#include <QByteArray>
#include <QString>

// Store files for tests that compare or refuse them.

// What a store file holds, as one hash: every row of every table (rows in sorted order, so
// the hash does not depend on how the file lays them out) and the store's version. Two files
// with the same hash hold the same data, byte for byte in content, whatever their pages look
// like. The file is opened read-only.
QByteArray StoreContentHash(const QString &path);

// Another program's SQLite database at path: one table t, no store of this program.
void MakeForeignDatabase(const QString &path);
