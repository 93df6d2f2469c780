#include "store/WorkTables.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreError.h"

#include <sqlite3.h>

void OpenWorkTable(Database &db, const QString &name)
{
    const Schema::Table *table = Schema::table(name);
    if (!table)
        throw StoreError(SQLITE_MISUSE, name, u"作業テーブルではありません。"_qs);
    if (db.hasTable(table->name, u"temp"_qs))
        db.execute(u"DELETE FROM temp."_qs + table->name);
    else
        db.execute(Schema::createTableSql(*table, u"temp."_qs + table->name));
}
