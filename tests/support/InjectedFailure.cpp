/*
 * Builds an aborting trigger in the dialect of the connected engine. A local store gets
 * RAISE(ABORT) in the trigger body; a server gets a plpgsql function that raises, plus a row
 * trigger that calls it.
 */
#include "support/InjectedFailure.h"

#include "store/Database.h"

void InjectFailure(Database &db, const QString &name, const QString &timing, const QString &table,
                   const QString &when)
{
    if (!db.isServer()) {
        db.executeScript(u"CREATE TRIGGER "_qs + name + u' ' + timing + u" ON "_qs + table
                         + (when.isEmpty() ? QString() : u" WHEN "_qs + when)
                         + u" BEGIN SELECT RAISE(ABORT, 'injected'); END"_qs);
        return;
    }
    db.executeScript(u"CREATE FUNCTION "_qs + name + u"_fn() RETURNS trigger LANGUAGE plpgsql AS "
                     "$$ BEGIN RAISE EXCEPTION 'injected'; END $$"_qs);
    // PostgreSQL requires parentheses around a trigger's WHEN condition, so the condition is
    // wrapped here and not in the local branch.
    db.executeScript(u"CREATE TRIGGER "_qs + name + u' ' + timing + u" ON "_qs + table + u" FOR EACH ROW"_qs
                     + (when.isEmpty() ? QString() : u" WHEN ("_qs + when + u')') + u" EXECUTE FUNCTION "_qs + name
                     + u"_fn()"_qs);
}
