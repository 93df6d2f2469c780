/*
 * Tests the ledger run that posts flagged slip lines (ThiFlag −1) into the customer ledger tables
 * Tto and TtoD, along with the month recalculation and the deletion of a month's payments.
 * RemakeThi and ActionAfterWork group the flagged lines by customer, month and tax flag, post each
 * group once and clear the flags. They report progress and messages through callbacks.
 * RecalcMonthSales deletes the headers, flags the month's lines again and reruns the posting,
 * while DeleteMonthPayments removes payment slips and their ledger amounts. A failure during a run
 * leaves the store as before, so a rerun posts exactly once.
 */
#include "billing/CustomerLedger.h"
#include "billing/LedgerRun.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

class LedgerRunTest : public ::testing::Test
{
protected:
    // The company's rate is 5 %: the lines made in the tests are taxed at it.
    LedgerRunTest()
    {
        store.ctx.settings.TaxRate = yen(5);
        store.db().execute(u"UPDATE Com SET Zeiritu = ?"_qs, {yen(5)});
    }

    Database &db() { return store.db(); }
    // Counts the lines still waiting for the ledger run.
    int flagged() { return db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag = -1"_qs).toInt(); }

    // Customer 1 per invoice, customer 2 per line; each with slips in months 5 and 6.
    void twoCustomersTwoMonths()
    {
        // Slips 10 and 11 are customer 1's: 1000 taxed and 300 untaxed (flag 1) in May, and 2000
        // in June. Slips 12 and 13 are customer 2's, with lines carrying their own tax: 110 + 110
        // with 5 each in May, and 400 with 20 in June.
        addCustomer(db(), {.code = 1, .taxNotice = 1});
        addCustomer(db(), {.code = 2, .taxNotice = 2});
        addSlip(db(), 10, 1, QDate(2010, 5, 10));
        addSlipLine(db(), 10, 1, 1, 5, yen(1000));
        addSlipLine(db(), 10, 2, 1, 5, yen(300), 1);
        addSlip(db(), 11, 1, QDate(2010, 6, 10));
        addSlipLine(db(), 11, 1, 1, 6, yen(2000));
        addSlip(db(), 12, 2, QDate(2010, 5, 11));
        addSlipLine(db(), 12, 1, 2, 5, yen(110), 0, yen(5));
        addSlipLine(db(), 12, 2, 2, 5, yen(110), 0, yen(5));
        addSlip(db(), 13, 2, QDate(2010, 6, 11));
        addSlipLine(db(), 13, 1, 2, 6, yen(400), 0, yen(20));
    }

    TempStore store;
};

TEST_F(LedgerRunTest, NoFlaggedLinesShowsTheMessagesAndChangesNothing)
{
    QStringList messages;
    int progressCalls = 0;
    // The callbacks receive each message, then progress as (done, total).
    const LedgerRunResult r = RemakeThi(store.ctx, u"Dud"_qs, -1,
                                        {[&](const QString &m) { messages << m; },
                                         [&](int, int) { ++progressCalls; }});
    EXPECT_EQ(r.groups, 0);
    EXPECT_EQ(r.linesCleared, 0);
    // With no flagged lines, no group is posted and progress is never reported, yet all four
    // messages still appear in order.
    EXPECT_EQ(progressCalls, 0);
    EXPECT_EQ(messages, (QStringList{u"売上伝票より台帳処理を行います。"_qs, u"対象の伝票をまとめています。"_qs,
                                     u"商品台帳処理を実行しています。"_qs, u"得意先台帳処理を実行しています。"_qs}));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Tto"_qs).toInt(), 0);
}

TEST_F(LedgerRunTest, PostsEachGroupOnceAndClearsTheFlags)
{
    twoCustomersTwoMonths();
    std::vector<std::pair<int, int>> steps;
    const LedgerRunResult r = ActionAfterWork(store.ctx, -1, {{}, [&](int d, int t) { steps.emplace_back(d, t); }});

    // Customer 1: month 5 taxed and untaxed, month 6 taxed; customer 2: months 5 and 6 taxed.
    EXPECT_EQ(r.groups, 5);
    EXPECT_EQ(r.linesCleared, 6);
    EXPECT_EQ(flagged(), 0);
    ASSERT_FALSE(steps.empty());
    // The last progress call reports 5 of 5 groups.
    EXPECT_EQ(steps.back(), std::make_pair(5, 5));

    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1300));
    EXPECT_EQ(ledger(db(), 1, 5, u"Zeigaku"_qs), yen(50)); // per invoice: tax of the taxed 1000 only
    EXPECT_EQ(ledger(db(), 1, 6, u"Zeigaku"_qs), yen(100));
    // June's brought-forward balance is May's 1300 + 50.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(1350));
    // 1350 for May plus 2000 + 100 for June.
    EXPECT_EQ(headerBalance(db(), 1), yen(1350 + 2100));
    EXPECT_EQ(ledger(db(), 2, 5, u"Zeigaku"_qs), yen(10)); // per line: 5 + 5
    EXPECT_EQ(ledger(db(), 2, 6, u"KTotal"_qs), yen(400));
    // 220 + 10 for May plus 400 + 20 for June.
    EXPECT_EQ(headerBalance(db(), 2), yen(230 + 420));

    // A second run finds nothing to post.
    EXPECT_EQ(ActionAfterWork(store.ctx).groups, 0);
    // The header stays at 3450 because nothing is posted twice.
    EXPECT_EQ(headerBalance(db(), 1), yen(3450));
}

TEST_F(LedgerRunTest, UntaxedGroupAddsItsLinesTax)
{
    addCustomer(db(), {.code = 1, .taxNotice = 2});
    addSlip(db(), 10, 1, QDate(2010, 5, 10));
    // Both lines carry tax, 10 and 3, and the sum of 13 lands in Zeigaku, including the untaxed
    // line's 3.
    addSlipLine(db(), 10, 1, 1, 5, yen(200), 0, yen(10));
    addSlipLine(db(), 10, 2, 1, 5, yen(100), 1, yen(3));
    RemakeThi(store.ctx);
    EXPECT_EQ(ledger(db(), 1, 5, u"Zeigaku"_qs), yen(13));
}

TEST_F(LedgerRunTest, LineWithoutHeaderLosesItsFlagUnposted)
{
    addCustomer(db(), {.code = 1});
    // The line has no slip header: its flag is cleared but it is not posted, and no customer
    // header is created.
    addSlipLine(db(), 77, 1, 1, 5, yen(500)); // no Dur 77
    const LedgerRunResult r = RemakeThi(store.ctx);
    EXPECT_EQ(r.groups, 0);
    EXPECT_EQ(r.linesCleared, 1);
    EXPECT_EQ(flagged(), 0);
    EXPECT_FALSE(hasHeader(db(), 1));
}

TEST_F(LedgerRunTest, GroupWithAMonthKeyOutsideTheYearIsPassedOver)
{
    addCustomer(db(), {.code = 1});
    addSlip(db(), 10, 1, QDate(2010, 5, 10));
    addSlipLine(db(), 10, 1, 1, 101, yen(500));
    addSlipLine(db(), 10, 2, 1, 5, yen(100));
    const LedgerRunResult r = RemakeThi(store.ctx);
    EXPECT_EQ(r.groups, 1);
    EXPECT_EQ(r.groupsSkipped, 1);
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(100));
}

TEST_F(LedgerRunTest, UnknownTableIsRefused)
{
    // Only Dud is accepted as the table to run over.
    EXPECT_THROW(RemakeThi(store.ctx, u"Dny"_qs), std::invalid_argument);
}

TEST_F(LedgerRunTest, FailureInTheMiddleKeepsTheStoreAsBeforeAndARerunPostsOnce)
{
    twoCustomersTwoMonths();
    const auto before = db().scalar(u"SELECT COUNT(*) FROM TtoD"_qs).toInt();
    EXPECT_THROW(RemakeThi(store.ctx, u"Dud"_qs, -1,
                           {{}, [](int done, int) {
                                if (done == 3)
                                    throw std::runtime_error("stopped");
                            }}),
                 std::runtime_error);
    // The unchanged ledger row count, the empty headers and the six remaining flags show that the
    // whole run was undone.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM TtoD"_qs).toInt(), before);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Tto"_qs).toInt(), 0);
    EXPECT_EQ(flagged(), 6);

    RemakeThi(store.ctx);
    // A rerun gives the same balances as a clean run.
    EXPECT_EQ(headerBalance(db(), 1), yen(3450));
    EXPECT_EQ(headerBalance(db(), 2), yen(650));
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1300));
}

TEST_F(LedgerRunTest, RecalculationRebuildsTheMonthFromTheSlips)
{
    twoCustomersTwoMonths();
    addCustomer(db(), {.code = 3});
    addSlip(db(), 20, 3, QDate(2010, 6, 1));
    addSlipLine(db(), 20, 1, 3, 6, yen(700));
    // Adds customer 3 with a June slip of 700, and a May payment of 100 for customer 1 that is
    // posted below.
    addPayment(db(), 1, 1, 5, yen(100));
    RemakeThi(store.ctx);
    LedgerAmounts pay;
    ClearLedgerAmounts(pay);
    pay.Genkin = yen(100);
    PostCustomerMonth(store.ctx, 1, 1, pay, 5, 1, 1);
    // Month 5 drifted from its slips (a hand correction) and names changed since.
    db().execute(u"UPDATE TtoD SET Gaku = ?, KTotal = ? WHERE TorCode = 1 AND Getudo = 5"_qs, {yen(9999), yen(9999)});
    db().execute(u"UPDATE Tto SET TorNamae = 'old' WHERE TorCode = 1"_qs);
    db().execute(u"UPDATE TtoD SET Point = ? WHERE TorCode = 1 AND Getudo = 5"_qs, {yen(7)});

    const RecalcResult r = RecalcMonthSales(store.ctx, 5);
    // All three headers go; the four May lines are flagged again and form three groups: customer 1
    // taxed, customer 1 untaxed, and customer 2.
    EXPECT_EQ(r.headersDeleted, 3);
    EXPECT_EQ(r.linesFlagged, 4);
    EXPECT_EQ(r.run.groups, 3);

    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1300));
    EXPECT_EQ(ledger(db(), 1, 5, u"KTotal"_qs), yen(1300));
    EXPECT_EQ(ledger(db(), 1, 5, u"Zeigaku"_qs), yen(50));
    EXPECT_EQ(ledger(db(), 1, 5, u"NTotal"_qs), yen(0)); // payments are not posted again
    // Point survives the rebuild.
    EXPECT_EQ(ledger(db(), 1, 5, u"Point"_qs), yen(7));
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(1350));
    EXPECT_EQ(headerBalance(db(), 1), yen(3450));
    // The header name is rewritten from the customer master.
    EXPECT_EQ(db().scalar(u"SELECT TorNamae FROM Tto WHERE TorCode = 1"_qs).toString(), u"山田商店"_qs);
    EXPECT_EQ(ledger(db(), 2, 5, u"Zeigaku"_qs), yen(10));
    // Customer 3 has no slips in month 5: its header and year-end balance are kept.
    EXPECT_TRUE(hasHeader(db(), 3));
    // 700 + 5 % = 735, restored because customer 3 has no May slips.
    EXPECT_EQ(headerBalance(db(), 3), yen(735));
    EXPECT_EQ(r.headersRestored, 1);
    EXPECT_EQ(flagged(), 0);
}

TEST_F(LedgerRunTest, RecalculationPostsTheLinesStillWaitingAndLeavesNoFlag)
{
    twoCustomersTwoMonths();
    RemakeThi(store.ctx);
    // A line of month 6 still waiting for the ledger run (a correction), and a line of month 5
    // whose flag holds another value.
    addSlip(db(), 30, 1, QDate(2010, 6, 15));
    // Slip 30 is customer 1's June line of 500, still flagged.
    addSlipLine(db(), 30, 1, 1, 6, yen(500));
    db().execute(u"UPDATE Dud SET ThiFlag = 1 WHERE Dno = 12 AND Eda = 2"_qs);

    const RecalcResult r = RecalcMonthSales(store.ctx, 5);
    EXPECT_EQ(r.linesFlagged, 4);
    // The four May lines plus slip 30's line; with customer 1's June, this makes four groups.
    EXPECT_EQ(r.run.linesCleared, 5);
    EXPECT_EQ(r.run.groups, 4);
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1300));
    // 2000 + 500.
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(2500));
    // 110 + 110, including the line that was flagged 1.
    EXPECT_EQ(ledger(db(), 2, 5, u"Gaku"_qs), yen(220));
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag <> 0"_qs).toInt(), 0);
}

TEST_F(LedgerRunTest, RecalculationOfAMonthOutsideTheYearChangesNothing)
{
    twoCustomersTwoMonths();
    RemakeThi(store.ctx);
    // Month 13 throws before anything changes, so both headers remain.
    EXPECT_THROW(RecalcMonthSales(store.ctx, 13), std::out_of_range);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Tto"_qs).toInt(), 2);
}

TEST_F(LedgerRunTest, PaymentDeletionRemovesTheMonthsPaymentsAndReceipts)
{
    twoCustomersTwoMonths();
    RemakeThi(store.ctx);
    // Three payments: customer 1's cash 1000 in May, customer 2's kind-3 200 in May and cash 50 in
    // June; each is posted below as Genkin or Furikomi.
    addPayment(db(), 1, 1, 5, yen(1000), 1);
    addPayment(db(), 2, 2, 5, yen(200), 3);
    addPayment(db(), 3, 2, 6, yen(50), 1);
    LedgerAmounts cash;
    ClearLedgerAmounts(cash);
    cash.Genkin = yen(1000);
    PostCustomerMonth(store.ctx, 1, 1, cash, 5, 1, 1);
    LedgerAmounts transfer;
    ClearLedgerAmounts(transfer);
    transfer.Furikomi = yen(200);
    PostCustomerMonth(store.ctx, 2, 3, transfer, 5, 1, 1);
    LedgerAmounts cash6;
    ClearLedgerAmounts(cash6);
    cash6.Genkin = yen(50);
    PostCustomerMonth(store.ctx, 2, 1, cash6, 6, 1, 1);
    // 650 less 200 and 50.
    EXPECT_EQ(headerBalance(db(), 2), yen(400));

    const PaymentDeletionResult r = DeleteMonthPayments(store.ctx, 5);
    // Only May's two payments go, and June's stays in Dny.
    EXPECT_EQ(r.paymentsDeleted, 2);
    EXPECT_EQ(r.ledgersUpdated, 2);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dny"_qs).toInt(), 1);
    for (int customer : {1, 2}) {
        for (const char16_t *f : {u"Genkin", u"Furikomi", u"NTotal"})
            EXPECT_EQ(ledger(db(), customer, 5, QString::fromUtf16(f)), yen(0)) << customer;
    }
    EXPECT_EQ(ledger(db(), 2, 6, u"NTotal"_qs), yen(50));
    // Once the 1000 is gone, customer 1's June chain returns to 1350 and the header to 3450.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(1350));
    EXPECT_EQ(headerBalance(db(), 1), yen(3450));
    // 650 less June's 50.
    EXPECT_EQ(headerBalance(db(), 2), yen(600));

    // A negative month throws and leaves Dny untouched.
    EXPECT_THROW(DeleteMonthPayments(store.ctx, -1), std::out_of_range);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dny"_qs).toInt(), 1);
}

} // namespace
