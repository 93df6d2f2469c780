#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class Database;

// Store files for tests that compare or refuse them.

// What a store file holds, as one hash: every row of every table (rows in sorted order, so
// the hash does not depend on how the file lays them out) and the store's version. Two files
// with the same hash hold the same data, byte for byte in content, whatever their pages look
// like. The file is opened read-only.
QByteArray StoreContentHash(const QString &path);

// The rows of a table as text (each value followed by "|"), in sorted order.
QStringList SortedRows(Database &db, const QString &table);

// Each table of an open store that has rows, one line each: its name, its row count and the
// start of a hash of its sorted rows. Two stores with the same digests hold the same rows,
// however they were written; a difference names the table.
QString TableDigests(Database &db);

// The rows of the tables, as one hash: rows in sorted order, so the hash does not depend on the
// order the engine reads them in (a store file and the server give the same hash).
QByteArray TablesHash(Database &db, const QStringList &tables);

// Another program's SQLite database at path: one table t, no store of this program.
void MakeForeignDatabase(const QString &path);
