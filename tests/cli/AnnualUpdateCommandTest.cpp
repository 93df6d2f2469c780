#include "store/Database.h"
#include "store/YearStore.h"
#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// The 2010 store with customer 1 of the 20th (balance 1500) and customer 2 of month end
// (balance 700), and a slip of the year.
void addOffice(Database &db)
{
    for (const auto &[customer, closingDay, balance] : {std::tuple{1, 20, 1500}, std::tuple{2, 31, 700}})
        db.execute(u"INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, SeiFlag, Nendo, "
                   "Zan, Sime, EigCode) VALUES (?, ' ', 1, ' ', 0, ' ', 0, 2010, ?, ?, 1)"_qs,
                   {customer, BillingRows::yen(balance), closingDay});
    BillingRows::addSlip(db, 1, 1, QDate(2010, 6, 1));
}

QStringList update(int closingDay, const QStringList &more = {})
{
    return QStringList{u"annual-update"_qs, u"--closing-day"_qs, QString::number(closingDay)} + more;
}

} // namespace

TEST(AnnualUpdateCommand, CarriesTheGroupAndStartsTheNewYear)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    addOffice(store.db());

    const BatchRun first = BatchRun::run(store.dataDir(), update(20));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.startsWith(u"annual update 2010 -> 2011, closing day 20: new store "_qs)) << first.out.toStdString();
    EXPECT_TRUE(first.out.contains(u"1 balances carried"_qs)) << first.out.toStdString();
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);

    const BatchRun last = BatchRun::run(store.dataDir(), update(31, {u"--start-new-year"_qs}));
    ASSERT_EQ(last.exitCode, 0) << last.err.toStdString();
    EXPECT_TRUE(last.out.contains(u"new year started, NENDO 2011"_qs)) << last.out.toStdString();
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2011);
    Database db;
    db.open(yearDatabasePath(store.dataDir(), 2011));
    EXPECT_EQ(BillingRows::headerBalance(db, 1), BillingRows::yen(1500));
}

TEST(AnnualUpdateCommand, FailuresGiveOneLineAndLeaveTheFiles)
{
    RONDO_STORE_FILES_ONLY();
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
    const BatchRun r = BatchRun::run(store.dataDir(), update(20, {u"--start-new-year"_qs, u"--force"_qs}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"disk gone"_qs)) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(store.dataDir() + u"/2011"_qs));
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);
}

// The start run a second time, or for the year it started, is refused with one line and
// moves nothing; --force starts a new year with closing days not carried, and never one that
// has started.
TEST(AnnualUpdateCommand, TheNewYearStartsOnce)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    addOffice(store.db());
    const BatchRun early = BatchRun::run(store.dataDir(), update(31, {u"--start-new-year"_qs}));
    EXPECT_EQ(early.exitCode, 3); // refused by the data
    EXPECT_EQ(early.err, u"rondo-batch: 締日 20日 の得意先の残高は、まだ2011年度に繰り越されていません。 "
                         "(--force starts the new year all the same)\n"_qs);
    EXPECT_FALSE(QFileInfo::exists(store.dataDir() + u"/2011"_qs));

    ASSERT_EQ(BatchRun::run(store.dataDir(), update(20)).exitCode, 0);
    ASSERT_EQ(BatchRun::run(store.dataDir(), update(31, {u"--start-new-year"_qs})).exitCode, 0);
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2011);

    const BatchRun again = BatchRun::run(store.dataDir(), update(31, {u"--start-new-year"_qs}));
    EXPECT_EQ(again.exitCode, 3); // refused by the data
    EXPECT_TRUE(again.err.contains(u"2011年度には伝票も入金もありません"_qs)) << again.err.toStdString();
    EXPECT_EQ(again.err.count(u'\n'), 1);
    const BatchRun named = BatchRun::run(store.dataDir(), update(31, {u"--year"_qs, u"2010"_qs, u"--start-new-year"_qs,
                                                                      u"--force"_qs}));
    EXPECT_EQ(named.exitCode, 3); // refused by the data
    EXPECT_TRUE(named.err.startsWith(u"rondo-batch: 2011年度はもう始まっています"_qs)) << named.err.toStdString();
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2011);
    EXPECT_FALSE(QFileInfo::exists(store.dataDir() + u"/2012"_qs));

    // A closing day carried late into the year that has started.
    const BatchRun late = BatchRun::run(store.dataDir(), update(20, {u"--year"_qs, u"2010"_qs}));
    EXPECT_EQ(late.exitCode, 0) << late.err.toStdString();
}

// Two first runs at once: the second waits for the first (or says the other program uses the
// data); neither fails on the other's half-made store, and the store carries both groups.
TEST(AnnualUpdateCommand, TwoFirstRunsAtOnce)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    addOffice(store.db());
    store.db().close();
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int day : {20, 31}) {
        auto p = std::make_unique<QProcess>();
        p->start(QString::fromUtf8(RONDO_BATCH_PATH), QStringList{u"--data"_qs, store.dataDir()} + update(day));
        runs.push_back(std::move(p));
    }
    int done = 0;
    for (auto &p : runs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString err = QString::fromUtf8(p->readAllStandardError());
        if (p->exitCode() == 0)
            ++done;
        else
            EXPECT_EQ(err, u"rondo-batch: 他の端末がデータを使用中です。 ("_qs + yearDatabasePath(store.dataDir(), 2011) + u")\n"_qs);
    }
    EXPECT_GE(done, 1);
    Database db;
    db.open(yearDatabasePath(store.dataDir(), 2011));
    EXPECT_EQ(BillingRows::headerBalance(db, 1), BillingRows::yen(1500));
    if (done == 2) {
        EXPECT_EQ(BillingRows::headerBalance(db, 2), BillingRows::yen(700));
    }
    EXPECT_EQ(QDir(store.dataDir() + u"/2011"_qs).entryList(QDir::Files), QStringList{u"MASTER.MDB"_qs});
}
