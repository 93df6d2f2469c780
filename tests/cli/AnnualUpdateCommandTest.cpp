#include "store/Database.h"
#include "store/YearStore.h"
#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(AnnualUpdateCommand, CarriesTheGroupAndStartsTheNewYear)
{
    TempStore store;
    store.db().execute(u"INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, SeiFlag, Nendo, "
                       "Zan, Sime, EigCode) VALUES (1, ' ', 1, ' ', 0, ' ', 0, 2010, ?, 20, 1)"_qs,
                       {BillingRows::yen(1500)});

    const BatchRun first = BatchRun::run(store.dataDir(), {u"annual-update"_qs, u"--closing-day"_qs, u"20"_qs});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(u"annual update 2010 -> 2011, closing day 20: new store "_qs)) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(u"1 balances carried"_qs)) << first.out.toStdString();
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);

    const BatchRun last = BatchRun::run(store.dataDir(),
                                        {u"annual-update"_qs, u"--closing-day"_qs, u"31"_qs, u"--start-new-year"_qs});
    ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
    EXPECT_TRUE(last.out.contains(u"new year started, NENDO 2011"_qs)) << last.out.toStdString();
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2011);
    Database db;
    db.open(yearDatabasePath(store.dataDir(), 2011));
    EXPECT_EQ(BillingRows::headerBalance(db, 1), BillingRows::yen(1500));
}

TEST(AnnualUpdateCommand, FailuresGiveOneLineAndLeaveTheFiles)
{
    TempStore store;
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{u"annual-update"_qs}, 2},
        {{u"annual-update"_qs, u"--closing-day"_qs, u"32"_qs}, 2},
        {{u"annual-update"_qs, u"--closing-day"_qs, u"x"_qs}, 2},
    };
    for (const auto &c : cases) {
        const BatchRun r = BatchRun::run(store.dataDir(), c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
    // A failure inside the run: nothing of the new year is left.
    store.db().execute(u"CREATE TRIGGER fail AFTER UPDATE ON Tto BEGIN SELECT RAISE(ABORT, 'disk gone'); END"_qs);
    store.db().execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode, Sime, Zan) VALUES (1, 0, 1, 20, 0)"_qs);
    const BatchRun r = BatchRun::run(store.dataDir(), {u"annual-update"_qs, u"--closing-day"_qs, u"20"_qs,
                                                       u"--start-new-year"_qs});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"disk gone"_qs)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.dataDir() + u"/2011"_qs));
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);
}
