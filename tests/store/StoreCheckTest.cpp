#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/StoreUpgrades.h"
#include "store/YearStore.h"
#include "support/TempStore.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the office folder as start-up does; the refusal's text, or "" when it opened.
QString openRefusal(const QString &dataDir)
{
    Database db;
    try {
        OpenYearDatabase(db, dataDir);
    } catch (const StoreError &e) {
        EXPECT_FALSE(db.isOpen());
        return e.description();
    }
    return QString();
}

} // namespace

TEST(StoreCheck, EveryUpgradeStepNamesATableOrColumnOfTheSchema)
{
    const auto hasColumn = [](const Schema::Table *table, const QString &column) {
        bool found = false;
        for (const Schema::Field &f : table->fields)
            found = found || f.name == column;
        return found;
    };
    for (const StoreUpgrade &step : StoreUpgrades()) {
        const Schema::Table *table = Schema::table(step.table);
        ASSERT_NE(table, nullptr) << step.table.toStdString();
        if (step.column.isEmpty())
            continue;
        EXPECT_TRUE(hasColumn(table, step.column)) << step.column.toStdString();
        if (!step.fillsRows())
            continue;
        const QStringList from = step.fillFrom.split(u'.');
        ASSERT_EQ(from.size(), 2) << step.fillFrom.toStdString();
        const Schema::Table *source = Schema::table(from[0]);
        ASSERT_NE(source, nullptr) << step.fillFrom.toStdString();
        EXPECT_TRUE(hasColumn(source, from[1])) << step.fillFrom.toStdString();
    }
}

TEST(StoreCheck, NewStoreHasTheCurrentVersionAndOpensUnchanged)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    EXPECT_EQ(store.db().scalar(u"PRAGMA user_version"_qs).toInt(), CurrentStoreVersion());
    store.db().close();
    const QByteArray before = readAll(store.databasePath());
    EXPECT_EQ(openRefusal(store.dataDir()), QString());
    EXPECT_EQ(readAll(store.databasePath()), before);
}

// Files that are not (or no longer) a store of this program are refused, naming the file
// and what it lacks, and are left byte for byte as they were.
TEST(StoreCheck, ForeignOrIncompleteFilesAreRefusedUntouched)
{
    RONDO_STORE_FILES_ONLY();
    struct Case
    {
        const char *name;
        std::function<void(const QString &path)> damage;
        QString expected; // part of the refusal
    };
    const auto withDb = [](const QString &path, const QString &sql) {
        Database db;
        db.open(path);
        db.executeScript(sql);
    };
    const Case cases[] = {
        {"empty file", [](const QString &path) { QFile f(path); f.open(QIODevice::WriteOnly | QIODevice::Truncate); },
         u"MASTER.MDB はロンドのデータではありません（ないもの: テーブル zSysFunc、テーブル Com、"_qs},
        {"foreign database",
         [](const QString &path) {
             QFile::remove(path);
             Database db;
             db.open(path, Database::OpenMode::CreateIfMissing);
             db.executeScript(u"CREATE TABLE addresses (name TEXT, town TEXT); INSERT INTO addresses VALUES ('a', 'b');"_qs);
         },
         u"ほか "_qs},
        {"table dropped", [&](const QString &path) { withDb(path, u"DROP TABLE Dud"_qs); },
         u"MASTER.MDB はロンドのデータではありません（ないもの: テーブル Dud）。"_qs},
        {"column dropped", [&](const QString &path) { withDb(path, u"ALTER TABLE Hin DROP COLUMN STeika"_qs); },
         u"（ないもの: 項目 Hin.STeika）"_qs},
        {"older store missing more than its upgrades",
         [&](const QString &path) { withDb(path, u"DROP TABLE Rusu; DROP TABLE Nou; PRAGMA user_version = 0"_qs); },
         u"（ないもの: テーブル Nou）"_qs},
        {"store of a newer version",
         [&](const QString &path) {
             withDb(path, u"PRAGMA user_version = "_qs + QString::number(CurrentStoreVersion() + 1));
         },
         u"MASTER.MDB はこのプログラムより新しい版のロンドのデータです。"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempStore store;
        store.db().close();
        c.damage(store.databasePath());
        const QByteArray before = readAll(store.databasePath());
        const QString refusal = openRefusal(store.dataDir());
        EXPECT_TRUE(refusal.contains(c.expected)) << refusal.toStdString();
        EXPECT_EQ(readAll(store.databasePath()), before);
    }
}

TEST(StoreCheck, StoreOfAnEarlierVersionIsBroughtUpToDateKeepingItsRows)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    Database &db = store.db();
    db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (7, ?)"_qs, {u"山田"_qs});
    db.executeScript(u"DROP TABLE Rusu; PRAGMA user_version = 0"_qs);
    db.close();

    Database opened;
    OpenYearDatabase(opened, store.dataDir());
    EXPECT_EQ(opened.scalar(u"PRAGMA user_version"_qs).toInt(), CurrentStoreVersion());
    EXPECT_TRUE(opened.hasTable(u"Rusu"_qs));
    EXPECT_EQ(opened.scalar(u"SELECT count(*) FROM Rusu"_qs).toInt(), 0);
    EXPECT_EQ(opened.scalar(u"SELECT Namae FROM Tor WHERE Code = 7"_qs).toString(), u"山田"_qs);
    // The unique key of the added table is there as on a new store.
    opened.execute(u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode) VALUES (7, '2010-05-01', '2010-05-02', '')"_qs);
    EXPECT_THROW(opened.execute(
                     u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode) VALUES (7, '2010-05-01', '2010-05-03', '')"_qs),
                 StoreError);
}

// A store made after a step's table was added but before versions were recorded has the
// table already: only its version is written.
TEST(StoreCheck, StoreWithoutVersionButWithEveryTableOnlyGetsItsVersion)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    store.db().executeScript(u"PRAGMA user_version = 0"_qs);
    store.db().close();
    EXPECT_EQ(openRefusal(store.dataDir()), QString());
    Database db;
    db.open(store.databasePath());
    EXPECT_EQ(db.scalar(u"PRAGMA user_version"_qs).toInt(), CurrentStoreVersion());
}

// A store made before the tax rates were kept: the columns are added with values that keep
// its results (no reduced-rate products, lines at the company's rate written into them), the
// rows stay.
TEST(StoreCheck, StoreBeforeTaxRatesGetsItsColumns)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    Database &db = store.db();
    db.execute(u"INSERT INTO Hin (Code, Namae) VALUES ('0000000000001', ?)"_qs, {u"牛乳"_qs});
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, HinCode) VALUES (1, 1, 1, '0000000000001')"_qs);
    db.executeScript(u"ALTER TABLE Com DROP COLUMN KeigenZeiritu; ALTER TABLE Com DROP COLUMN TorokuNo;"
                     "ALTER TABLE Hin DROP COLUMN Keigen; ALTER TABLE Dud DROP COLUMN Zeiritu;"
                     "ALTER TABLE TempUri DROP COLUMN Zeiritu; PRAGMA user_version = 1"_qs);
    db.close();

    EXPECT_EQ(openRefusal(store.dataDir()), QString());
    Database again;
    again.open(store.databasePath());
    EXPECT_EQ(again.scalar(u"PRAGMA user_version"_qs).toInt(), CurrentStoreVersion());
    EXPECT_EQ(again.scalar(u"SELECT KeigenZeiritu FROM Com"_qs).toCurrency(), Currency::fromYen(8));
    EXPECT_EQ(again.scalar(u"SELECT TorokuNo FROM Com"_qs).toString(), u" "_qs);
    EXPECT_EQ(again.scalar(u"SELECT Keigen FROM Hin"_qs).toInt(), 0);
    EXPECT_EQ(again.scalar(u"SELECT Namae FROM Hin"_qs).toString(), u"牛乳"_qs);
    EXPECT_EQ(again.scalar(u"SELECT Zeiritu FROM Dud"_qs).toCurrency(),
              again.scalar(u"SELECT Zeiritu FROM Com"_qs).toCurrency());
}
