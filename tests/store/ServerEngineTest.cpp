#include "framework/StoreOpen.h"
#include "store/Database.h"
#include "store/PgEngine.h"
#include "store/Recordset.h"
#include "store/ServerOffice.h"
#include "store/Statement.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"
#include "store/StoreUpgrades.h"
#include "store/Transaction.h"
#include "store/WorkTables.h"
#include "support/BatchRun.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PlaceholderCase
{
    const char *name;
    const char16_t *sql;
    const char16_t *server;
    int count;
};

const PlaceholderCase placeholderCases[] = {
    {"plain", u"SELECT a FROM t WHERE b = ? AND c = ?", u"SELECT a FROM t WHERE b = $1 AND c = $2", 2},
    {"quoted text", u"SELECT '?', ? FROM t WHERE x = 'a''?b' AND y = ?", u"SELECT '?', $1 FROM t WHERE x = 'a''?b' AND y = $2", 2},
    {"quoted name", u"SELECT \"a?\" FROM t WHERE b = ?", u"SELECT \"a?\" FROM t WHERE b = $1", 1},
    {"line comment", u"SELECT ? -- why?\nFROM t WHERE b = ?", u"SELECT $1 -- why?\nFROM t WHERE b = $2", 2},
    {"block comment", u"SELECT /* ? */ ? FROM t", u"SELECT /* ? */ $1 FROM t", 1},
    {"escape text", u"SELECT a FROM t WHERE k LIKE ? ESCAPE '\\'", u"SELECT a FROM t WHERE k LIKE $1 ESCAPE '\\'", 1},
    {"none", u"DELETE FROM t", u"DELETE FROM t", 0},
};

TEST(ServerEngine, ParametersBecomeNumberedOutsideQuotesAndComments)
{
    for (const PlaceholderCase &c : placeholderCases) {
        int count = -1;
        EXPECT_EQ(ServerPlaceholders(QString::fromUtf16(c.sql), &count), QString::fromUtf16(c.server)) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

// A URL with a password is refused, and neither the refusal nor rondo-batch repeats it.
TEST(ServerEngine, AUrlHoldingAPasswordIsRefusedWithoutRepeatingIt)
{
    const QString secret = u"Sup3rSecret"_qs;
    for (const QString &url : {u"postgresql://rondo:Sup3rSecret@dbhost/office"_qs,
                               u"postgresql://dbhost/office?user=rondo&password=Sup3rSecret"_qs}) {
        const QString refusal = ServerUrlRefusal(url);
        EXPECT_FALSE(refusal.isEmpty()) << url.toStdString();
        EXPECT_FALSE(refusal.contains(secret));
        const BatchRun r = BatchRun::run(url, {u"ledger-run"_qs});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE((r.out + r.err).contains(secret)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
        // Refused before any connection is tried, so no error keeps the URL either.
        Database db;
        try {
            db.openServer(url);
            ADD_FAILURE() << "a URL with a password was opened";
        } catch (const StoreError &e) {
            EXPECT_EQ(e.number(), StoreCode::Auth);
            EXPECT_FALSE(QString::fromStdString(e.what()).contains(secret)) << e.what();
        }
        EXPECT_FALSE(db.isOpen());
    }
    EXPECT_EQ(ServerUrlRefusal(u"postgresql://dbhost/office?user=rondo"_qs), QString());

    // The office folder's DATABASE.URL, under any case of its name.
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(u"database.url"_qs));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("postgresql://rondo:Sup3rSecret@dbhost/office\n");
    file.close();
    try {
        OfficeServerUrl(dir.path());
        ADD_FAILURE() << "a URL file with a password was taken";
    } catch (const StoreError &e) {
        EXPECT_FALSE(QString::fromStdString(e.what()).contains(secret));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("  postgresql://dbhost/office?user=rondo  \r\n");
    file.close();
    EXPECT_EQ(OfficeServerUrl(dir.path()), u"postgresql://dbhost/office?user=rondo"_qs);
    EXPECT_EQ(OfficeServerUrl(QDir(dir.path()).filePath(u"none"_qs)), QString());
}

// A second connection to the office's database, as another PC has it.
class ServerEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_SERVER_ONLY();
        store = std::make_unique<TempStore>();
        other.openServer(store->databasePath(), u"y2010"_qs);
    }
    void TearDown() override
    {
        other.close();
        Database::setBusyPrompt({});
    }

    Database &db() { return store->db(); }
    int customers(Database &d) { return d.scalar(u"SELECT COUNT(*) FROM Tor"_qs).toInt(); }

    std::unique_ptr<TempStore> store;
    Database other;
};

// Another PC's write transaction holds the year: a run waits its bounded limit and gives
// up with the busy message, a write outside a transaction too, and nothing is written.
TEST_F(ServerEngineTest, AYearHeldLongerThanTheWaitGivesTheBusyAnswer)
{
    Transaction held(other);
    db().setWaitLimit(std::chrono::milliseconds(300));
    try {
        Transaction tx(db());
        ADD_FAILURE() << "the year's lock was taken twice";
    } catch (const StoreError &e) {
        EXPECT_EQ(StoreCode::primary(e.number()), StoreCode::Busy);
        EXPECT_EQ(e.description(), u"他の端末がデータを使用中です。"_qs);
    }
    EXPECT_THROW(db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs}), StoreError);
    EXPECT_EQ(customers(db()), 0); // reading never waits
    held.rollback();
    EXPECT_EQ(customers(other), 0);
}

// 再試行 on the busy prompt waits another round; once the other PC is done the run goes on.
TEST_F(ServerEngineTest, RetryWaitsAgainAndCommitsOnceTheOtherIsDone)
{
    auto held = std::make_unique<Transaction>(other);
    other.execute(u"INSERT INTO Tor (Code, Namae) VALUES (2, ?)"_qs, {u"他"_qs});
    int asked = 0;
    Database::setBusyPrompt([&](const QString &) {
        ++asked;
        held->commit(); // the other PC finishes while the operator reads the prompt
        return true;
    });
    db().setWaitLimit(std::chrono::milliseconds(200));
    Transaction tx(db());
    db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
    tx.commit();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(customers(other), 2);
}

// A statement that failed inside a transaction makes the server roll the whole of it back:
// the commit says so instead of reporting a success.
TEST_F(ServerEngineTest, ACommitAnsweredWithRollbackIsAnError)
{
    Transaction tx(db());
    db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (1, ?)"_qs, {u"山田"_qs});
    EXPECT_THROW(db().scalar(u"SELECT COUNT(*) FROM NoSuchTable"_qs), StoreError); // caught and passed over
    try {
        tx.commit();
        ADD_FAILURE() << "a rolled back transaction was reported committed";
    } catch (const StoreError &e) {
        EXPECT_EQ(StoreCode::primary(e.number()), StoreCode::Abort);
    }
    EXPECT_EQ(customers(other), 0);
}

// Single-row inserts inside a transaction are sent without waiting for their answers; a
// refused one fails the run at its next answer (here the commit), and nothing is kept.
TEST_F(ServerEngineTest, AnInsertSentWithoutWaitingFailsTheRunAtItsNextAnswer)
{
    const int64_t before = db().roundTrips();
    {
        Transaction tx(db());
        Statement insert(db(), u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)"_qs);
        for (int code = 1; code <= 100; ++code) {
            insert.bindAll({code, u"客"_qs});
            EXPECT_EQ(insert.run(), 1);
            insert.reset();
        }
        tx.commit();
    }
    EXPECT_LT(db().roundTrips() - before, 10);
    EXPECT_EQ(customers(other), 100);

    Transaction tx(db());
    db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (101, ?)"_qs, {u"客"_qs});
    db().execute(u"INSERT INTO Tor (Code, Namae) VALUES (5, ?)"_qs, {u"重複"_qs}); // a taken key
    try {
        tx.commit();
        ADD_FAILURE() << "a refused insert was committed";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.number(), StoreCode::ConstraintUnique);
    }
    EXPECT_EQ(customers(other), 100);
}

// Sums of money come back as exact integers, beyond what a double holds.
TEST_F(ServerEngineTest, SumsOfMoneyAreExactIntegers)
{
    const long long big = (1LL << 53) + 1;
    for (int line = 1; line <= 3; ++line)
        db().execute(u"INSERT INTO Dud (Dno, Eda, EigCode, UGaku) VALUES (1, ?, 1, ?)"_qs, {line, big});
    const Value sum = db().scalar(u"SELECT SUM(UGaku) FROM Dud"_qs);
    EXPECT_TRUE(sum.isInteger());
    EXPECT_EQ(sum.toInt64(), 3 * big);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag IS NULL"_qs).toInt(), 3);
}

// An updatable recordset names its rows on the server too; a row another PC changed since it
// was read is refused rather than overwritten.
TEST_F(ServerEngineTest, RecordsetWritesItsRowsAndRefusesOnesChangedMeanwhile)
{
    Recordset rs(db(), u"SELECT * FROM Tor ORDER BY Code"_qs);
    ASSERT_TRUE(rs.updatable());
    rs.addNew();
    rs.setField(u"Code"_qs, 7);
    rs.setField(u"Namae"_qs, u"山田"_qs);
    rs.update();
    rs.moveToLastModified();
    rs.edit();
    rs.setField(u"Namae"_qs, u"山田 太郎"_qs);
    rs.update();
    EXPECT_EQ(other.scalar(u"SELECT Namae FROM Tor WHERE Code = 7"_qs).toString(), u"山田 太郎"_qs);

    other.execute(u"UPDATE Tor SET Kana = ? WHERE Code = 7"_qs, {u"ﾔﾏﾀﾞ"_qs});
    rs.edit();
    rs.setField(u"Namae"_qs, u"上書き"_qs);
    try {
        rs.update();
        ADD_FAILURE() << "another PC's change was overwritten";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.number(), Recordset::RecordChanged);
    }
    rs.cancelUpdate();
    rs.requery();
    ASSERT_TRUE(rs.findFirst(u"Code"_qs, 7));
    EXPECT_EQ(rs.field(u"Kana"_qs).toString(), u"ﾔﾏﾀﾞ"_qs);
    rs.deleteCurrent();
    EXPECT_EQ(customers(other), 0);
}

// Each connection fills a work table of its own; the store's table stays empty.
TEST_F(ServerEngineTest, WorkTablesBelongToTheirConnection)
{
    OpenWorkTable(db(), u"Temp"_qs);
    OpenWorkTable(other, u"Temp"_qs);
    db().execute(u"INSERT INTO Temp (Code) VALUES (1)"_qs);
    other.execute(u"INSERT INTO Temp (Code) VALUES (2)"_qs);
    other.execute(u"INSERT INTO Temp (Code) VALUES (3)"_qs);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Temp"_qs).toInt(), 1);
    EXPECT_EQ(other.scalar(u"SELECT COUNT(*) FROM Temp"_qs).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM y2010.Temp"_qs).toInt(), 0);
    OpenWorkTable(db(), u"Temp"_qs); // emptied when opened again
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Temp"_qs).toInt(), 0);
}

// A year of an earlier version is brought up to date when it is opened, keeping its rows.
TEST_F(ServerEngineTest, AYearOfAnEarlierVersionIsBroughtUpToDate)
{
    db().execute(u"INSERT INTO Hin (Code, Namae) VALUES (?, ?)"_qs, {u"0000000000001"_qs, u"牛乳"_qs});
    db().executeScript(u"ALTER TABLE Hin DROP COLUMN Keigen; ALTER TABLE Com DROP COLUMN KeigenZeiritu; "
                       "ALTER TABLE Com DROP COLUMN TorokuNo; UPDATE rondo.years SET version = 1"_qs);
    EXPECT_EQ(db().storeVersion(), 1);
    Context ctx;
    ctx.dataDir = store->dataDir();
    OpenYearStore(ctx);
    EXPECT_EQ(ctx.YearDatabase.storeVersion(), CurrentStoreVersion());
    EXPECT_EQ(ctx.YearDatabase.scalar(u"SELECT Keigen FROM Hin"_qs).toInt(), 0);
    EXPECT_EQ(ctx.YearDatabase.scalar(u"SELECT KeigenZeiritu FROM Com"_qs).toCurrency(), Currency::fromYen(8));
    EXPECT_EQ(ctx.YearDatabase.scalar(u"SELECT Namae FROM Hin"_qs).toString(), u"牛乳"_qs);
}

} // namespace
