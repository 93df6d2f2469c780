#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A store whose year database another connection holds: `other` with a read transaction
// (SHARED lock) or a write transaction (RESERVED lock).
class BusyWaitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_STORE_FILES_ONLY();
        store.db().setWaitLimit(std::chrono::milliseconds(100));
        other.open(store.databasePath());
    }
    void TearDown() override { Database::setBusyPrompt({}); }

    int customers() { return store.db().scalar(u"SELECT count(*) FROM Tor"_qs).toInt(); }

    // Many rows through a small page cache, so the engine tries to spill (and meets the
    // reader's lock) many times before the commit.
    void writeMany(Database &db)
    {
        db.executeScript(u"PRAGMA cache_size = 10"_qs);
        Transaction tx(db);
        for (int i = 1; i <= 3000; ++i)
            db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (?, ?)"_qs, {i, QString(40, u'あ')});
        tx.commit();
    }

    TempStore store;
    Database other;
};

} // namespace

TEST_F(BusyWaitTest, WriterGivesUpAfterItsLimitNamingTheFile)
{
    other.executeScript(u"BEGIN IMMEDIATE"_qs);
    try {
        Transaction tx(store.db());
        FAIL() << "the transaction began although another connection writes";
    } catch (const StoreError &e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_BUSY);
        EXPECT_EQ(e.description(), u"他の端末がデータを使用中です。"_qs);
        EXPECT_EQ(e.source(), store.db().path());
    }
    other.executeScript(u"ROLLBACK"_qs);
    Transaction tx(store.db()); // free again: the next run waits anew
    tx.commit();
}

// However often the engine meets the lock within one transaction, the operator is asked once
// per limit, and after 取消 the run ends with nothing written.
TEST_F(BusyWaitTest, HeldReaderStopsALongWriteOnceWithNothingWritten)
{
    int asked = 0;
    Database::setBusyPrompt([&](const QString &path) {
        EXPECT_EQ(path, store.db().path());
        ++asked;
        return false;
    });
    other.executeScript(u"BEGIN; SELECT count(*) FROM Tor;"_qs);
    EXPECT_THROW(writeMany(store.db()), StoreError);
    other.executeScript(u"COMMIT"_qs);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(customers(), 0);
}

TEST_F(BusyWaitTest, RetryWaitsAgainAndCommitsOnceTheReaderIsGone)
{
    int asked = 0;
    other.executeScript(u"BEGIN; SELECT count(*) FROM Tor;"_qs);
    Database::setBusyPrompt([&](const QString &) {
        if (++asked == 2)
            other.executeScript(u"COMMIT"_qs); // the other workstation finishes meanwhile
        return true;
    });
    writeMany(store.db());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(customers(), 3000);
}
