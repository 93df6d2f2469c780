#include "store/StoreCheck.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/StoreUpgrades.h"
#include "store/Transaction.h"

#include <QFileInfo>

namespace {

// A table (column empty) or a column of a table the store lacks.
struct Missing
{
    QString table;
    QString column;

    // Whether the step adds this part (a step that fills rows adds nothing).
    bool is(const StoreUpgrade &step) const
    {
        return !step.fillsRows() && table.compare(step.table, Qt::CaseInsensitive) == 0
               && column.compare(step.column, Qt::CaseInsensitive) == 0;
    }
    QString text() const { return column.isEmpty() ? u"テーブル "_qs + table : u"項目 "_qs + table + u'.' + column; }
};

std::vector<Missing> missingParts(Database &db)
{
    std::vector<Missing> missing;
    const QStringList tables = db.tables();
    for (const Schema::Table &t : Schema::tables()) {
        if (!tables.contains(t.name, Qt::CaseInsensitive)) {
            missing.push_back({t.name, QString()});
            continue;
        }
        const QStringList columns = db.columns(t.name);
        for (const Schema::Field &f : t.fields)
            if (!columns.contains(f.name, Qt::CaseInsensitive))
                missing.push_back({t.name, f.name});
    }
    return missing;
}

bool coveredFrom(const Missing &m, int version)
{
    const auto &steps = StoreUpgrades();
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i)
        if (m.is(steps[i]))
            return true;
    return false;
}

// "テーブル Dud、項目 Hin.STeika ほか 3 件"
QString listed(const std::vector<Missing> &missing)
{
    constexpr size_t shown = 4;
    QStringList texts;
    for (size_t i = 0; i < missing.size() && i < shown; ++i)
        texts << missing[i].text();
    QString list = texts.join(u'、');
    if (missing.size() > shown)
        list += u" ほか "_qs + QString::number(missing.size() - shown) + u" 件"_qs;
    return list;
}

// The rows of step.table whose step.column is Null take the value of step.fillFrom. Every name
// comes from the list of steps, none from outside.
void fillRows(Database &db, const StoreUpgrade &step)
{
    const QStringList from = step.fillFrom.split(u'.');
    db.execute(u"UPDATE "_qs + step.table + u" SET "_qs + step.column + u" = (SELECT "_qs + from.value(1)
               + u" FROM "_qs + from.value(0) + u") WHERE "_qs + step.column + u" IS NULL"_qs);
}

void apply(Database &db, const StoreUpgrade &step)
{
    const Schema::Table *table = Schema::table(step.table);
    if (step.column.isEmpty()) {
        db.execute(Schema::createTableSql(*table, db.engine().kind()));
        for (const QString &ix : Schema::createIndexSql(*table))
            db.execute(ix);
        return;
    }
    for (const Schema::Field &f : table->fields) {
        if (f.name.compare(step.column, Qt::CaseInsensitive) != 0)
            continue;
        db.execute(u"ALTER TABLE "_qs + table->name + u" ADD COLUMN "_qs + Schema::columnSql(f, db.engine().kind()));
        db.execute(u"UPDATE "_qs + table->name + u" SET "_qs + f.name + u" = ?"_qs, {step.fill});
    }
}

} // namespace


void CheckYearStore(Database &db)
{
    const QString file = db.isServer() ? db.schema() : QFileInfo(db.path()).fileName();
    const int version = db.storeVersion();
    const int current = CurrentStoreVersion();
    if (version > current)
        throw StoreError(StoreCode::CantOpen, db.path(),
                         file + u" はこのプログラムより新しい版のロンドのデータです。新しい版でお使いください。"_qs);

    const std::vector<Missing> missing = missingParts(db);
    std::vector<Missing> lacking;
    for (const Missing &m : missing)
        if (!coveredFrom(m, version))
            lacking.push_back(m);
    if (!lacking.empty())
        throw StoreError(StoreCode::NotADatabase, db.path(),
                         file + u" はロンドのデータではありません（ないもの: "_qs + listed(lacking) + u"）。"_qs);
    if (version == current)
        return;

    // Only the steps the store lacks are made: a store may have been made after a step was
    // written into Schema but before versions were recorded.
    Transaction tx(db);
    const auto &steps = StoreUpgrades();
    for (size_t i = static_cast<size_t>(version); i < steps.size(); ++i) {
        if (steps[i].fillsRows()) {
            fillRows(db, steps[i]);
            continue;
        }
        for (const Missing &m : missing)
            if (m.is(steps[i]))
                apply(db, steps[i]);
    }
    db.setStoreVersion(current);
    tx.commit();
}
