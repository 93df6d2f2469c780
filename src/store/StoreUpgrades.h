#pragma once

#include "store/Value.h"

#include <QString>
#include <vector>

// The changes made to the tables of a year store since the first version of this program,
// oldest first. A store remembers how many of them it has (PRAGMA user_version; on a server
// the year's row in rondo.years); opening a store that has fewer applies the rest (see
// CheckYearStore). A step adds either a whole table (created empty, with its indexes) or one
// column, which every existing row gets `fill` in, chosen so that the store's results stay
// what they were; or, with `fillFrom`, it adds nothing and writes a value once into the rows
// that lack it, so that no reader has to guess it.
//
// To change the tables: add the table or column to Schema, then append its step here. Never
// reorder or remove a step: the position is the version a store records.
struct StoreUpgrade
{
    QString table;
    QString column;   // empty: the whole table is added
    Value fill;       // the added column's value in the rows already there
    QString fillFrom = {}; // "Table.Column" of a one-row table: the rows whose `column` is
                           // Null take its value (nothing is added)

    bool fillsRows() const { return !fillFrom.isEmpty(); }
};

const std::vector<StoreUpgrade> &StoreUpgrades();

// The version of a store with every step: the number of steps.
int CurrentStoreVersion();
