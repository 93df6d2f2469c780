#pragma once

#include "store/Value.h"

#include <QString>
#include <QStringList>
#include <vector>

class Database;

// The work tables of the lists and the invoices (Temp, TempUri) are the store's tables in
// name only. A run fills a copy of its own in the connection's temporary schema, which every
// statement reaches under the plain name before the store's table of that name. So printing
// writes nothing into the store: a read-only store prints, no rows stay behind for a copy of
// the store to carry into another year, and two programs printing at once do not share one
// table.

// Makes the connection's own copy of the work table `name` (a table of Schema), empty;
// a copy that is already there is emptied.
void OpenWorkTable(Database &db, const QString &name);

// A run's own work table that is no table of the store (keys and rows a set-based run joins
// against), in the connection's temporary schema as above: made when it is not there yet,
// emptied when it is. `columns` are column definitions both engines take (INTEGER, BIGINT for
// money, TEXT for dates and words).
void OpenRunTable(Database &db, const QString &name, const QString &columns);

// Writes rows of `columns` values each (`values` holds them row after row) with multi-row
// statements "<insertHead> VALUES (?, ...), (?, ...)": many rows a statement, and never more
// bound values a statement than either engine takes (the server's limit is 65,535).
void InsertRows(Database &db, const QString &insertHead, int columns, const std::vector<Value> &values);

// Brings the engine's picture of `tables` (names the code gives, never typed ones) up to date
// after a run has filled or grown them and before it joins them. The server plans a statement
// from statistics that are gathered in the background, after a commit, and never for a
// connection's own work tables: a table a run has just filled in its transaction looks as it
// was before, and a join planned for a few rows over tens of thousands runs for minutes. On the
// server this analyses the tables (inside the run's transaction, seeing its rows); a store file
// plans from its indexes without statistics, and nothing is done there.
void RefreshPlannerStatistics(Database &db, const QStringList &tables);
