#pragma once

#include <QStringList>

class Database;

// Makes sure an open year database is a store of this program before any work is done on
// it: every table and column of Schema is there. A store of an earlier version that lacks
// only what StoreUpgrades added since is brought up to date in one transaction. Anything
// else (an empty or foreign database, a store with a table or column gone, a store of a
// newer version) throws a StoreError naming the file and what is missing, and leaves the
// file as it was.
void CheckYearStore(Database &db);
