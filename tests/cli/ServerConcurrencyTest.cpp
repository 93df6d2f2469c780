#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"
#include "support/BatchRun.h"
#include "support/TempStore.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <map>

namespace {

// Two PCs' rondo-batch runs on one office database at the same moment.
class ServerConcurrencyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RONDO_SERVER_ONLY();
        NewStoreOptions o = TempStore::defaultOptions();
        o.demoCustomers = 40;
        o.seed = 5;
        first = std::make_unique<TempStore>(o);
        second = std::make_unique<TempStore>(o); // the same business, for the runs one after the other
    }

    // Starts both runs before waiting for either; their exit codes and error output.
    static std::vector<BatchRun> atOnce(const QString &dataDir, const std::vector<QStringList> &runs)
    {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList &args : runs) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QString::fromUtf8(RONDO_BATCH_PATH), QStringList{u"--data"_qs, dataDir} + args);
        }
        std::vector<BatchRun> done;
        for (auto &p : processes) {
            p->waitForFinished(120000);
            done.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                            QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())});
        }
        return done;
    }

    // Per customer: slip lines, their quantity and amount, and the ledger's June sales.
    static std::map<int, QString> perCustomer(Database &db)
    {
        std::map<int, QString> rows;
        Statement st(db, u"SELECT TorCode, COUNT(*), SUM(Suu), SUM(UGaku) FROM Dud GROUP BY TorCode"_qs);
        while (st.step())
            rows[st.column(0).toInt()] = st.column(1).toString() + u'/' + st.column(2).toString() + u'/'
                                         + st.column(3).toString();
        Statement ledger(db, u"SELECT TorCode, Gaku FROM TtoD WHERE Getudo = 6"_qs);
        while (ledger.step())
            rows[ledger.column(0).toInt()] += u" ledger "_qs + ledger.column(1).toString();
        return rows;
    }

    static QStringList generate(int closingDay)
    {
        return {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, QString::number(closingDay)};
    }

    std::unique_ptr<TempStore> first;
    std::unique_ptr<TempStore> second;
};

// Two closing days at once: each run waits for the other's turn and both complete, as the
// same two runs one after the other do (slip numbers may come in another order).
TEST_F(ServerConcurrencyTest, TwoClosingDaysAtOnce)
{
    for (const BatchRun &r : atOnce(first->dataDir(), {generate(15), generate(20)}))
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (int closingDay : {15, 20})
        EXPECT_EQ(BatchRun::run(second->dataDir(), generate(closingDay)).exitCode, 0);
    EXPECT_EQ(perCustomer(first->db()), perCustomer(second->db()));
    EXPECT_GT(first->db().scalar(u"SELECT COUNT(DISTINCT TorCode) FROM Dud"_qs).toInt(), 10);
    // One slip counter, no number given twice.
    EXPECT_EQ(first->db().scalar(u"SELECT COUNT(DISTINCT Dno) FROM Dur"_qs).toInt(),
              first->db().scalar(u"SELECT COUNT(*) FROM Dur"_qs).toInt());
}

// The same closing day at once: the second run passes over the customers the first made
// slips for, so nothing is doubled.
TEST_F(ServerConcurrencyTest, TheSameClosingDayAtOnce)
{
    for (const BatchRun &r : atOnce(first->dataDir(), {generate(20), generate(20)}))
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(BatchRun::run(second->dataDir(), generate(20)).exitCode, 0);
    EXPECT_EQ(perCustomer(first->db()), perCustomer(second->db()));
}

// A run that finds the year held by another PC for longer than the bounded wait gives up
// with one line and writes nothing.
TEST_F(ServerConcurrencyTest, AYearHeldLongerThanTheWaitGivesOneLine)
{
    Transaction held(first->db());
    const BatchRun r = BatchRun::run(first->dataDir(), generate(20));
    held.rollback();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"他の端末がデータを使用中です。"_qs)) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_EQ(first->db().scalar(u"SELECT COUNT(*) FROM Dur"_qs).toInt(), 0);
}

} // namespace
