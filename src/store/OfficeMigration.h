#pragma once

#include "store/StoreTransfer.h"

#include <QString>
#include <vector>

// Moving an office of store files onto a server: every year of the office folder goes into the
// office's new database on the server, as rondo-batch migrate does it.

struct MigratedYear
{
    int year = 0;
    std::vector<TableFigures> figures; // the same in the file and on the server
};

// Copies every year store of the office folder (each year folder's MASTER.MDB; without a
// marker the office's Master.mdb, as the year of its company period) into the database at url,
// which must hold nothing of an office yet, and makes the year the marker names the one the
// database works in. Each store is checked (and brought up to date) as every open checks it,
// and read in one read transaction, so it is copied as one state. Before anything is kept,
// every table's row count and money sum on the server is compared with the file's. All of it
// is one transaction on the server: a failure (a refused store, a difference, the server)
// throws StoreError and leaves the database as it was.
std::vector<MigratedYear> MigrateOffice(const QString &dataDir, const QString &url);
