/*
 * Tests how invoice data is gathered. It covers the billing period of a month and closing day, and
 * the pivot of a month's slip lines into one row per product and price with a quantity per day. It
 * also covers the month's tax under each customer's notice kind and the company's registration,
 * the per-rate totals, and the previous balance and payment read from the ledger. Most tests put
 * rows into a temporary store and call GatherInvoiceData. They compare its sales and tax with what
 * ActionAfterWork or PostCustomerMonth posted, so the invoice and the ledger must agree.
 */
#include "billing/CustomerLedger.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"
#include "billing/TaxRules.h"

#include "support/BillingRows.h"
#include "support/CasePrinting.h"
#include "support/InvoiceRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;
using InvoiceRows::deliver;

namespace {

const QString milk = u"0000000000001"_qs;
const QString yoghurt = u"0000000000002"_qs;
const QString juice = u"0000000000003"_qs;

// One billing-period case: the fiscal year and month passed in, the closing day, and the expected
// first day, last day and number of days.
struct PeriodCase
{
    const char *name;
    int fiscalYear;
    int month;
    int closingDay;
    QDate from;
    QDate to;
    int days;
};

class BillingPeriodTest : public ::testing::TestWithParam<PeriodCase>
{
};

TEST_P(BillingPeriodTest, DaysOfTheBillingMonth)
{
    const PeriodCase &c = GetParam();
    OperatingSettings s;
    s.FiscalYear = c.fiscalYear;
    s.FiscalStartMonth = 4;
    s.FiscalEndMonth = 3;
    // Built from settings with an April to March fiscal year, so January to March fall in the
    // calendar year after FiscalYear.
    const BillingPeriod p(s, c.month, c.closingDay);
    EXPECT_EQ(p.PeriodFrom, c.from);
    EXPECT_EQ(p.PeriodTo, c.to);
    EXPECT_EQ(p.days(), c.days);
    // contains takes a 0-based day index, so the last valid index is days − 1.
    EXPECT_TRUE(p.contains(c.days - 1));
    EXPECT_FALSE(p.contains(c.days));
}

// With closing day 20, the period runs from the 21st of the month before; month 1 of fiscal 2010
// is January 2011, so its period starts on 21 December 2010; February of fiscal 2011 lies in the
// leap year 2012 and has 29 days.
INSTANTIATE_TEST_SUITE_P(
    Cases, BillingPeriodTest,
    ::testing::Values(PeriodCase{"MonthEndApril", 2010, 4, 31, QDate(2010, 4, 1), QDate(2010, 4, 30), 30},
                      PeriodCase{"Closing20June", 2010, 6, 20, QDate(2010, 5, 21), QDate(2010, 6, 20), 31},
                      PeriodCase{"Closing20JanuaryCrossesTheYear", 2010, 1, 20, QDate(2010, 12, 21),
                                 QDate(2011, 1, 20), 31},
                      PeriodCase{"MonthEndFebruaryOfALeapYear", 2011, 2, 31, QDate(2012, 2, 1), QDate(2012, 2, 29), 29},
                      PeriodCase{"MonthEndFebruary", 2010, 2, 31, QDate(2011, 2, 1), QDate(2011, 2, 28), 28}),
    [](const auto &info) { return std::string(info.param.name); });

// Milk is stored with two more prices besides 180; the other products have one price each.
class InvoiceDataTest : public ::testing::Test
{
protected:
    InvoiceDataTest()
    {
        addProduct(db(), milk, u"牛乳"_qs, yen(180), yen(170), yen(160));
        addProduct(db(), yoghurt, u"ヨーグルト"_qs, yen(105));
        addProduct(db(), juice, u"ジュース"_qs, yen(105));
    }

    Database &db() { return store.db(); }

    // When empty is given, it receives GatherInvoiceData's result, which the tests treat as
    // "nothing to bill".
    InvoiceData gather(int customer, int month, int closingDay = 31, bool *empty = nullptr)
    {
        InvoiceData data;
        const bool e = GatherInvoiceData(store.ctx, data, customer, month, closingDay);
        if (empty)
            *empty = e;
        return data;
    }

    TempStore store;
};

TEST_F(InvoiceDataTest, PivotsTheMonthsLinesIntoOneRowPerProductAndPriceAsStored)
{
    addCustomer(db(), {.code = 1, .closingDay = 31, .priceLevel = 2});
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 2, yen(160));
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(160)); // a second line of the day adds up
    deliver(db(), 2, 1, 4, QDate(2010, 4, 30), milk, 3, yen(160));
    deliver(db(), 2, 1, 4, QDate(2010, 4, 30), yoghurt, 1);
    deliver(db(), 5, 1, 4, QDate(2010, 4, 20), milk, 1, yen(150)); // another price: a row of its own
    deliver(db(), 3, 1, 5, QDate(2010, 5, 1), milk, 9, yen(160)); // the next month
    deliver(db(), 6, 1, 5, QDate(2010, 4, 29), milk, 7, yen(160)); // dated in April, billed in May
    addProduct(db(), u"0000000000009"_qs, u"消えた"_qs, yen(1));
    deliver(db(), 4, 1, 4, QDate(2010, 4, 15), u"0000000000008"_qs, 4, yen(20)); // product gone from the master
    // A later change of the master's price changes nothing billed.
    db().execute(u"UPDATE Hin SET Uri2 = ? WHERE Code = ?"_qs, {yen(175), milk});

    bool empty = true;
    const InvoiceData d = gather(1, 4, 31, &empty);
    EXPECT_FALSE(empty);
    // Four rows: milk at 150, milk at 160, yoghurt, and the vanished product; product 9 has no
    // line and makes no row, and milk's 150 row comes before its 160 row.
    ASSERT_EQ(d.rows.size(), 4u);
    EXPECT_EQ(d.rows[0].productName, u"牛乳"_qs);
    EXPECT_EQ(d.rows[0].unitPrice, yen(150));
    EXPECT_EQ(d.rows[0].days[19], 1);
    EXPECT_EQ(d.rows[1].unitPrice, yen(160));
    // 1 April holds 2 + 1 = 3 and 30 April (index 29) holds 3, giving 6 × 160 = 960.
    EXPECT_EQ(d.rows[1].days[0], 3);
    EXPECT_EQ(d.rows[1].days[29], 3);
    EXPECT_EQ(d.rows[1].days[28], 0);
    EXPECT_EQ(d.rows[1].days[30], NoInvoiceDay); // April has 30 days
    EXPECT_EQ(d.rows[1].quantityTotal, 6);
    EXPECT_EQ(d.rows[1].amount, yen(960));
    EXPECT_EQ(d.rows[2].productName, u"ヨーグルト"_qs);
    EXPECT_EQ(d.rows[2].unitPrice, Currency()); // written without a price
    // A product code absent from the master is named NoMatch and is still billed at 4 × 20 = 80.
    EXPECT_EQ(d.rows[3].productName, u"NoMatch"_qs);
    EXPECT_EQ(d.rows[3].quantityTotal, 4);
    EXPECT_EQ(d.rows[3].amount, yen(80));
    EXPECT_EQ(d.sales, yen(150 + 960 + 80));

    // May's lines are May's, also the one dated in April: it counts in the row, on no day.
    const InvoiceData may = gather(1, 5);
    ASSERT_EQ(may.rows.size(), 1u);
    // 9 on 1 May plus the 7 dated 29 April make 16, but only the 9 sits on a day.
    EXPECT_EQ(may.rows[0].quantityTotal, 16);
    EXPECT_EQ(may.rows[0].days[0], 9);
    EXPECT_EQ(may.rows[0].amount, yen(16 * 160));
}

TEST_F(InvoiceDataTest, ACustomerWithoutSlipsAndNothingToBillIsEmpty)
{
    addCustomer(db(), {.code = 1, .closingDay = 31});
    bool empty = false;
    const InvoiceData d = gather(1, 5, 31, &empty);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(d.rows.empty());

    // Customer 99 does not exist, so the result is empty and carries a fixed placeholder name.
    const InvoiceData missing = gather(99, 5, 31, &empty);
    EXPECT_TRUE(empty);
    EXPECT_FALSE(missing.customerFound);
    EXPECT_EQ(missing.customerName, u"該当得意先無"_qs);
}

// Three days of one 105-yen product at 10 %, cut off, beside a not-taxed product: per line
// each line carries 10, per invoice the sum carries 31 (31.5 cut). A registered dealer's
// invoice taxes the sum once whatever the notice kind, while a per-line customer's row still
// shows its lines' taxes; an exempt customer stays untaxed.
struct NoticeCase
{
    const char *name;
    // The customer's notice kind: 1, 2 or 3, as named in the cases.
    int notice;
    bool registered;
    // Tax expected on the taxed row itself.
    long long rowTax;
    // Tax expected for the whole invoice, in whole yen.
    long long tax;
};

class InvoiceNoticeTest : public ::testing::TestWithParam<NoticeCase>
{
};

TEST_P(InvoiceNoticeTest, TheMonthIsTaxedByTheCustomersRule)
{
    const NoticeCase &c = GetParam();
    TempStore s;
    if (c.registered)
        s.db().execute(u"UPDATE Com SET TorokuNo = 'T1234567890123'"_qs);
    addProduct(s.db(), yoghurt, u"ヨーグルト"_qs, yen(105));
    addProduct(s.db(), juice, u"ジュース"_qs, yen(105));
    // fractionUnit 1 and rounding 1 are the settings under which the cases expect 31.5 to become
    // 31.
    addCustomer(s.db(), {.code = 1, .closingDay = 31, .taxNotice = c.notice, .fractionUnit = 1, .rounding = 1});
    for (int day = 1; day <= 3; ++day) {
        deliver(s.db(), day, 1, 4, QDate(2010, 4, day), yoghurt, 1, yen(105));
        // The last argument marks juice as not taxed; the taxed row is picked below by taxFlag 0,
        // so the test does not rely on row order.
        deliver(s.db(), day, 1, 4, QDate(2010, 4, day), juice, 1, yen(105), 1);
    }
    InvoiceData d;
    GatherInvoiceData(s.ctx, d, 1, 4, 31);
    ASSERT_EQ(d.rows.size(), 2u);
    const InvoiceRow &taxed = d.rows[0].taxFlag == 0 ? d.rows[0] : d.rows[1];
    const InvoiceRow &untaxed = d.rows[0].taxFlag == 0 ? d.rows[1] : d.rows[0];
    EXPECT_EQ(untaxed.rowTax, Currency());
    EXPECT_EQ(taxed.rowTax, yen(c.rowTax));
    // Six lines of 105 give 630, whether taxed or not.
    EXPECT_EQ(d.sales, yen(630));
    EXPECT_EQ(d.tax, c.tax);
    EXPECT_EQ(d.billed, yen(630 + c.tax));

    // The ledger posting of the same lines taxes the month alike.
    ActionAfterWork(s.ctx);
    EXPECT_EQ(ledger(s.db(), 1, 4, u"Zeigaku"_qs), yen(c.tax));
}

// When registered and taxed per line, the row still shows 3 × 10 = 30, while the invoice taxes the
// sum of 315 once, giving 31.
INSTANTIATE_TEST_SUITE_P(Cases, InvoiceNoticeTest,
                         ::testing::Values(NoticeCase{"PerInvoice", 1, false, 0, 31},
                                           NoticeCase{"PerLine", 2, false, 30, 30},
                                           NoticeCase{"Exempt", 3, false, 0, 0},
                                           NoticeCase{"RegisteredPerInvoice", 1, true, 0, 31},
                                           NoticeCase{"RegisteredPerLineIsTaxedOncePerRate", 2, true, 30, 31},
                                           NoticeCase{"RegisteredExempt", 3, true, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Milk at the reduced rate (2 × 617 = 1,234) and yoghurt at the standard rate (567), cut off:
// the invoice taxes each rate once (98 + 56), agrees with the ledger posting to the yen and
// marks the reduced-rate row; a month of one rate without a registration number shows as before.
TEST_F(InvoiceDataTest, MixedRatesAreTaxedOncePerRateAsTheLedgerDoes)
{
    OperatingSettings &s = store.ctx.settings;
    // The settings' rate is 10 %, but each line's own Zeiritu, written below, decides its rate.
    s.TaxRate = yen(10);
    db().execute(u"UPDATE Hin SET Teika = ? WHERE Code = ?"_qs, {yen(617), milk});
    db().execute(u"UPDATE Hin SET Teika = ? WHERE Code = ?"_qs, {yen(567), yoghurt});
    addCustomer(db(), {.code = 1, .closingDay = 31, .taxNotice = 1, .fractionUnit = 1, .rounding = 1});
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), milk, 1, yen(617));
    deliver(db(), 1, 1, 4, QDate(2010, 4, 1), yoghurt, 1, yen(567));
    deliver(db(), 2, 1, 4, QDate(2010, 4, 2), milk, 1, yen(617));
    // The rates are written into the lines after delivery, so the lines rather than the product
    // decide the rate.
    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = ?"_qs, {yen(8), milk});
    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = ?"_qs, {yen(10), yoghurt});

    const InvoiceData d = gather(1, 4);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_TRUE(d.rows[0].reducedRate);
    EXPECT_EQ(d.rows[0].taxRate, yen(8));
    EXPECT_FALSE(d.rows[1].reducedRate);
    // 98 + 56: 1234 × 8 % = 98.72 and 567 × 10 % = 56.7, each cut to whole yen.
    EXPECT_EQ(d.tax, 154);
    ASSERT_EQ(d.rateTotals.size(), 2u);
    // rateTotals lists the 10 % total before the 8 % one.
    EXPECT_EQ(d.rateTotals[0].rate, yen(10));
    EXPECT_EQ(d.rateTotals[0].amount, yen(567));
    EXPECT_EQ(d.rateTotals[0].tax, yen(56));
    EXPECT_EQ(d.rateTotals[1].rate, yen(8));
    EXPECT_EQ(d.rateTotals[1].amount, yen(1234));
    EXPECT_EQ(d.rateTotals[1].tax, yen(98));
    EXPECT_TRUE(ShowsTaxByRate(d));

    // The ledger posting of the same slips.
    LedgerAmounts a;
    ClearLedgerAmounts(a);
    PostCustomerMonth(store.ctx, 1, 0, a, 4, 1, 0);
    EXPECT_EQ(ledger(db(), 1, 4, u"Zeigaku"_qs), yen(d.tax));

    // One rate and no registration number: nothing new on the invoice.
    db().execute(u"UPDATE Dud SET Zeiritu = ?"_qs, {yen(10)});
    const InvoiceData single = gather(1, 4);
    EXPECT_EQ(single.rateTotals.size(), 1u);
    EXPECT_EQ(single.tax, 180); // 1,801 at 10 %
    EXPECT_FALSE(single.rows[0].reducedRate);
    // ShowsTaxByRate is false with one rate and no registration number; it becomes true once Com
    // has a TorokuNo, even with one rate.
    EXPECT_FALSE(ShowsTaxByRate(single));
    // Kaisya is set as well, so the issuer name can be checked along with the number.
    db().execute(u"UPDATE Com SET Kaisya = ?, TorokuNo = 'T1234567890123'"_qs, {u"みどり牛乳"_qs});
    const InvoiceData registered = gather(1, 4);
    EXPECT_TRUE(ShowsTaxByRate(registered));
    EXPECT_EQ(registered.registrationNumber, u"T1234567890123"_qs);
    EXPECT_EQ(registered.issuerName, u"みどり牛乳"_qs);
}

struct BalanceCase
{
    const char *name;
    int month;
    int openingMonth; // 0: none
    // Expected previous balance and previous payment, in yen.
    long long previousBalance;
    long long previousPayment;
};

class InvoiceBalanceTest : public InvoiceDataTest, public ::testing::WithParamInterface<BalanceCase>
{
};

TEST_P(InvoiceBalanceTest, PreviousBalanceAndPaymentComeFromTheRightMonth)
{
    const BalanceCase &c = GetParam();
    addCustomer(db(), {.code = 1, .closingDay = 31});
    if (c.openingMonth)
        setOpeningBalance(db(), 1, c.openingMonth, yen(7000));
    using InvoiceRows::addLedgerMonth;
    // Month key 0 holds the fiscal start's brought-forward figures; months 4 to 6 are ordinary
    // ledger rows.
    addLedgerMonth(db(), 1, 0, {.Zenkaigaku = yen(1000), .NTotal = yen(400), .Genkin = yen(400)});
    addLedgerMonth(db(), 1, 4, {.Zenkaigaku = yen(600), .Gaku = yen(2000), .Zeigaku = yen(200)});
    addLedgerMonth(db(), 1, 5, {.Zenkaigaku = yen(2800), .Gaku = yen(3000), .HGaku = yen(100), .Zeigaku = yen(300),
                                .NTotal = yen(2800), .Genkin = yen(2800)});
    addLedgerMonth(db(), 1, 6, {.Zenkaigaku = yen(7000)});
    deliver(db(), 1, 1, c.month, QDate(2010, c.month, 3), milk, 1, yen(180));

    const InvoiceData d = gather(1, c.month);
    EXPECT_EQ(d.previousBalance, yen(c.previousBalance));
    EXPECT_EQ(d.previousPayment, yen(c.previousPayment));
    EXPECT_EQ(d.carriedOver, yen(c.previousBalance - c.previousPayment));
    // d.tax is a whole-yen integer, so it is converted to Currency before being added.
    EXPECT_EQ(d.billed, d.carriedOver + d.sales + Currency::fromYen(d.tax));
}

// April reads the month-0 row (1000, with 400 received). May reads April: 600 + 2000 + 200 = 2800,
// with nothing received. June reads May: 2800 + 3000 + HGaku 100 + 300, with 2800 received. An
// opening balance in June makes June's own 7000 the previous balance, with no payment.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceBalanceTest,
    ::testing::Values(BalanceCase{"FiscalStartFromMonthZero", 4, 0, 1000, 400},
                      BalanceCase{"OtherMonthFromTheMonthBefore", 5, 0, 600 + 2000 + 200, 0},
                      BalanceCase{"EverySalesKindCountsAsTheLedgerDoes", 6, 0, 2800 + 3000 + 100 + 300, 2800},
                      BalanceCase{"OpeningMonthShowsItsOwnBroughtForwardBalance", 6, 6, 7000, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A level price with a fraction: the lines were made at the whole-yen price, and the
// invoice bills the lines, not the master's price.
TEST_F(InvoiceDataTest, ALevelPriceWithAFractionIsBilledAtTheLinesWholeYenPrice)
{
    addCustomer(db(), {.code = 1, .closingDay = 31, .priceLevel = 1});
    // Uri1 becomes 67.5 yen, which SlipUnitPrice turns into 68.
    db().execute(u"UPDATE Hin SET Uri1 = ? WHERE Code = ?"_qs, {Currency::parse(u"67.5"_qs).value(), milk});
    const Currency price = SlipUnitPrice(db(), milk, 1).value();
    EXPECT_EQ(price, yen(68));
    for (int day = 1; day <= 13; ++day)
        deliver(db(), day, 1, 4, QDate(2010, 4, day), milk, 1, price);
    ActionAfterWork(store.ctx);

    const InvoiceData d = gather(1, 4);
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0].unitPrice, yen(68));
    // 13 × 68 = 884; the invoice must match the ledger's Gaku and Zeigaku to the yen.
    EXPECT_EQ(d.rows[0].amount, yen(13 * 68));
    EXPECT_EQ(d.sales, ledger(db(), 1, 4, u"Gaku"_qs));
    EXPECT_EQ(Currency::fromYen(d.tax), ledger(db(), 1, 4, u"Zeigaku"_qs));
}

} // namespace
