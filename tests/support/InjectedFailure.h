#pragma once

#include <QString>

class Database;

// Makes the store refuse a write, as a full disk or a lock would, to show that a run which
// fails half-way leaves nothing behind: a trigger named `name` on `table` that aborts the
// statement at `timing` ("BEFORE INSERT", "AFTER UPDATE" ...), for the rows meeting `when`
// (a condition on NEW or OLD; empty: every row). Written for the engine db runs on.
void InjectFailure(Database &db, const QString &name, const QString &timing, const QString &table,
                   const QString &when = QString());
