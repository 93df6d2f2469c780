/*
 * Tests the billing ledger functions behind the ledger screen. ReadBillingLedger returns a
 * customer's month lines for keys 0 to 12, with the months' payment sums and its opening balance.
 * ReplaceMonthPayments swaps a month's slips for a single cash slip. EnterOpeningBalance and
 * DeleteOpeningBalance keep the SyokiZan row. SaveLedger writes lines back as plain sales and
 * cash. RecomputeBalances chains each month's brought-forward balance from the previous month's
 * end. The fixture's customer 1 closes on the 31st, and office 1's slip counter starts at 100.
 */
#include "billing/BillingLedger.h"
#include "billing/CustomerLedger.h"
#include "framework/SlipCounters.h"
#include "store/Statement.h"
#include "store/StoreError.h"
#include "support/InjectedFailure.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace BillingRows;

namespace {

// Fiscal 2010 from April, office 1; customer 1 with a ledger made by postings.
class BillingLedgerTest : public ::testing::Test
{
protected:
    BillingLedgerTest()
    {
        addCustomer(db(), {.code = 1, .closingDay = 31, .name = u"山田商店"_qs});
        // A known counter value lets the tests check the number a replacement slip takes.
        db().execute(u"UPDATE Eig SET DnyNo = 100 WHERE Code = 1"_qs);
    }

    Database &db() { return store.db(); }
    // Counts customer 1's payment slips in one month key.
    int slips(int monthKey)
    {
        return db().scalar(u"SELECT COUNT(*) FROM Dny WHERE TorCode = 1 AND Getudo = ?"_qs, {monthKey}).toInt();
    }

    // Sales, tax and cash receipts posted into a month of customer 1's ledger.
    void post(int monthKey, long long sales, long long tax, long long cash = 0)
    {
        LedgerAmounts a;
        a.Gaku = yen(sales);
        a.Zeigaku = yen(tax);
        a.Genkin = yen(cash);
        PostCustomerMonth(store.ctx, 1, 1, a, monthKey, 1, 1);
    }

    LedgerLines shownLines() { return ReadBillingLedger(store.ctx, 1).lines; }

    TempStore store;
};

TEST_F(BillingLedgerTest, ReadShowsTheRowsPaymentSumsAndOpeningBalance)
{
    post(5, 1000, 100);
    post(6, 500, 0, 1100);
    addPayment(db(), 1, 1, 6, yen(600));
    addPayment(db(), 2, 1, 6, yen(500));
    // Opening balance of 300 on month key 0.
    setOpeningBalance(db(), 1, 0, yen(300));

    const BillingLedgerView v = ReadBillingLedger(store.ctx, 1);
    ASSERT_TRUE(v.customerFound);
    EXPECT_EQ(v.name, u"山田商店"_qs);
    EXPECT_TRUE(v.rowStored[0] && v.rowStored[12]);
    EXPECT_EQ(v.lines[5].Gaku, yen(1000));
    EXPECT_EQ(v.lines[5].Zeigaku, yen(100));
    // May's 1000 + 100 is brought forward into June.
    EXPECT_EQ(v.lines[6].Zenkaigaku, yen(1100));
    EXPECT_EQ(v.lines[6].NTotal, yen(1100));
    // June's two slips add up to 600 + 500 = 1100. May has no slips, so its sum is empty rather
    // than zero.
    EXPECT_EQ(v.paymentSums[6], yen(1100));
    EXPECT_FALSE(v.paymentSums[5].has_value());
    EXPECT_EQ(v.openingMonth, 0);
    EXPECT_EQ(v.openingBalance, yen(300));

    // June's line works out to sales of 500, and an invoice of 1100 brought forward + 500 sales -
    // 1100 received = 500.
    const LedgerLineTotals t = RecalcLine(v.lines[6]);
    EXPECT_EQ(t.Urikei, yen(500));
    EXPECT_EQ(t.Seikyu, yen(1100 + 500 - 1100));

    EXPECT_FALSE(ReadBillingLedger(store.ctx, 99).customerFound);
}

TEST_F(BillingLedgerTest, ReplacingAMonthsPaymentsLeavesOneCashSlipOnTheMonthsLastDay)
{
    post(5, 3000, 0, 3000);
    addPayment(db(), 1, 1, 5, yen(1000), 3);
    addPayment(db(), 2, 1, 5, yen(2000), 3);
    addPayment(db(), 3, 1, 6, yen(700));

    // Both May slips are replaced by one slip of 2500; June's slip is left alone.
    ReplaceMonthPayments(store.ctx, 1, 5, yen(2500));
    EXPECT_EQ(slips(5), 1);
    EXPECT_EQ(slips(6), 1);
    Statement q = db().prepare(u"SELECT Dno, Hizuke, Kubun, Ngaku, Getudo, EigCode FROM Dny WHERE Getudo = 5"_qs);
    ASSERT_TRUE(q.step());
    // The slip takes number 100 from the counter and the month's last day, with Kubun 1 and office
    // 1; the counter moves to 101.
    EXPECT_EQ(q.column(0).toInt(), 100);
    EXPECT_EQ(q.column(1).toString(), u"2010-05-31"_qs);
    EXPECT_EQ(q.column(2).toInt(), 1);
    EXPECT_EQ(q.column(3).toCurrency(), yen(2500));
    EXPECT_EQ(q.column(5).toInt(), 1);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), 101);
    // The ledger changes only when the screen is saved.
    EXPECT_EQ(ledger(db(), 1, 5, u"NTotal"_qs), yen(3000));

    // Zero takes the month's payments away without a slip of nothing.
    ReplaceMonthPayments(store.ctx, 1, 5, yen(0));
    EXPECT_EQ(slips(5), 0);
}

TEST_F(BillingLedgerTest, PaymentDatesOfMonthKeys)
{
    // With an April start, key 0 is March 2010, key 2 is February 2011 (28 days) and key 4 is
    // April 2010.
    ReplaceMonthPayments(store.ctx, 1, 0, yen(800));
    EXPECT_EQ(db().scalar(u"SELECT Hizuke FROM Dny WHERE Getudo = 0"_qs).toString(), u"2010-03-31"_qs);
    EXPECT_EQ(LedgerPaymentDate(store.ctx, 2), QDate(2011, 2, 28));
    EXPECT_EQ(LedgerPaymentDate(store.ctx, 4), QDate(2010, 4, 30));

    // A fiscal year from January: month key 0 is December of the year before.
    store.ctx.settings.FiscalStartMonth = 1;
    store.ctx.settings.FiscalEndMonth = 12;
    EXPECT_EQ(LedgerPaymentDate(store.ctx, 0), QDate(2009, 12, 31));
    EXPECT_EQ(LedgerPaymentDate(store.ctx, 12), QDate(2010, 12, 31));
}

TEST_F(BillingLedgerTest, AFailedReplacementKeepsTheOldSlips)
{
    addPayment(db(), 1, 1, 5, yen(3000));
    // Makes every insert into Dny fail.
    InjectFailure(db(), u"refuse"_qs, u"BEFORE INSERT"_qs, u"Dny"_qs);
    EXPECT_THROW(ReplaceMonthPayments(store.ctx, 1, 5, yen(2500)), StoreError);
    // The deletion of the old slip is undone with the failed insert, and the counter keeps 100.
    EXPECT_EQ(slips(5), 1);
    EXPECT_EQ(ReadSlipCounter(db(), u"Dny"_qs, 1), 100);
    // Month key 13 and an unknown customer are refused before anything is written.
    EXPECT_THROW(ReplaceMonthPayments(store.ctx, 1, 13, yen(1)), std::invalid_argument);
    EXPECT_THROW(ReplaceMonthPayments(store.ctx, 99, 5, yen(1)), std::invalid_argument);
}

TEST_F(BillingLedgerTest, OpeningBalanceMovesToItsLineAndWritesThatMonthsRow)
{
    setOpeningBalance(db(), 1, 0, yen(100));
    post(6, 800, 80);
    LedgerLines lines = shownLines();
    lines[6].Zenkaigaku = yen(5000);
    // The opening balance held on month 0 moves to month 6 and takes that line's 5000. The month's
    // sales and tax stay as they were.
    EnterOpeningBalance(store.ctx, 1, 6, lines[6]);

    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM SyokiZan WHERE TorCode = ?"_qs, 1), 1);
    EXPECT_EQ(db().scalar(u"SELECT Getudo FROM SyokiZan WHERE TorCode = 1"_qs).toInt(), 6);
    EXPECT_EQ(db().scalar(u"SELECT Zan FROM SyokiZan WHERE TorCode = 1"_qs).toCurrency(), yen(5000));
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(5000));
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(800));
    EXPECT_EQ(ledger(db(), 1, 6, u"KTotal"_qs), yen(800));
    EXPECT_EQ(ledger(db(), 1, 6, u"Zeigaku"_qs), yen(80));

    // A customer without an opening balance and without a ledger gets both.
    addCustomer(db(), {.code = 2});
    LedgerLine opening;
    opening.Zenkaigaku = yen(1200);
    EnterOpeningBalance(store.ctx, 2, 4, opening);
    EXPECT_EQ(ledger(db(), 2, 4, u"Zenkaigaku"_qs), yen(1200));
    EXPECT_EQ(db().scalar(u"SELECT Zan FROM SyokiZan WHERE TorCode = 2"_qs).toCurrency(), yen(1200));

    // Deleting the opening balance removes only the SyokiZan row.
    DeleteOpeningBalance(store.ctx, 1);
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM SyokiZan WHERE TorCode = ?"_qs, 1), 0);
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(5000)); // until the next save
}

TEST_F(BillingLedgerTest, SaveHoldsEverySalesKindAsGakuAndEveryReceiptAsGenkin)
{
    LedgerAmounts kinds;
    kinds.Gaku = yen(100);
    kinds.HGaku = yen(10);
    kinds.NGaku = yen(20);
    kinds.KGaku = yen(30);
    kinds.Kogite = yen(5);
    kinds.Furikomi = yen(6);
    kinds.Tegata = yen(7);
    kinds.Sousai = yen(8);
    kinds.Chousei = yen(9);
    kinds.Point = yen(1);
    // Posts every amount kind into all thirteen month keys.
    for (int k = 0; k <= 12; ++k)
        PostCustomerMonth(store.ctx, 1, 1, kinds, k, 1, 1);
    LedgerLines lines = shownLines();
    // The fiscal end month's line gets 400 brought forward, 300 sales, 30 tax and 200 received.
    lines[3] = {yen(400), yen(300), yen(30), yen(200)}; // the fiscal end month
    // Saving writes every sales kind as Gaku and every receipt as Genkin, and sets the other kind
    // columns to zero.
    SaveLedger(store.ctx, 1, lines);

    for (int k = 0; k <= 12; ++k) {
        for (const QString &f : {u"HGaku"_qs, u"NGaku"_qs, u"KGaku"_qs, u"Kogite"_qs, u"Furikomi"_qs, u"Tegata"_qs,
                                 u"Sousai"_qs, u"Chousei"_qs, u"Point"_qs})
            EXPECT_EQ(ledger(db(), 1, k, f), yen(0)) << "month " << k << ' ' << f.toStdString();
        EXPECT_EQ(ledger(db(), 1, k, u"Gaku"_qs), lines[k].Gaku) << k;
        EXPECT_EQ(ledger(db(), 1, k, u"KTotal"_qs), lines[k].Gaku) << k;
        EXPECT_EQ(ledger(db(), 1, k, u"Genkin"_qs), lines[k].NTotal) << k;
        EXPECT_EQ(ledger(db(), 1, k, u"NTotal"_qs), lines[k].NTotal) << k;
    }
    // Sales kinds add up to 100 + 10 + 20 + 30 = 160. Receipts add up to 5 + 6 + 7 + 8 + 9 = 35;
    // Point is not part of that sum.
    EXPECT_EQ(lines[5].Gaku, yen(160)); // the kinds were shown added up
    EXPECT_EQ(lines[5].NTotal, yen(35));
    // The header takes the fiscal end month's closing balance: 400 + 300 + 30 - 200.
    EXPECT_EQ(headerBalance(db(), 1), yen(400 + 300 + 30 - 200));

    // A customer without a ledger gets all thirteen rows and a header.
    addCustomer(db(), {.code = 2, .closingDay = 20, .name = u"鈴木"_qs});
    // An empty set of lines is enough to create all thirteen rows and a header, built from the
    // customer record with fiscal year 2010 and closing day 20.
    SaveLedger(store.ctx, 2, LedgerLines{});
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM TtoD WHERE TorCode = ?"_qs, 2), 13);
    Statement h = db().prepare(u"SELECT TorNamae, TbnCode, TbnNamae, NouCode, SeiFlag, Nendo, Sime, EigCode "
                               "FROM Tto WHERE TorCode = 2"_qs);
    ASSERT_TRUE(h.step());
    EXPECT_EQ(h.column(0).toString(), u"鈴木"_qs);
    EXPECT_EQ(h.column(1).toInt(), 1);
    EXPECT_EQ(h.column(2).toString(), u"通常"_qs);
    EXPECT_EQ(h.column(5).toInt(), 2010);
    EXPECT_EQ(h.column(6).toInt(), 20);
    EXPECT_EQ(h.column(7).toInt(), 1);
    EXPECT_THROW(SaveLedger(store.ctx, 99, LedgerLines{}), std::invalid_argument);
}

TEST_F(BillingLedgerTest, RecomputeChainsFromMonthZeroWithoutAnOpeningBalance)
{
    LedgerLines lines{};
    lines[0] = {yen(1000), yen(0), yen(0), yen(1000)};
    lines[4] = {yen(777), yen(2000), yen(200), yen(0)};
    lines[5] = {yen(0), yen(500), yen(50), yen(1000)};
    // The chain runs from key 0 through April onward. Key 0 ends at 1000 - 1000 = 0, so April's
    // 777 is replaced by 0. April ends at 2000 + 200 = 2200, and May ends at 2200 + 550 - 1000 =
    // 1750. That 1750 carries through every later month to March and the header.
    RecomputeBalances(store.ctx, 1, lines);
    EXPECT_EQ(ledger(db(), 1, 4, u"Zenkaigaku"_qs), yen(0));
    EXPECT_EQ(ledger(db(), 1, 5, u"Zenkaigaku"_qs), yen(2200));
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(1750));
    EXPECT_EQ(ledger(db(), 1, 3, u"Zenkaigaku"_qs), yen(1750));
    EXPECT_EQ(headerBalance(db(), 1), yen(1750));

    // With an opening balance on month 6 the chain starts there; months before keep theirs.
    setOpeningBalance(db(), 1, 6, yen(5000));
    lines = shownLines();
    lines[4].Zenkaigaku = yen(11);
    // With the opening balance on month 6, the chain starts there at 5000. Month 4 keeps the 11 it
    // was given, and the header ends at 5000 because nothing follows.
    RecomputeBalances(store.ctx, 1, lines);
    EXPECT_EQ(ledger(db(), 1, 4, u"Zenkaigaku"_qs), yen(11));
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(5000));
    EXPECT_EQ(headerBalance(db(), 1), yen(5000));
}

} // namespace
