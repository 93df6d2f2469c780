/*
 * Exercises the hand corrections made on an invoice: writing a day's quantity, deleting a
 * customer's month, rechaining ledger balances and correcting the previous payment. Each test
 * builds rows in a temporary store, gathers an InvoiceData for one customer and month, applies a
 * correction, and then checks the slip tables Dur and Dud, the counter in Eig and the ledger
 * through SQL. A correction that touches slips flags the month's lines and zeroes its Gaku until
 * ActionAfterWork posts them again. Several tests therefore call it a second time to see the final
 * ledger.
 */
#include "billing/InvoiceCorrections.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"

#include "support/BillingRows.h"
#include "support/InvoiceRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;
using InvoiceRows::addLedgerMonth;
using InvoiceRows::deliver;

namespace {

const QString milk = u"0000000000001"_qs;
const QString yoghurt = u"0000000000002"_qs;

// Sets up two products and two month-end customers; customer 1 is taxed per line, and the counter
// in the Eig row with Code 1 starts at 500 so a new slip's number can be predicted.
class InvoiceCorrectionsTest : public ::testing::Test
{
protected:
    InvoiceCorrectionsTest()
    {
        addProduct(db(), milk, u"牛乳"_qs, yen(180));
        addProduct(db(), yoghurt, u"ヨーグルト"_qs, yen(105));
        addCustomer(db(), {.code = 1, .closingDay = 31, .taxNotice = 2});
        addCustomer(db(), {.code = 2, .closingDay = 31});
        db().execute(u"UPDATE Eig SET DurNo = 500 WHERE Code = 1"_qs);
    }

    Database &db() { return store.db(); }
    int count(const QString &sql, int param) { return BillingRows::count(db(), sql, param); }

    // Gathers with closing day 31, so the period runs from the month's 1st to its last day.
    InvoiceData gather(int customer, int month)
    {
        InvoiceData data;
        GatherInvoiceData(store.ctx, data, customer, month, 31);
        return data;
    }

    TempStore store;
};

TEST_F(InvoiceCorrectionsTest, TypingIntoAnEmptyDayMakesOneSlipAndWaitsForTheLedgerRun)
{
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(180));
    ActionAfterWork(store.ctx);
    // Receipts of 900 are put into April by hand, so the test can show that a correction keeps
    // them while it resets the month.
    db().execute(u"UPDATE TtoD SET Genkin = ?, NTotal = ? WHERE TorCode = 1 AND Getudo = 4"_qs, {yen(900), yen(900)});
    ASSERT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), yen(180));

    InvoiceData d = gather(1, 4);
    // Day index 2 is the third day; milk already has 1 on day index 0, so the row totals 4 and
    // sales become 4 × 180 = 720.
    ASSERT_TRUE(WriteDayQuantity(store.ctx, d, 0, 2, 3)); // 3 April
    EXPECT_EQ(d.rows[0].days[2], 3);
    EXPECT_EQ(d.rows[0].quantityTotal, 4);
    EXPECT_EQ(d.sales, yen(720));

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ? AND Hizuke = '2010-04-03'"_qs, 1), 1);
    const Value dno = db().scalar(u"SELECT Dno FROM Dur WHERE TorCode = 1 AND Hizuke = '2010-04-03'"_qs);
    // The new slip takes the counter's value 500, and the counter moves on to 501.
    EXPECT_EQ(dno.toInt(), 500);
    EXPECT_EQ(db().scalar(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs).toInt(), 501);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE Dno = ?"_qs, 500), 1);
    EXPECT_EQ(db().scalar(u"SELECT Suu FROM Dud WHERE Dno = 500"_qs).toInt(), 3);
    // 3 × 180 = 540, and the line carries its own tax of 10 % of 540 because customer 1 is taxed
    // per line.
    EXPECT_EQ(db().scalar(u"SELECT UGaku FROM Dud WHERE Dno = 500"_qs).toCurrency(), yen(540));
    EXPECT_EQ(db().scalar(u"SELECT Zeigaku FROM Dud WHERE Dno = 500"_qs).toCurrency(), yen(54)); // per line
    EXPECT_EQ(db().scalar(u"SELECT Getudo FROM Dud WHERE Dno = 500"_qs).toInt(), 4);

    // The month waits for the ledger run: sales 0, every line of the month flagged, the
    // month's receipts kept.
    EXPECT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), Currency());
    EXPECT_EQ(ledger(db(), 1, 4, u"NTotal"_qs), yen(900));
    // Two lines are flagged: the original line of 1 April and the new one of 3 April.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND ThiFlag = -1"_qs, 1), 2);

    ActionAfterWork(store.ctx);
    // After the run, the month holds both lines again: 180 + 540 = 720.
    EXPECT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), yen(720));
    EXPECT_EQ(ledger(db(), 1, 4, u"NTotal"_qs), yen(900));
}

TEST_F(InvoiceCorrectionsTest, ZeroKeepsTheLineAndANewProductJoinsTheDaysSlip)
{
    deliver(db(), 7, 1, 4, QDate(2010, 4, 5), milk, 2, yen(180));
    deliver(db(), 8, 1, 4, QDate(2010, 4, 6), yoghurt, 1, yen(105));
    InvoiceData d = gather(1, 4);
    ASSERT_EQ(d.rows.size(), 2u);

    // Zero updates the existing line of slip 7 to quantity 0 and amount 0 instead of deleting it.
    ASSERT_TRUE(WriteDayQuantity(store.ctx, d, 0, 4, 0)); // milk on 5 April to 0
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE Dno = ?"_qs, 7), 1);
    EXPECT_EQ(db().scalar(u"SELECT Suu FROM Dud WHERE Dno = 7"_qs).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT UGaku FROM Dud WHERE Dno = 7"_qs).toCurrency(), Currency());

    // Index 5 is 6 April, where yoghurt's slip 8 already exists, so milk becomes that slip's
    // second line with Eda 2 and draws no new slip number.
    ASSERT_TRUE(WriteDayQuantity(store.ctx, d, 0, 5, 2)); // milk joins the yoghurt slip of 6 April
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ?"_qs, 1), 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE Dno = ?"_qs, 8), 2);
    EXPECT_EQ(db().scalar(u"SELECT Eda FROM Dud WHERE Dno = 8 AND HinCode = '0000000000001'"_qs).toInt(), 2);
    EXPECT_EQ(db().scalar(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs).toInt(), 500); // no number taken

    // Row 1 is yoghurt, and 10 April has no slip for this customer.
    ASSERT_TRUE(WriteDayQuantity(store.ctx, d, 1, 9, 0)); // 0 into a day without a slip: nothing
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ?"_qs, 1), 2);

    ActionAfterWork(store.ctx);
    // Milk's 2 × 180 on 6 April plus yoghurt's 105; the zeroed line of 5 April adds nothing.
    EXPECT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), yen(360 + 105));
    const InvoiceData again = gather(1, 4);
    EXPECT_EQ(again.sales, yen(465));
}

TEST_F(InvoiceCorrectionsTest, ADayOutsideThePeriodWritesNothing)
{
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(180));
    InvoiceData d = gather(1, 4);
    EXPECT_FALSE(WriteDayQuantity(store.ctx, d, 0, 30, 5)); // April has no 31st
    EXPECT_FALSE(WriteDayQuantity(store.ctx, d, 1, 0, 5));  // no second row
    // Neither refused call changed Dud, so the single delivered line remains.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ?"_qs, 1), 1);
}

TEST_F(InvoiceCorrectionsTest, DeletingTheMonthTakesOnlyThisCustomersSlipsOfThatMonth)
{
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(180));
    deliver(db(), 2, 1, 5, QDate(2010, 5, 1), milk, 1, yen(180));
    deliver(db(), 3, 2, 4, QDate(2010, 4, 1), milk, 1, yen(180));
    ActionAfterWork(store.ctx);
    // This is the header balance after posting, the reference for the drop checked below.
    const Currency before = headerBalance(db(), 1);

    // Only customer 1's April slip goes; its May slip and customer 2's April slip stay, as the
    // counts below check.
    EXPECT_EQ(DeleteCustomerMonth(store.ctx, 1, 4), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ?"_qs, 1), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ?"_qs, 1), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ?"_qs, 2), 1);
    EXPECT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), Currency());
    // May's brought-forward balance is rebuilt from the now empty April, so it drops to zero
    // without a ledger run.
    EXPECT_EQ(ledger(db(), 1, 5, u"Zenkaigaku"_qs), Currency()); // the chain follows at once
    EXPECT_EQ(headerBalance(db(), 1), before - yen(180 + 18)); // the line and its tax (per line)
}

TEST_F(InvoiceCorrectionsTest, RechainCarriesEachMonthIntoTheNext)
{
    addLedgerMonth(db(), 1, 4, {.Gaku = yen(1000), .Zeigaku = yen(100)});
    addLedgerMonth(db(), 1, 5, {.Gaku = yen(500), .NTotal = yen(1100), .Genkin = yen(1100)});
    addLedgerMonth(db(), 1, 6, {});
    RechainExistingLedger(store.ctx, 1);
    // May's Zenkaigaku is April's Gaku 1000 plus Zeigaku 100.
    EXPECT_EQ(ledger(db(), 1, 5, u"Zenkaigaku"_qs), yen(1100));
    // June brings forward May's 1100, adds May's 500 and subtracts the 1100 received in May.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(500));

    RechainExistingLedger(store.ctx, 2); // no ledger: nothing happens
    EXPECT_FALSE(hasHeader(db(), 2));
}

TEST_F(InvoiceCorrectionsTest, PreviousPaymentGoesIntoTheLedgerAndThePaymentSlip)
{
    // Customer 1 gets Shicode 3, and the payment below is made with kind 3.
    db().execute(u"UPDATE Tor SET Shicode = 3 WHERE Code = 1"_qs);
    deliver(db(), 1, 1, 5, QDate(2010, 5, 1), milk, 10, yen(180));
    addPayment(db(), 1, 1, 5, yen(1500), 3);
    ActionAfterWork(store.ctx);
    ASSERT_EQ(ledger(db(), 1, 5, u"Genkin"_qs), yen(1500)); // the opening payment of the new ledger

    // A correction made for June writes into the month before it: May's ledger row and May's
    // payment slip.
    EXPECT_TRUE(CorrectPreviousPayment(store.ctx, 1, 6, yen(1900)));
    EXPECT_EQ(ledger(db(), 1, 5, u"Furikomi"_qs), yen(400)); // the transfer kind takes the rest
    EXPECT_EQ(ledger(db(), 1, 5, u"Genkin"_qs), yen(1500));
    // NTotal becomes the corrected total: the 1500 already posted plus 400 equals 1900.
    EXPECT_EQ(ledger(db(), 1, 5, u"NTotal"_qs), yen(1900));
    EXPECT_EQ(db().scalar(u"SELECT Ngaku FROM Dny WHERE TorCode = 1 AND Getudo = 5"_qs).toCurrency(), yen(1900));
    // May billed 1800 plus 180 tax and is now credited with 1900, which leaves 80 carried into
    // June.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(1800 + 180 - 1900)); // sales and their tax per line

    // June's invoice reads its previous payment from the corrected May.
    EXPECT_EQ(gather(1, 6).previousPayment, yen(1900));

    // Fiscal start: month key 0; no ledger row there: nothing written.
    EXPECT_FALSE(CorrectPreviousPayment(store.ctx, 2, 4, yen(10)));
}

} // namespace
