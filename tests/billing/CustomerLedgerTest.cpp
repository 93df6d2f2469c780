#include "billing/CustomerLedger.h"
#include "store/Transaction.h"
#include "support/BillingRows.h"
#include "support/StoreFiles.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

using namespace BillingRows;

namespace {

// A fiscal-2010 store from April, tax 5 %, office 1, one customer per test.
class CustomerLedgerTest : public ::testing::Test
{
protected:
    // The company's rate is 5 %: the lines made in the tests are taxed at it.
    CustomerLedgerTest()
    {
        store.ctx.settings.TaxRate = yen(5);
        store.db().execute(u"UPDATE Com SET Zeiritu = ?"_qs, {yen(5)});
    }

    Database &db() { return store.db(); }

    void post(int customer, int monthKey, const LedgerAmounts &a, int slipTaxFlag = 1, int paymentKind = 0)
    {
        PostCustomerMonth(store.ctx, customer, paymentKind, a, monthKey, 1, slipTaxFlag);
    }

    static LedgerAmounts sales(long long gaku, long long tax = 0)
    {
        LedgerAmounts a;
        ClearLedgerAmounts(a);
        a.Gaku = yen(gaku);
        a.Zeigaku = yen(tax);
        return a;
    }

    // closing(m) of the stored row.
    Currency closing(int customer, int m)
    {
        return ledger(db(), customer, m, u"Zenkaigaku"_qs) + ledger(db(), customer, m, u"KTotal"_qs)
            + ledger(db(), customer, m, u"Zeigaku"_qs) - ledger(db(), customer, m, u"NTotal"_qs);
    }

    TempStore store;
};

TEST_F(CustomerLedgerTest, FirstPostingCreatesHeaderAndThirteenRowsWithOpeningPayments)
{
    addCustomer(db(), {.code = 7, .closingDay = 20});
    addPayment(db(), 1, 7, 5, yen(300));
    addPayment(db(), 2, 7, 5, yen(450)); // the higher number wins, not the sum
    addPayment(db(), 3, 7, 8, yen(90), 1, 2); // another office's slip counts too

    post(7, 6, sales(1000));

    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM TtoD WHERE TorCode = ?"_qs, 7), 13);
    EXPECT_EQ(count(db(), u"SELECT COUNT(DISTINCT Getudo) FROM TtoD WHERE TorCode = ?"_qs, 7), 13);
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM Tto WHERE TorCode = ?"_qs, 7), 1);
    EXPECT_EQ(ledger(db(), 7, 6, u"Gaku"_qs), yen(1000));
    EXPECT_EQ(ledger(db(), 7, 6, u"KTotal"_qs), yen(1000));
    EXPECT_EQ(ledger(db(), 7, 5, u"Genkin"_qs), yen(450));
    EXPECT_EQ(ledger(db(), 7, 5, u"NTotal"_qs), yen(450));
    EXPECT_EQ(ledger(db(), 7, 8, u"NTotal"_qs), yen(90));
    EXPECT_EQ(ledger(db(), 7, 7, u"Gaku"_qs), yen(0));
    // Fields the posting never set stay empty.
    EXPECT_TRUE(db().scalar(u"SELECT Gaku FROM TtoD WHERE TorCode = 7 AND Getudo = 7"_qs).isNull());

    const auto name = db().scalar(u"SELECT TorNamae FROM Tto WHERE TorCode = 7"_qs).toString();
    EXPECT_EQ(name, u"山田商店"_qs);
    EXPECT_EQ(db().scalar(u"SELECT TbnNamae FROM Tto WHERE TorCode = 7"_qs).toString(), u"通常"_qs);
    EXPECT_EQ(db().scalar(u"SELECT Sime FROM Tto WHERE TorCode = 7"_qs).toInt(), 20);
    EXPECT_EQ(db().scalar(u"SELECT Nendo FROM Tto WHERE TorCode = 7"_qs).toInt(), 2010);
}

TEST_F(CustomerLedgerTest, OpeningPaymentsLandInTheFieldOfThePaymentKind)
{
    addCustomer(db(), {.code = 7});
    addPayment(db(), 1, 7, 5, yen(300), 3);
    post(7, 6, sales(0), 1, 3);
    EXPECT_EQ(ledger(db(), 7, 5, u"Furikomi"_qs), yen(300));
    EXPECT_EQ(ledger(db(), 7, 5, u"Genkin"_qs), yen(0));
    EXPECT_EQ(ledger(db(), 7, 5, u"NTotal"_qs), yen(300));
}

TEST_F(CustomerLedgerTest, HeaderOfAMissingCustomerAndOfAMonthBeforeTheFiscalStart)
{
    post(99, 2, sales(10));
    EXPECT_EQ(db().scalar(u"SELECT TorNamae FROM Tto WHERE TorCode = 99"_qs).toString(), u" "_qs);
    EXPECT_EQ(db().scalar(u"SELECT TbnCode FROM Tto WHERE TorCode = 99"_qs).toInt(), 0);
    EXPECT_EQ(db().scalar(u"SELECT Nendo FROM Tto WHERE TorCode = 99"_qs).toInt(), 2011);
}

TEST_F(CustomerLedgerTest, KindsAddUpToTheSalesTotalAndPostingsAccumulate)
{
    addCustomer(db(), {.code = 7});
    LedgerAmounts a = sales(1000);
    a.HGaku = yen(200);
    post(7, 6, a);
    EXPECT_EQ(ledger(db(), 7, 6, u"KTotal"_qs), yen(1200));

    LedgerAmounts pay;
    ClearLedgerAmounts(pay);
    pay.Genkin = yen(500);
    pay.Furikomi = yen(100);
    post(7, 6, pay);
    post(7, 6, sales(50, 3));
    EXPECT_EQ(ledger(db(), 7, 6, u"Gaku"_qs), yen(1050));
    EXPECT_EQ(ledger(db(), 7, 6, u"KTotal"_qs), yen(1250));
    EXPECT_EQ(ledger(db(), 7, 6, u"NTotal"_qs), yen(600));
    EXPECT_EQ(ledger(db(), 7, 6, u"Zeigaku"_qs), yen(3));
}

struct SlipTaxCase
{
    const char *name;
    int taxNotice;
    long long lineTax;
    long long expected;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const SlipTaxCase &c, std::ostream *os)
{
    *os << c.name;
}

class SlipTaxTest : public CustomerLedgerTest, public ::testing::WithParamInterface<SlipTaxCase>
{
};

// Two taxable lines of 30 each in month 6, cut off at 5 %: per invoice the tax of 60 is 3,
// per line the lines' own taxes 1 + 1, exempt nothing; the record's own tax is ignored.
TEST_P(SlipTaxTest, TaxableGroupRecomputesTheMonthsTax)
{
    const SlipTaxCase &c = GetParam();
    addCustomer(db(), {.code = 7, .taxNotice = c.taxNotice});
    addSlip(db(), 1, 7, QDate(2010, 6, 1));
    addSlipLine(db(), 1, 1, 7, 6, yen(30), 0, yen(c.lineTax));
    addSlipLine(db(), 1, 2, 7, 6, yen(30), 0, yen(c.lineTax));
    // Lines that do not count: untaxed, another month, another office, a return slip.
    addSlipLine(db(), 1, 3, 7, 6, yen(1000), 1, yen(50));
    addSlipLine(db(), 1, 4, 7, 7, yen(1000), 0, yen(50));
    addSlip(db(), 1, 7, QDate(2010, 6, 1), 2);
    addSlipLine(db(), 1, 1, 7, 6, yen(1000), 0, yen(50), 0, 2);
    addSlip(db(), 2, 7, QDate(2010, 6, 2), 1, 1);
    addSlipLine(db(), 2, 1, 7, 6, yen(1000), 0, yen(50));

    post(7, 6, sales(60, 777), 0);
    EXPECT_EQ(ledger(db(), 7, 6, u"Zeigaku"_qs), yen(c.expected));
}

INSTANTIATE_TEST_SUITE_P(ByNoticeKind, SlipTaxTest,
                         ::testing::Values(SlipTaxCase{"PerInvoice", 1, 0, 3}, SlipTaxCase{"PerLine", 2, 1, 2},
                                           SlipTaxCase{"Exempt", 3, 1, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// 1,234 yen at the reduced rate and 567 at the standard rate, cut off: one rounding per
// rate. The month keeps the rates its lines were made with when the company's rates change.
TEST_F(CustomerLedgerTest, MixedRatesAreTaxedOncePerRateAndKeepTheirRates)
{
    const struct { const char *name; int notice; long long lineTax8, lineTax10, expected; } cases[] = {
        {"PerInvoice", 1, 0, 0, 154}, // 98 + 56, not 180 on the sum
        {"PerLine", 2, 48, 56, 152},  // the lines' own taxes: 48 + 48 + 56
    };
    int customer = 10;
    for (const auto &c : cases) {
        ++customer;
        store.ctx.settings.TaxRate = yen(10);
        addCustomer(db(), {.code = customer, .taxNotice = c.notice});
        addSlip(db(), customer, customer, QDate(2010, 6, 1));
        addSlipLine(db(), customer, 1, customer, 6, yen(617), 0, yen(c.lineTax8));
        addSlipLine(db(), customer, 2, customer, 6, yen(617), 0, yen(c.lineTax8));
        addSlipLine(db(), customer, 3, customer, 6, yen(567), 0, yen(c.lineTax10));
        setLineRate(db(), customer, 1, yen(8));
        setLineRate(db(), customer, 2, yen(8));
        setLineRate(db(), customer, 3, yen(10));

        post(customer, 6, sales(1801), 0);
        EXPECT_EQ(ledger(db(), customer, 6, u"Zeigaku"_qs), yen(c.expected)) << c.name;

        // Rates raised after the month was made: posting the month again gives the same tax.
        store.ctx.settings.TaxRate = yen(12);
        db().execute(u"UPDATE Com SET KeigenZeiritu = ?"_qs, {yen(9)});
        post(customer, 6, sales(0), 0);
        EXPECT_EQ(ledger(db(), customer, 6, u"Zeigaku"_qs), yen(c.expected)) << c.name;
    }
}

TEST_F(CustomerLedgerTest, UntaxedPostingAddsTheRecordsTaxOnly)
{
    addCustomer(db(), {.code = 7, .taxNotice = 1});
    post(7, 6, sales(100, 4));
    post(7, 6, sales(100, 0));
    EXPECT_EQ(ledger(db(), 7, 6, u"Zeigaku"_qs), yen(4));
}

TEST_F(CustomerLedgerTest, OpeningBalanceInMonthSixStartsTheChainThere)
{
    addCustomer(db(), {.code = 7});
    post(7, 4, sales(111));
    post(7, 5, sales(222));
    const Currency zen5 = ledger(db(), 7, 5, u"Zenkaigaku"_qs);
    EXPECT_EQ(zen5, yen(111));
    // The months before the opening month keep what they hold.
    db().execute(u"UPDATE TtoD SET Zenkaigaku = ? WHERE TorCode = 7 AND Getudo = 4"_qs, {yen(42)});

    setOpeningBalance(db(), 7, 6, yen(5000));
    post(7, 7, sales(100));

    EXPECT_EQ(ledger(db(), 7, 4, u"Zenkaigaku"_qs), yen(42));
    EXPECT_EQ(ledger(db(), 7, 5, u"Zenkaigaku"_qs), zen5);
    EXPECT_EQ(ledger(db(), 7, 6, u"Zenkaigaku"_qs), yen(5000));
    EXPECT_EQ(ledger(db(), 7, 7, u"Zenkaigaku"_qs), yen(5000));
    EXPECT_EQ(ledger(db(), 7, 8, u"Zenkaigaku"_qs), yen(5100));
    EXPECT_EQ(ledger(db(), 7, 3, u"Zenkaigaku"_qs), yen(5100));
    EXPECT_EQ(headerBalance(db(), 7), yen(5100));
}

TEST_F(CustomerLedgerTest, MonthZeroClosingOpensTheFirstFiscalMonth)
{
    addCustomer(db(), {.code = 7});
    post(7, 6, sales(100));
    db().execute(u"UPDATE TtoD SET Zenkaigaku = ?, KTotal = 0, Zeigaku = 0, NTotal = ? WHERE TorCode = 7 AND Getudo = 0"_qs,
                 {yen(1000), yen(1000)});
    db().execute(u"UPDATE TtoD SET Zenkaigaku = ? WHERE TorCode = 7 AND Getudo = 4"_qs, {yen(999)});
    post(7, 6, sales(0));
    EXPECT_EQ(ledger(db(), 7, 4, u"Zenkaigaku"_qs), yen(0));

    db().execute(u"UPDATE TtoD SET NTotal = ? WHERE TorCode = 7 AND Getudo = 0"_qs, {yen(400)});
    post(7, 6, sales(0));
    EXPECT_EQ(ledger(db(), 7, 4, u"Zenkaigaku"_qs), yen(600));
    EXPECT_EQ(ledger(db(), 7, 7, u"Zenkaigaku"_qs), yen(700));
    EXPECT_EQ(headerBalance(db(), 7), yen(700));
}

TEST_F(CustomerLedgerTest, FiscalYearFromJanuaryChainsZeroToTwelve)
{
    store.ctx.settings.FiscalStartMonth = 1;
    store.ctx.settings.FiscalEndMonth = 12;
    addCustomer(db(), {.code = 7});
    setOpeningBalance(db(), 7, 0, yen(1000));
    post(7, 12, sales(5));
    post(7, 1, sales(10));
    EXPECT_EQ(ledger(db(), 7, 0, u"Zenkaigaku"_qs), yen(1000));
    EXPECT_EQ(ledger(db(), 7, 1, u"Zenkaigaku"_qs), yen(1000));
    EXPECT_EQ(ledger(db(), 7, 2, u"Zenkaigaku"_qs), yen(1010));
    EXPECT_EQ(ledger(db(), 7, 12, u"Zenkaigaku"_qs), yen(1010));
    EXPECT_EQ(headerBalance(db(), 7), yen(1015));
}

TEST_F(CustomerLedgerTest, HeaderBalanceIsTheEndMonthsClosingWhicheverMonthIsPosted)
{
    addCustomer(db(), {.code = 7});
    const int months[] = {6, 3, 0, 12, 4, 1};
    long long total = 0;
    for (int m : months) {
        LedgerAmounts a = sales(100 + m, m);
        a.Genkin = yen(m * 10);
        post(7, m, a);
        total += 100 + m + m - m * 10;
        EXPECT_EQ(headerBalance(db(), 7), closing(7, 3)) << "after month " << m;
        EXPECT_EQ(headerBalance(db(), 7), yen(total)) << "after month " << m;
        for (int k = 4; k != 3; k = k == 12 ? 1 : k + 1) {
            const int next = k == 12 ? 1 : k + 1;
            EXPECT_EQ(ledger(db(), 7, next, u"Zenkaigaku"_qs), closing(7, k)) << "month " << next;
        }
    }
}

TEST_F(CustomerLedgerTest, MonthKeyOutsideTheYearIsRefusedWithoutWriting)
{
    addCustomer(db(), {.code = 7});
    EXPECT_THROW(post(7, 13, sales(1)), std::out_of_range);
    EXPECT_FALSE(hasHeader(db(), 7));
}

// A run posts many ledgers through a book (read at once, written back a slice of ledgers at
// a time); the store must end exactly as the same postings made one by one leave it. The
// ledgers outnumber two slices, and they differ: without any row yet (header and rows added,
// opening payments of every kind), with rows of earlier postings (rows updated in place), with
// an opening balance, posted once or into two months, taxed from their slips or not.
TEST(LedgerBookTest, ABookOverManyLedgersWritesWhatPostingsOneByOneWrite)
{
    constexpr int customers = 2100;
    TempStore book, oneByOne;
    for (TempStore *store : {&book, &oneByOne}) {
        Database &db = store->db();
        Transaction tx(db);
        for (int c = 1; c <= customers; ++c) {
            addCustomer(db, {.code = c, .closingDay = 20, .taxNotice = 1 + c % 3});
            if (c % 4 == 0)
                addPayment(db, c, c, 5 + c % 3, yen(100 + c), 1 + c % 6);
            if (c % 9 == 0)
                setOpeningBalance(db, c, c % 2 == 0 ? 0 : 6, yen(c));
            if (c % 5 == 0) { // a slip of the month, taxed from the slips
                addSlip(db, c, c, QDate(2010, 6, 10));
                addSlipLine(db, c, 1, c, 6, yen(300 + c), 0, yen(15));
            }
        }
        // Earlier postings: these ledgers have their header and rows already.
        for (int c = 3; c <= customers; c += 3) {
            LedgerAmounts earlier;
            ClearLedgerAmounts(earlier);
            earlier.Gaku = yen(c % 700);
            PostCustomerMonth(store->ctx, c, c % 6, earlier, 5, 1, 1);
        }
        tx.commit();
    }

    const auto amounts = [](int c, int monthKey) {
        LedgerAmounts a;
        ClearLedgerAmounts(a);
        a.Gaku = yen(1000 + c + monthKey);
        a.Zeigaku = yen(c % 50);
        a.Genkin = c % 7 == 0 ? yen(200) : Currency();
        a.NTotal = a.Genkin;
        return a;
    };
    // (customer, month key) in the order a run posts them; every fourth customer twice.
    std::vector<std::pair<int, int>> postings;
    for (int c = 1; c <= customers; ++c) {
        postings.emplace_back(c, 6);
        if (c % 4 == 1)
            postings.emplace_back(c, 8);
    }
    const auto taxFlag = [](int c, int monthKey) { return c % 5 == 0 && monthKey == 6 ? 0 : 1; };

    {
        Transaction tx(book.db());
        CustomerLedger ledger(book.ctx);
        std::vector<CustomerLedger::LedgerKey> ledgers;
        std::vector<CustomerLedger::TaxMonthKey> taxMonths;
        for (const auto &[c, monthKey] : postings) {
            ledgers.push_back({c, 1});
            if (taxFlag(c, monthKey) == 0)
                taxMonths.push_back({c, monthKey, 1});
        }
        ledger.LoadBook(ledgers, taxMonths);
        for (const auto &[c, monthKey] : postings)
            ledger.PostCustomerMonth(c, c % 6, amounts(c, monthKey), monthKey, 1, taxFlag(c, monthKey));
        ledger.WriteBook();
        tx.commit();
    }
    {
        Transaction tx(oneByOne.db());
        for (const auto &[c, monthKey] : postings)
            PostCustomerMonth(oneByOne.ctx, c, c % 6, amounts(c, monthKey), monthKey, 1, taxFlag(c, monthKey));
        tx.commit();
    }

    EXPECT_EQ(count(book.db(), u"SELECT COUNT(*) FROM Tto WHERE EigCode = ?"_qs, 1), customers);
    EXPECT_EQ(TablesHash(book.db(), {u"Tto"_qs, u"TtoD"_qs}), TablesHash(oneByOne.db(), {u"Tto"_qs, u"TtoD"_qs}));
}

} // namespace
