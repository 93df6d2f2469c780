/*
 * Runs the batch program's pay command against a demo store built in SetUp and checks what it
 * books, counts and refuses. SetUp runs init for a fiscal year 2010 starting in April with 40 demo
 * customers and seed 7. It then reads the closing days in use from Tor and runs generate for month
 * 6 once per closing day. Tests read counts from the output with figure and query Dny, TtoD, Eig
 * and Tor through a Context opened by OpenStoreForBatch. paymentsHash digests the payment tables,
 * so a refused run can be shown to change nothing.
 */
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/Statement.h"
#include "support/BatchRun.h"
#include "support/StoreFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A demo store of 40 customers with month 6 generated for every closing day.
class PayCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const BatchRun init = BatchRun::run(dir.path(), {u"init"_qs, u"--year"_qs, u"2010"_qs, u"--start-month"_qs,
                                                      u"4"_qs, u"--demo"_qs, u"40"_qs, u"--seed"_qs, u"7"_qs});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
        // Collects each closing day once; the Statement and the Context end with the block, before
        // the generate runs start.
        QStringList days;
        {
            Context ctx;
            open(ctx);
            Statement q(ctx.YearDatabase, u"SELECT DISTINCT Sime FROM Tor"_qs);
            while (q.step())
                days << QString::number(q.column(0).toInt());
        }
        // One generate run per closing day, so every customer has month 6 billed whatever its
        // closing day.
        for (const QString &day : days) {
            const BatchRun g = BatchRun::run(dir.path(), {u"generate"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, day});
            ASSERT_EQ(g.exitCode, 0) << g.err.toStdString();
        }
    }

    void open(Context &ctx)
    {
        OpenStoreForBatch(ctx, dir.path());
    }

    // Opens a fresh Context on each call, so it reads the store as the last program run left it.
    QByteArray paymentsHash()
    {
        Context ctx;
        open(ctx);
        return TablesHash(ctx.YearDatabase, {u"Eig"_qs, u"Dny"_qs, u"Tto"_qs, u"TtoD"_qs});
    }

    // The figure printed before `what` ("12 payments booked").
    static int figure(const QString &out, const QString &what)
    {
        // Takes the first number followed by a space and the escaped phrase. For "12 payments
        // booked" and the phrase "payments booked" it returns 12; it returns -1 when the phrase is
        // absent, so a missing figure fails an EXPECT_EQ against 0.
        const QRegularExpressionMatch m = QRegularExpression(u"(\\d+) "_qs + QRegularExpression::escape(what)).match(out);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QTemporaryDir dir;
};

TEST_F(PayCommandTest, BooksEveryBilledCustomerOnceAndCountsTheRest)
{
    // With closing day 0, the test expects booked plus nothing to pay to cover every Tor row with
    // TbnCode 1, whatever its closing day.
    const BatchRun r = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"0"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const int booked = figure(r.out, u"payments booked"_qs);
    const int nothing = figure(r.out, u"with nothing to pay"_qs);
    EXPECT_GT(booked, 0) << r.out.toStdString();
    // On the first run no customer has been paid or topped up yet.
    EXPECT_EQ(figure(r.out, u"already paid"_qs), 0);
    EXPECT_EQ(figure(r.out, u"topped up to the bill"_qs), 0);
    EXPECT_TRUE(r.out.contains(u"2010-06 (month key 6)"_qs)) << r.out.toStdString();

    Context ctx;
    open(ctx);
    Database &db = ctx.YearDatabase;
    // One Dny row per booked payment.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Dny"_qs).toInt(), booked);
    EXPECT_EQ(booked + nothing, db.scalar(u"SELECT COUNT(*) FROM Tor WHERE TbnCode = 1"_qs).toInt());
    // Every booked customer's month 6 is paid in full: nothing is carried into July.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TtoD INNER JOIN Dny ON Dny.TorCode = TtoD.TorCode "
                        "WHERE TtoD.Getudo = 7 AND TtoD.Zenkaigaku <> 0"_qs)
                  .toInt(),
              0);
    // Eig's DnyNo for code 1 is the next number to use, one past the highest Dno booked.
    EXPECT_EQ(db.scalar(u"SELECT DnyNo FROM Eig WHERE Code = 1"_qs).toInt(),
              db.scalar(u"SELECT MAX(Dno) FROM Dny"_qs).toInt() + 1);

    // A second run books nothing and counts each customer booked before as already paid.
    const BatchRun again = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"0"_qs});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(figure(again.out, u"payments booked"_qs), 0) << again.out.toStdString();
    EXPECT_EQ(figure(again.out, u"already paid"_qs), booked);
}

// A customer is paid in a run of its own closing day only; another closing day's run names it.
TEST_F(PayCommandTest, ACustomerOfAnotherClosingDayIsNotedAndNotPaid)
{
    int code = 0, closingDay = 0;
    {
        Context ctx;
        open(ctx);
        // Takes the lowest-coded customer with TbnCode 1, together with its own closing day.
        Statement q(ctx.YearDatabase, u"SELECT Code, Sime FROM Tor WHERE TbnCode = 1 ORDER BY Code"_qs);
        ASSERT_TRUE(q.step());
        code = q.column(0).toInt();
        closingDay = q.column(1).toInt();
    }
    // Any closing day but the customer's own: 20 if it closes on 25, otherwise 25.
    const QString other = QString::number(closingDay == 25 ? 20 : 25);
    const QByteArray before = paymentsHash();
    const BatchRun r = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, other,
                                                  u"--customer"_qs, QString::number(code)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(figure(r.out, u"payments booked"_qs), 0) << r.out.toStdString();
    EXPECT_EQ(figure(r.out, u"of another closing day"_qs), 1) << r.out.toStdString();
    // The note names the customer's own closing day.
    EXPECT_TRUE(r.out.contains(u"締日 %1 日の得意先です。"_qs.arg(closingDay))) << r.out.toStdString();
    EXPECT_EQ(paymentsHash(), before);
}

// A compaction started at the same moment: every payment that pay reports is in the store
// the office opens afterwards, or pay was told the other program uses the data and booked
// nothing.
TEST_F(PayCommandTest, PaymentsBookedWhileTheStoreIsCompactedStayInTheStore)
{
    QProcess compact;
    // The compaction runs in a separate process started just before pay, so the two compete for
    // the store.
    compact.start(QString::fromUtf8(RONDO_BATCH_PATH), {u"--data"_qs, dir.path(), u"compact"_qs});
    ASSERT_TRUE(compact.waitForStarted());
    const BatchRun pay = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"0"_qs});
    // Waits up to 120000 ms, two minutes, for the compaction to end.
    ASSERT_TRUE(compact.waitForFinished(120000));
    const QString busy = u"他の端末がデータを使用中です。"_qs;
    // If the compaction failed, its error must be that the data was in use.
    if (compact.exitCode() != 0) {
        EXPECT_TRUE(QString::fromUtf8(compact.readAllStandardError()).contains(busy));
    }
    int booked = 0;
    // Either pay booked payments, or it was refused with the same busy message and booked nothing.
    if (pay.exitCode == 0) {
        booked = figure(pay.out, u"payments booked"_qs);
        EXPECT_GT(booked, 0) << pay.out.toStdString();
    } else {
        EXPECT_TRUE(pay.err.contains(busy)) << pay.err.toStdString();
    }
    Context ctx;
    open(ctx);
    // The store holds exactly as many Dny rows as pay reported: 0 if pay was refused, and none
    // lost to the compaction.
    EXPECT_EQ(ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Dny"_qs).toInt(), booked);
}

TEST_F(PayCommandTest, BadOptionsAndAMissingStoreChangeNothing)
{
    const QByteArray before = paymentsHash();
    // Month 13, closing day 32, no month, an unknown customer, year 2012, February 2010 (a month
    // before the March 2010 the last test accepts) and a --bank option.
    const QStringList bad[] = {
        {u"pay"_qs, u"--month"_qs, u"13"_qs, u"--closing-day"_qs, u"20"_qs},
        {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"32"_qs},
        {u"pay"_qs, u"--closing-day"_qs, u"20"_qs},
        {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--customer"_qs, u"999999"_qs},
        {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--year"_qs, u"2012"_qs},
        {u"pay"_qs, u"--month"_qs, u"2"_qs, u"--closing-day"_qs, u"20"_qs, u"--year"_qs, u"2010"_qs},
        {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"20"_qs, u"--bank"_qs, u"1"_qs},
    };
    for (const QStringList &args : bad) {
        const BatchRun r = BatchRun::run(dir.path(), args);
        EXPECT_NE(r.exitCode, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << r.err.toStdString();
        // Exactly one error line once the final newline is trimmed.
        EXPECT_EQ(r.err.trimmed().count(u'\n'), 0) << r.err.toStdString();
    }
    // None of the bad runs changed the payment tables.
    EXPECT_EQ(paymentsHash(), before);

    QTemporaryDir empty;
    // An empty folder holds no store, so the run must fail with the program's prefix.
    const BatchRun none = BatchRun::run(empty.path(), {u"pay"_qs, u"--month"_qs, u"6"_qs, u"--closing-day"_qs, u"0"_qs});
    EXPECT_NE(none.exitCode, 0);
    EXPECT_TRUE(none.err.startsWith(u"rondo-batch: "_qs)) << none.err.toStdString();
}

TEST_F(PayCommandTest, MarchOfTheStartYearBooksMonthKeyZero)
{
    // Nothing billed before the fiscal year in a new store: every customer has nothing to pay.
    const BatchRun r = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"3"_qs, u"--closing-day"_qs, u"31"_qs,
                                                  u"--year"_qs, u"2010"_qs});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // March 2010, the month before the fiscal year starts, gets month key 0.
    EXPECT_TRUE(r.out.contains(u"2010-03 (month key 0)"_qs)) << r.out.toStdString();
    EXPECT_EQ(figure(r.out, u"payments booked"_qs), 0);
    // Without --year, March is the fiscal year's end.
    const BatchRun end = BatchRun::run(dir.path(), {u"pay"_qs, u"--month"_qs, u"3"_qs, u"--closing-day"_qs, u"31"_qs});
    ASSERT_EQ(end.exitCode, 0) << end.err.toStdString();
    // Without --year, month 3 resolves to March 2011 with month key 3.
    EXPECT_TRUE(end.out.contains(u"2011-03 (month key 3)"_qs)) << end.out.toStdString();
}

} // namespace
