#include "store/WorkTables.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

void OpenWorkTable(Database &db, const QString &name)
{
    const Schema::Table *table = Schema::table(name);
    if (!table)
        throw StoreError(StoreCode::Misuse, name, u"作業テーブルではありません。"_qs);
    // The connection's temporary schema: "temp" in a store file, "pg_temp" on the server.
    const QString work = db.isServer() ? u"pg_temp"_qs : u"temp"_qs;
    if (db.hasTable(table->name, work))
        db.execute(u"DELETE FROM "_qs + work + u'.' + table->name);
    else
        db.execute(Schema::createTableSql(*table, db.engine().kind(), work + u'.' + table->name));
}
