#pragma once

#include <QString>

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
