#pragma once

#include "store/Currency.h"

#include <QString>
#include <cstdint>
#include <vector>

class Database;

// Moving a year's rows between a store file and the office's server database: migrating a
// folder office, the server's backup (a store file that opens like any other) and putting a
// backup back on the server.

// Copies the rows of every table of Schema from `from` into the same tables of `to` (empty, or
// emptied by the caller), inside to's open transaction. Both hold every table and column of
// Schema (checked by CheckYearStore). Returns the rows copied.
int64_t CopyStoreRows(Database &from, Database &to);

// Copies the rows of every table of Schema from another schema of the same server database
// (a year) into the tables the connection's search path reaches, inside its open transaction.
void CopyStoreTablesFrom(Database &db, const QString &schema);

// Empties every table of Schema in db (inside the caller's transaction).
void EmptyStoreTables(Database &db);

// What a table holds, to compare two copies: its rows and the sum of its money columns.
struct TableFigures
{
    QString table;
    int64_t rows = 0;
    Currency money;

    bool operator==(const TableFigures &o) const = default;
};
std::vector<TableFigures> StoreFigures(Database &db);

// Writes the year that `source` reaches (a server connection's search path) into a new store
// file at path, as source's open transaction sees it (none: each table as it is when read),
// with the year's store version and applicationId in the file's header. Written under a work
// name and moved into place when complete; an earlier file of that name is replaced whole or
// not at all (the caller has checked that it may be).
void WriteYearToFile(Database &source, const QString &path, int applicationId);

// Writes the year of the server connection `server` (its search path) into a new store file
// at path, from one snapshot of the database (the other PCs go on working meanwhile), with the
// year's store version and applicationId in the file's header (see BackupMark). The file is
// written under a work name and moved into place when complete; an earlier file of that name
// is replaced whole or not at all (the caller has checked that it may be).
void WriteServerYearToFile(Database &server, const QString &path, int applicationId);
