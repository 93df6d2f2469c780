/*
 * Checks the monthly billing batch commands on a fiscal-2010 demo store of 40 customers made from
 * seed 7, so every run starts from the same data. One test recomputes each customer's sales, tax
 * and balance from the generated slip lines and compares them with the ledger rows. The other
 * tests hash the billing tables. One shows that bad arguments change nothing. The other shows that
 * the data stay as the first generate made them through a second generate, recalc and ledger-run.
 */
#include "billing/TaxRules.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/Statement.h"
#include "support/BatchRun.h"
#include "support/StoreFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

// A fingerprint of the billing tables. Equal hashes before and after a run mean the run wrote
// nothing to them.
QByteArray billingHash(Database &db)
{
    return TablesHash(db, {u"Eig"_qs, u"Dur"_qs, u"Dud"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs});
}

class GenerateCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs,
                                                      u"4"_qs, u"--demo"_qs, u"40"_qs, u"--seed"_qs, u"7"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }

    void open(Context &ctx)
    {
        OpenStoreForBatch(ctx, dir.path());
    }

    QTemporaryDir dir;
};

// The ledger the batch leaves must equal what the slip lines add up to, computed here on
// their own: per customer the month's sales, its tax by the customer's notice kind, and the
// year-end balance.
TEST_F(GenerateCommandTest, LedgerAgreesWithTheSlipLines)
{
    // Closing day 20 of month 6 covers 2010-05-21 to 2010-06-20, the range each slip date is
    // checked against below.
    const BatchRun r = BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"customers generated"_qs)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(u"groups posted"_qs)) << r.out.toStdString();

    Context ctx;
    open(ctx);
    Database &db = ctx.YearDatabase;

    struct Sums
    {
        Currency taxed, untaxed, lineTax;
        int taxNotice = 0, unit = 0, kind = 0;
    };
    std::map<int, Sums> expected;
    {
        // Only customers with closing day 20 and TbnCode 1 are expected. expected.at below throws
        // for a line belonging to any other customer, and that fails the test.
        Statement q(db, u"SELECT Code, Zeituuchi, HsuType, Hsu FROM Tor WHERE Sime = 20 AND TbnCode = 1"_qs);
        while (q.step())
            expected[q.column(0).toInt()] = {{}, {}, {}, q.column(1).toInt(), q.column(2).toInt(), q.column(3).toInt()};
    }
    ASSERT_FALSE(expected.empty());
    int lines = 0;
    {
        // The join keeps only lines that have a slip header. The count check after the loop then
        // shows that no line lacks one.
        Statement q(db, u"SELECT Dud.TorCode, Dud.ZeiFlag, Dud.Suu, Dud.UTanka, Dud.UGaku, Dud.Zeigaku, Dud.Hizuke, "
                        "Dud.ThiFlag, Dud.Getudo FROM Dud INNER JOIN Dur ON Dur.Dno = Dud.Dno AND Dur.EigCode = "
                        "Dud.EigCode"_qs);
        while (q.step()) {
            ++lines;
            Sums &s = expected.at(q.column(0).toInt());
            const Currency amount = q.column(4).toCurrency();
            // Each line's amount must equal its unit price times its quantity; for example, 3 at
            // 150 yen is 450.
            EXPECT_EQ(amount, q.column(3).toCurrency() * q.column(2).toInt());
            (q.column(1).toInt() == 0 ? s.taxed : s.untaxed) += amount;
            if (q.column(1).toInt() == 0)
                s.lineTax += q.column(5).toCurrency();
            const QDate day = q.column(6).toDate();
            EXPECT_GE(day, QDate(2010, 5, 21));
            EXPECT_LE(day, QDate(2010, 6, 20));
            EXPECT_EQ(q.column(7).toInt(), 0);
            EXPECT_EQ(q.column(8).toInt(), 6);
        }
    }
    ASSERT_GT(lines, 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Dud"_qs).toInt(), lines);
    // One slip per customer and day, numbered 1.. with the counter after the last.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM (SELECT TorCode, Hizuke FROM Dur GROUP BY TorCode, Hizuke "
                        "HAVING COUNT(*) > 1) AS twice"_qs)
                  .toInt(),
              0);
    const int slips = db.scalar(u"SELECT COUNT(*) FROM Dur"_qs).toInt();
    EXPECT_EQ(db.scalar(u"SELECT MAX(Dno) FROM Dur"_qs).toInt(), slips);
    EXPECT_EQ(db.scalar(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs).toInt(), slips + 1);

    for (const auto &[customer, s] : expected) {
        const Currency sales = s.taxed + s.untaxed;
        Currency tax;
        // Per-invoice tax is recomputed from the taxed total using the customer's unit and kind.
        // Per-line tax is the sum of the line taxes. Any other notice kind leaves tax at its
        // default value.
        if (s.taxNotice == TaxPerInvoice)
            tax = TaxOnAmount(ctx.settings, s.taxed, s.unit, s.kind);
        else if (s.taxNotice == TaxPerLine)
            tax = s.lineTax;
        // A customer with no sales in the period must have no Tto row at all.
        if (sales.isZero()) {
            EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Tto WHERE TorCode = ?"_qs, {customer}).toInt(), 0);
            continue;
        }
        // The month-6 row with NouCode 0 must hold the month's sales in both Gaku and KTotal, and
        // the tax in Zeigaku.
        Statement row(db, u"SELECT Gaku, KTotal, Zeigaku FROM TtoD WHERE TorCode = ? AND NouCode = 0 AND "
                          "EigCode = 1 AND Getudo = 6"_qs);
        row.bind(1, customer);
        ASSERT_TRUE(row.step()) << "customer " << customer;
        EXPECT_EQ(row.column(0).toCurrency(), sales) << "customer " << customer;
        EXPECT_EQ(row.column(1).toCurrency(), sales) << "customer " << customer;
        EXPECT_EQ(row.column(2).toCurrency(), tax) << "customer " << customer;
        // The balance is sales plus tax; for example, 10,000 of sales with 1,000 of tax gives
        // 11,000.
        EXPECT_EQ(db.scalar(u"SELECT Zan FROM Tto WHERE TorCode = ?"_qs, {customer}).toCurrency(), sales + tax)
            << "customer " << customer;
        // Each customer with sales must have exactly 13 TtoD rows.
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TtoD WHERE TorCode = ?"_qs, {customer}).toInt(), 13);
    }
}

TEST_F(GenerateCommandTest, BadArgumentsChangeNothing)
{
    QByteArray before;
    {
        Context ctx;
        open(ctx);
        before = billingHash(ctx.YearDatabase);
    }
    // The cases are: out-of-range and non-numeric months, closing day 32, a missing closing day,
    // an unregistered customer, a bad month for recalc and delete-payments, and ledger-run given a
    // --month.
    const QStringList bad[] = {
        {u"generate"_qs, u"--month"_qs, u"13"_qs, u"--closing-day"_qs, u"20"_qs},
        {u"generate"_qs, u"--month"_qs, u"0"_qs, u"--closing-day"_qs, u"20"_qs},
        {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"32"_qs},
        {u"generate"_qs, u"--month"_qs, u"6"_qs},
        {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--customer"_qs, u"999999"_qs},
        {u"generate"_qs, u"--month"_qs, u"six"_qs, u"--closing-day"_qs, u"20"_qs},
        {u"recalc"_qs, u"--month"_qs, u"13"_qs},
        {u"delete-payments"_qs, u"--month"_qs, u"-1"_qs},
        {u"ledger-run"_qs, u"--month"_qs, u"6"_qs},
    };
    for (const QStringList &args : bad) {
        const BatchRun r = BatchRun::run(dir.path(), args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << r.err.toStdString();
        // Trimmed first so the trailing newline does not count. Any newline left means a message
        // of more than one line.
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
    }
    Context ctx;
    open(ctx);
    EXPECT_EQ(billingHash(ctx.YearDatabase), before);

    QTemporaryDir empty;
    // A folder with no store: even ledger-run without arguments fails there, with the same prefix.
    const BatchRun none = BatchRun::run(empty.path(), {u"ledger-run"_qs});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.err.startsWith(u"rondo-batch: "_qs)) << none.err.toStdString();
}

TEST_F(GenerateCommandTest, MonthlyCycleCommandsRunInTurn)
{
    ASSERT_EQ(BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"31"_qs}).exitCode,
              0);
    QByteArray afterGenerate;
    {
        Context ctx;
        open(ctx);
        afterGenerate = billingHash(ctx.YearDatabase);
    }
    // Generating the same month again adds nothing; the recalculation rebuilds what the run posted.
    const BatchRun again = BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"31"_qs});
    EXPECT_EQ(again.exitCode, 0);
    // The second generate reports 0 slips for the month it already made.
    EXPECT_TRUE(again.out.contains(u" 0 slips"_qs)) << again.out.toStdString();
    const BatchRun recalc = BatchRun::run(dir.path(), {u"recalc"_qs, u"--month"_qs, u"6"_qs});
    EXPECT_EQ(recalc.exitCode, 0) << recalc.err.toStdString();
    const BatchRun run = BatchRun::run(dir.path(), {u"ledger-run"_qs});
    EXPECT_EQ(run.exitCode, 0);
    // After recalc, ledger-run finds nothing left to post.
    EXPECT_TRUE(run.out.startsWith(u"ledger run: 0 groups posted"_qs)) << run.out.toStdString();
    Context ctx;
    open(ctx);
    // The hash after recalc and ledger-run equals the one after the first generate, so recalc
    // rebuilt the same rows.
    EXPECT_EQ(billingHash(ctx.YearDatabase), afterGenerate);
    const BatchRun del = BatchRun::run(dir.path(), {u"delete-payments"_qs, u"--month"_qs, u"6"_qs});
    EXPECT_EQ(del.exitCode, 0);
    // The month has no payment slips to delete, so the reported count is 0.
    EXPECT_TRUE(del.out.startsWith(u"deleted 0 payment slips"_qs)) << del.out.toStdString();
}

} // namespace
