/*
 * Tests slip generation against a temporary store. Each test builds products, delivery patterns,
 * customers and contracts with the BillingRows helpers, calls GenerateSlips through run(), and
 * then reads back the Dur rows (one per slip), the Dud rows (one per line) and the ledger totals.
 * Parameterised suites cover the billing period, contract windows, per-line tax and the proposed
 * month. Plain tests cover request checks, slip numbering, which customers are passed over,
 * rollback on failure and progress callbacks.
 */
#include "billing/SlipGeneration.h"
#include "framework/Calendar.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace BillingRows;

namespace {

// Every product code is thirteen characters. The slip line test reads this code back unchanged
// from Dud.HinCode.
const QString milk = u"0000000000001"_qs;   // 110 yen; level prices 105, 128.5, 100, 95, 129.5
const QString yogurt = u"0000000000002"_qs; // 80 yen
// Going by the comments on all five patterns here, each string holds seven two-digit day counts
// starting on Sunday. For example, the pairs 00,02,00,00,02,00,00 give two on Monday and on
// Thursday.
const QString monThu = u"00020000020000"_qs; // two on Monday and Thursday
const QString everyDay = u"01010101010101"_qs;

// A check's answer against a row of a case table: nothing when message is nullptr, else that
// field and message.
void expectProblem(const std::optional<RequestProblem> &problem, RequestProblem::Field field,
                   const char16_t *message, const std::string &label)
{
    if (!message) {
        EXPECT_FALSE(problem) << label;
        return;
    }
    ASSERT_TRUE(problem) << label;
    EXPECT_EQ(problem->field, field) << label;
    EXPECT_EQ(problem->message, QString::fromUtf16(message)) << label;
}

// A fiscal-2010 store from April, tax 5 %, office 1, two products and a few patterns.
class SlipGenerationTest : public ::testing::Test
{
protected:
    // The fiscal year is left as TempStore sets it. The period tests set FiscalYear themselves
    // before any run.
    SlipGenerationTest()
    {
        store.ctx.settings.TaxRate = yen(5);
        addProduct(db(), milk, u"牛乳"_qs, yen(110), yen(105), *Currency::parse(u"128.5"_qs), yen(100), yen(95),
                   *Currency::parse(u"129.5"_qs));
        addProduct(db(), yogurt, u"ヨーグルト"_qs, yen(80), yen(80), yen(80), yen(80), yen(80), yen(80), 2);
        addPattern(db(), 1, monThu);
        addPattern(db(), 2, everyDay);
        addPattern(db(), 3, u"00000000000100"_qs); // Friday
        addPattern(db(), 4, u"00010100000100"_qs); // Monday, Tuesday, Friday
        addPattern(db(), 5, u"00030000000000"_qs); // three on Monday
    }

    Database &db() { return store.db(); }

    // Customer 0 runs the whole group chosen by closing day and class. A non-zero code runs that
    // one customer only, whatever its class or closing day (see
    // SingleCustomerIgnoresClassAndClosingDay). The default progress callbacks are empty.
    GenerationResult run(int month, int closingDay, int customer = 0, const GenerationProgress &p = {})
    {
        return GenerateSlips(store.ctx, {month, closingDay, customer}, p);
    }

    // Ordered by Dno, so the dates come back in slip-number order. They match the expected
    // chronological lists because numbers are issued day by day (see
    // EmptyDaysDoNotUseUpSlipNumbers).
    std::vector<QDate> slipDays(int customer)
    {
        std::vector<QDate> days;
        Statement q(db(), u"SELECT Hizuke FROM Dur WHERE TorCode = ? ORDER BY Dno"_qs);
        q.bind(1, customer);
        while (q.step())
            days.push_back(q.column(0).toDate());
        return days;
    }

    // Reads the first column of the first row as an int, so COUNT(*) queries give their counts
    // directly.
    int scalarInt(const QString &sql, std::initializer_list<Value> params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    TempStore store;
};

TEST_F(SlipGenerationTest, MondayAndThursdayPatternGivesSlipsOnlyOnThoseDays)
{
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, milk, 1);

    // Month 6 with closing day 20 covers the day after the previous closing day through this
    // month's closing day, 21 May to 20 June 2010.
    const GenerationResult r = run(6, 20);
    EXPECT_EQ(r.periodStart, QDate(2010, 5, 21));
    EXPECT_EQ(r.periodEnd, QDate(2010, 6, 20));
    EXPECT_EQ(r.periodStart.daysTo(r.periodEnd) + 1, 31);
    EXPECT_EQ(r.customersGenerated, 1);

    // The Mondays and Thursdays between 21 May (a Friday) and 20 June (a Sunday) number eight.
    // Each slip has one line of two units, so slips and lines are both 8.
    const std::vector<QDate> expected = {QDate(2010, 5, 24), QDate(2010, 5, 27), QDate(2010, 5, 31),
                                         QDate(2010, 6, 3),  QDate(2010, 6, 7),  QDate(2010, 6, 10),
                                         QDate(2010, 6, 14), QDate(2010, 6, 17)};
    EXPECT_EQ(slipDays(1), expected);
    EXPECT_EQ(r.slips, 8);
    EXPECT_EQ(r.lines, 8);
    // All eight lines carry month 6, quantity 2, unit price 110 and amount 2 × 110 = 220.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE Suu = 2 AND Getudo = 6 AND UTanka = ? AND UGaku = ?"_qs,
                        {yen(110), yen(220)}),
              8);
    // The line as written: normalised codes, name, unit, size, ledger run done.
    Statement line(db(), u"SELECT HinCode, SizCode, HinNamae, SizNamae, TniCode, Kubun, STanka, SGaku, ThiFlag, Eda "
                          "FROM Dud ORDER BY Dno LIMIT 1"_qs);
    ASSERT_TRUE(line.step());
    EXPECT_EQ(line.column(0).toString(), milk);
    // The size code is written as thirteen zeros and the size name as a single space. The two S
    // columns are zero.
    EXPECT_EQ(line.column(1).toString(), u"0000000000000"_qs);
    EXPECT_EQ(line.column(2).toString(), u"牛乳"_qs);
    EXPECT_EQ(line.column(3).toString(), u" "_qs);
    EXPECT_EQ(line.column(4).toInt(), 1);
    EXPECT_EQ(line.column(5).toInt(), 0);
    EXPECT_EQ(line.column(6).toInt(), 0);
    EXPECT_EQ(line.column(7).toInt(), 0);
    EXPECT_EQ(line.column(8).toInt(), 0); // posted by the ledger run at the end
    EXPECT_EQ(line.column(9).toInt(), 1);
    // Every generated slip header carries the same fixed values in these four columns.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur WHERE TanCode = 3 AND TbnCode = 0 AND Kubun = 0 AND NouCode = 0"_qs), 8);
    EXPECT_TRUE(r.ledgerRunDone);
    EXPECT_EQ(r.ledger.groups, 1);
    // The ledger run posts all eight lines to customer 1's month 6: 8 × 220 = 1,760 yen.
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(8 * 220));
}

// Each row maps a fiscal year, month and closing day to the first and last day of the period.
// Closing day 31 stands for month end, so February ends on the 28th or 29th.
struct PeriodCase
{
    const char *name;
    int fiscalYear;
    int month;
    int closingDay;
    QDate first;
    QDate last;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const PeriodCase &c, std::ostream *os)
{
    *os << c.name;
}

class GenerationPeriodTest : public SlipGenerationTest, public ::testing::WithParamInterface<PeriodCase>
{
};

// Every-day deliveries give one slip per day of the period, first and last day included.
TEST_P(GenerationPeriodTest, OneSlipPerDayOfThePeriod)
{
    const PeriodCase &c = GetParam();
    // The fiscal year decides the calendar year of the month. With fiscal 2010, month 1 falls in
    // January 2011 and its period starts on 21 December 2010.
    store.ctx.settings.FiscalYear = c.fiscalYear;
    addCustomer(db(), {.code = 1, .closingDay = c.closingDay});
    addContract(db(), 1, 1, milk, 2);
    const GenerationResult r = run(c.month, c.closingDay);
    EXPECT_EQ(r.periodStart, c.first);
    EXPECT_EQ(r.periodEnd, c.last);
    const auto days = slipDays(1);
    // daysTo returns qint64, hence the cast. June_Day20 needs 31 slips, one per day from 21 May to
    // 20 June inclusive.
    ASSERT_EQ(static_cast<qint64>(days.size()), c.first.daysTo(c.last) + 1);
    EXPECT_EQ(days.front(), c.first);
    EXPECT_EQ(days.back(), c.last);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, GenerationPeriodTest,
    ::testing::Values(PeriodCase{"June_Day20", 2010, 6, 20, QDate(2010, 5, 21), QDate(2010, 6, 20)},
                      PeriodCase{"January_FromDecember", 2010, 1, 20, QDate(2010, 12, 21), QDate(2011, 1, 20)},
                      PeriodCase{"LeapFebruary_MonthEnd", 2011, 2, 31, QDate(2012, 2, 1), QDate(2012, 2, 29)},
                      PeriodCase{"CommonFebruary_MonthEnd", 2010, 2, 31, QDate(2011, 2, 1), QDate(2011, 2, 28)},
                      PeriodCase{"April_Day15", 2010, 4, 15, QDate(2010, 3, 16), QDate(2010, 4, 15)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SlipGenerationTest, DayZeroTakesTheQuantityOfThePeriodsFirstWeekday)
{
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, milk, 3); // Friday; 21 May 2010 is a Friday
    run(6, 20);
    const auto days = slipDays(1);
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.front(), QDate(2010, 5, 21));
    // The Fridays from 21 May to 20 June are 21 and 28 May and 4, 11 and 18 June, five in all. The
    // first one is the period's own first day.
    EXPECT_EQ(days.size(), 5u);
}

struct ContractPeriodCase
{
    const char *name;
    // The contract window text used by addContract. The cases use a single space or sixteen zeros
    // for an open window, eight digits for one day, or sixteen digits giving a start date and an
    // end date.
    const char *keiyaku;
    QDate first;
    QDate last;
    int slips;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const ContractPeriodCase &c, std::ostream *os)
{
    *os << c.name;
}

class ContractPeriodTest : public SlipGenerationTest, public ::testing::WithParamInterface<ContractPeriodCase>
{
};

TEST_P(ContractPeriodTest, DeliversOnlyWithinTheContract)
{
    const ContractPeriodCase &c = GetParam();
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, milk, 2, QString::fromLatin1(c.keiyaku));
    run(6, 20);
    const auto days = slipDays(1);
    ASSERT_EQ(static_cast<int>(days.size()), c.slips);
    // An empty vector has no front or back, so the date checks run only when slips are expected.
    if (c.slips > 0) {
        EXPECT_EQ(days.front(), c.first);
        EXPECT_EQ(days.back(), c.last);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Contracts, ContractPeriodTest,
    ::testing::Values(
        ContractPeriodCase{"Open", " ", QDate(2010, 5, 21), QDate(2010, 6, 20), 31},
        ContractPeriodCase{"AllZeros", "0000000000000000", QDate(2010, 5, 21), QDate(2010, 6, 20), 31},
        ContractPeriodCase{"FromFirstJune", "2010060120110531", QDate(2010, 6, 1), QDate(2010, 6, 20), 20},
        ContractPeriodCase{"EndingSeventhJune", "2010040120100607", QDate(2010, 5, 21), QDate(2010, 6, 7), 18},
        ContractPeriodCase{"SingleDate", "20100601", QDate(2010, 6, 1), QDate(2010, 6, 1), 1},
        ContractPeriodCase{"DayBeyondMonthEnd", "2010053120100631", QDate(2010, 5, 31), QDate(2010, 6, 20), 21},
        ContractPeriodCase{"Ended", "2010040120100430", QDate(), QDate(), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SlipGenerationTest, TwoLinesOnOneDayMakeOneSlipInLineOrder)
{
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 2, yogurt, 5); // stored first, but line 2
    addContract(db(), 1, 1, milk, 2);
    run(6, 20);

    // Monday 24 May: both lines; Tuesday 25 May: the every-day line only.
    Statement q(db(), u"SELECT Dud.Eda, Dud.HinCode, Dud.Suu FROM Dud INNER JOIN Dur ON Dur.Dno = Dud.Dno "
                       "AND Dur.EigCode = Dud.EigCode WHERE Dur.Hizuke = ? ORDER BY Dud.Eda"_qs);
    q.bind(1, QDate(2010, 5, 24));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toInt(), 1);
    EXPECT_EQ(q.column(1).toString(), milk);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toInt(), 2);
    EXPECT_EQ(q.column(1).toString(), yogurt);
    EXPECT_EQ(q.column(2).toInt(), 3);
    EXPECT_FALSE(q.step());
    // Resetting the statement lets the same query run again for another day after rebinding its
    // parameter.
    q.reset();
    q.bind(1, QDate(2010, 5, 25));
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(1).toString(), milk);
    EXPECT_FALSE(q.step());
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur"_qs), 31);
}

TEST_F(SlipGenerationTest, EmptyDaysDoNotUseUpSlipNumbers)
{
    db().execute(u"UPDATE Eig SET DurNo = 100 WHERE Code = 1"_qs);
    addCustomer(db(), {.code = 1, .closingDay = 20});
    // Pattern 4 (Monday, Tuesday, Friday) within 21 to 25 May delivers on Friday 21, Monday 24 and
    // Tuesday 25. Saturday and Sunday get no slip and no number.
    addContract(db(), 1, 1, milk, 4, u"2010052120100525"_qs); // Fri 21, Mon 24, Tue 25 May

    const GenerationResult r = run(6, 20);
    Statement q(db(), u"SELECT Dno, Hizuke FROM Dur ORDER BY Dno"_qs);
    const std::vector<std::pair<int, QDate>> expected = {
        {100, QDate(2010, 5, 21)}, {101, QDate(2010, 5, 24)}, {102, QDate(2010, 5, 25)}};
    for (const auto &[dno, day] : expected) {
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(0).toInt(), dno);
        EXPECT_EQ(q.column(1).toDate(), day);
    }
    EXPECT_FALSE(q.step());
    // The office counter is left at the next free number, one past the last slip written: 100, 101
    // and 102 are used, so 103 remains.
    EXPECT_EQ(scalarInt(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs), 103);
    EXPECT_EQ(r.firstSlipNumber, 100);
    EXPECT_EQ(r.nextSlipNumber, 103);
}

TEST_F(SlipGenerationTest, TakenNumberIsSkippedInsteadOfFailing)
{
    db().execute(u"UPDATE Eig SET DurNo = 100 WHERE Code = 1"_qs);
    // Slip 101 already exists for another customer before the run starts.
    addSlip(db(), 101, 99, QDate(2010, 4, 1)); // written while the counter was lowered
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, milk, 4, u"2010052120100525"_qs);
    run(6, 20);
    // The three delivery days take 100, then 102 and 103, passing over 101, and the counter ends
    // at 104.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur WHERE TorCode = 1 AND Dno IN (100, 102, 103)"_qs), 3);
    EXPECT_EQ(scalarInt(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs), 104);
}

struct LineTaxCase
{
    const char *name;
    int taxNotice;
    int zeiFlag;
    long long expectedTax;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const LineTaxCase &c, std::ostream *os)
{
    *os << c.name;
}

class LineTaxTest : public SlipGenerationTest, public ::testing::WithParamInterface<LineTaxCase>
{
};

// Three units at 110 yen, 5 %, cut off: 16.5 gives 16 on a taxed line taxed per line.
TEST_P(LineTaxTest, TaxOnlyOnTaxedLinesOfPerLineCustomers)
{
    const LineTaxCase &c = GetParam();
    // Fraction unit 1 and rounding 1 make the tax be cut off to whole yen (the comment above the
    // test: 16.5 becomes 16).
    addCustomer(db(), {.code = 1, .closingDay = 20, .taxNotice = c.taxNotice, .fractionUnit = 1, .rounding = 1});
    addContract(db(), 1, 1, milk, 5, u" "_qs, c.zeiFlag);
    run(6, 20);
    // Four Mondays in the period.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud"_qs), 4);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE UGaku = ? AND Zeigaku = ? AND ZeiFlag = ?"_qs,
                        {yen(330), yen(c.expectedTax), c.zeiFlag}),
              4);
}

// Only the per-line notice on a line with ZeiFlag 0 carries line tax. A ZeiFlag of 1, the
// per-invoice notice and the exempt notice all leave Zeigaku at 0 on every line.
INSTANTIATE_TEST_SUITE_P(ByNoticeAndFlag, LineTaxTest,
                         ::testing::Values(LineTaxCase{"PerLine", 2, 0, 16}, LineTaxCase{"PerLineUntaxed", 2, 1, 0},
                                           LineTaxCase{"PerInvoice", 1, 0, 0}, LineTaxCase{"Exempt", 3, 0, 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Milk at the reduced rate, yogurt at the standard rate: each line keeps the rate of its
// product's class as it was when the month was made, and per line is taxed at it.
TEST_F(SlipGenerationTest, EachLineKeepsTheRateOfItsProductsClass)
{
    // Standard rate 10 % and reduced rate 8 % in Com. Only milk is marked Keigen, so only milk
    // lines take the reduced rate.
    store.ctx.settings.TaxRate = yen(10);
    db().execute(u"UPDATE Com SET KeigenZeiritu = ?"_qs, {yen(8)});
    db().execute(u"UPDATE Hin SET Keigen = 1 WHERE Code = ?"_qs, {milk});
    addCustomer(db(), {.code = 1, .closingDay = 20, .taxNotice = 2});
    addContract(db(), 1, 1, milk, 5);   // three at 110 on Mondays: 330, 8 % = 26.4
    addContract(db(), 1, 2, yogurt, 5); // three at 80: 240, 10 % = 24
    run(6, 20);
    // Changing the reduced rate after the run must not alter lines already written. They keep the
    // Zeiritu and Zeigaku set at generation time.
    db().execute(u"UPDATE Com SET KeigenZeiritu = ?"_qs, {yen(9)}); // changed later: the made month stays
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE HinCode = ? AND Zeiritu = ? AND Zeigaku = ?"_qs,
                        {milk, yen(8), yen(26)}),
              4);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE HinCode = ? AND Zeiritu = ? AND Zeigaku = ?"_qs,
                        {yogurt, yen(10), yen(24)}),
              4);
    // Four Mondays of each product: 4 × 26 + 4 × 24 = 200 yen of tax posted to the ledger.
    EXPECT_EQ(ledger(db(), 1, 6, u"Zeigaku"_qs), yen(4 * 26 + 4 * 24));
}

TEST_F(SlipGenerationTest, UnitPriceIsTheLevelsPriceInWholeYen)
{
    // The level prices 110, 105, 128.5, 100, 95 and 129.5 become 110, 105, 128, 100, 95 and 130. A
    // half goes to the even yen, so 128.5 goes down while 129.5 goes up.
    const struct { int level; long long price; } cases[] = {{0, 110}, {1, 105}, {2, 128}, {3, 100}, {4, 95}, {5, 130}};
    for (const auto &c : cases)
        addCustomer(db(), {.code = 10 + c.level, .closingDay = 20, .priceLevel = c.level});
    for (const auto &c : cases)
        addContract(db(), 10 + c.level, 1, milk, 3);
    // Pattern 3 delivers on the five Fridays of the period, so each level's customer gets five
    // lines at its own price.
    run(6, 20);
    for (const auto &c : cases)
        EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND UTanka = ?"_qs,
                            {10 + c.level, yen(c.price)}),
                  5)
            << "level " << c.level;
}

TEST_F(SlipGenerationTest, CustomersWithLinesOrWithoutContractsArePassedOver)
{
    addCustomer(db(), {.code = 1, .closingDay = 20}); // a hand-entered line in month 6
    addContract(db(), 1, 1, milk, 2);
    addSlip(db(), 500, 1, QDate(2010, 6, 1));
    addSlipLine(db(), 500, 1, 1, 6, yen(110));
    db().execute(u"UPDATE Eig SET DurNo = 501"_qs);
    addCustomer(db(), {.code = 2, .closingDay = 20}); // placeholder only
    addPlaceholderContract(db(), 2);
    addCustomer(db(), {.code = 3, .closingDay = 20}); // no contract rows
    addCustomer(db(), {.code = 4, .closingDay = 20}); // generated
    addContract(db(), 4, 1, milk, 1);
    addCustomer(db(), {.code = 5, .closingDay = 15}); // another group
    addContract(db(), 5, 1, milk, 2);
    addCustomer(db(), {.code = 6, .closingDay = 20, .classCode = 2}); // another class
    addContract(db(), 6, 1, milk, 2);

    // Customers 5 (closing day 15) and 6 (class 2) are outside the group for closing day 20,
    // leaving codes 1 to 4 as selected. Customer 1 already has a line in month 6, 2 has only a
    // placeholder contract and 3 has no contract, so only 4 is generated.
    const GenerationResult r = run(6, 20);
    EXPECT_EQ(r.customersSelected, 4);
    EXPECT_EQ(r.customersGenerated, 1);
    EXPECT_EQ(r.customersPassedOver, 3);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur WHERE TorCode = 1"_qs), 1);
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur WHERE TorCode <> 4 AND TorCode <> 1"_qs), 0);
    // Only customer 4's Monday and Thursday slips are written: eight in all.
    EXPECT_EQ(r.slips, 8);
    // The hand-entered line was posted by the ledger run with the new slips.
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(110));

    // A second run passes everybody over and posts nothing twice.
    const GenerationResult again = run(6, 20);
    // After the first run customer 4 also has lines in month 6, so it is passed over too.
    EXPECT_EQ(again.customersGenerated, 0);
    EXPECT_EQ(again.slips, 0);
    // The ledger total stays at one month of customer 4's slips, 8 × 220, so the second ledger run
    // did not add the lines again.
    EXPECT_EQ(ledger(db(), 4, 6, u"Gaku"_qs), yen(8 * 220));
}

TEST_F(SlipGenerationTest, AllCustomersAreThoseOfTheCustomerClassSetting)
{
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, milk, 1);
    addCustomer(db(), {.code = 2, .closingDay = 20, .classCode = 2});
    addContract(db(), 2, 1, milk, 1);
    // The CustomerClass setting picks class 2, so customer 1 (the default class from addCustomer)
    // is not selected when running all customers.
    store.ctx.settings.CustomerClass = 2;
    const GenerationResult r = run(6, 20);
    EXPECT_EQ(r.customersSelected, 1);
    EXPECT_TRUE(slipDays(1).empty());
    EXPECT_EQ(slipDays(2).size(), 8u);
}

TEST_F(SlipGenerationTest, SingleCustomerIgnoresClassAndClosingDay)
{
    addCustomer(db(), {.code = 6, .closingDay = 15, .classCode = 2});
    addContract(db(), 6, 1, milk, 1);
    const GenerationResult r = run(6, 20, 6);
    EXPECT_EQ(r.customersGenerated, 1);
    // The period comes from the request's closing day 20, so the first Monday or Thursday is 24
    // May. With the customer's own closing day 15 the period would start on 16 May and the first
    // slip would fall on 17 May.
    EXPECT_EQ(slipDays(6).front(), QDate(2010, 5, 24));
}

TEST_F(SlipGenerationTest, UnknownSingleCustomerGeneratesNothingButRunsTheLedger)
{
    addCustomer(db(), {.code = 1});
    addSlip(db(), 1, 1, QDate(2010, 6, 1));
    addSlipLine(db(), 1, 1, 1, 6, yen(300));
    // Code 42 is not registered, yet the run does not throw. It reports the customer as not found
    // and still posts the existing hand-entered line.
    const GenerationResult r = run(6, 20, 42);
    EXPECT_FALSE(r.customerFound);
    EXPECT_EQ(r.slips, 0);
    EXPECT_TRUE(r.ledgerRunDone);
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(300));
}

TEST_F(SlipGenerationTest, EmptyGroupRunsNoLedgerRun)
{
    addCustomer(db(), {.code = 1});
    addSlip(db(), 1, 1, QDate(2010, 6, 1));
    addSlipLine(db(), 1, 1, 1, 6, yen(300));
    // No customer has closing day 25, so the group is empty and no ledger run takes place.
    const GenerationResult r = run(6, 25);
    EXPECT_EQ(r.customersSelected, 0);
    EXPECT_FALSE(r.ledgerRunDone);
    // The hand-entered line keeps ThiFlag -1, unlike lines touched by a ledger run, which read 0.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag = -1"_qs), 1);
}

TEST_F(SlipGenerationTest, BadRequestsAreRefusedAtTheirFieldWithoutChange)
{
    using F = RequestProblem::Field;
    addCustomer(db(), {.code = 1});
    addContract(db(), 1, 1, milk, 2);
    const struct
    {
        int month, day, customer, office;
        F field;
        const char16_t *message; // nullptr: the request can run
        // Rows whose run does not refuse are not run, apart from the check. Refused rows must
        // throw std::invalid_argument before writing anything.
        bool runRefuses;         // GenerateSlips throws; an unknown customer still runs the ledger
    } cases[] = {
        {6, 20, 0, 1, F::Month, nullptr, false},
        {6, 31, 1, 1, F::Month, nullptr, false},
        {0, 20, 0, 1, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。", true},
        {13, 20, 0, 1, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。", true},
        {6, 0, 0, 1, F::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。", true},
        {6, 32, 0, 1, F::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。", true},
        {6, 20, 42, 1, F::Customer, u"得意先コード 42 は登録されていません。", false},
        {6, 20, -1, 1, F::Customer, u"得意先コードは数字で入れて下さい。(0 ですべての得意先)", false},
        {6, 20, 0, 9, F::SalesOffice, u"営業所 9 が登録されていないため、伝票番号を取れません。", true},
        // In the order of the window's fields: the month before the day, the customer before the office.
        {13, 32, 42, 9, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。", true},
        {6, 32, 42, 9, F::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。", true},
        {6, 20, 42, 9, F::Customer, u"得意先コード 42 は登録されていません。", true},
    };
    for (const auto &c : cases) {
        // A label such as "13/32/42/9" names the failing row in every expectation.
        const std::string label = std::to_string(c.month) + '/' + std::to_string(c.day) + '/'
                                  + std::to_string(c.customer) + '/' + std::to_string(c.office);
        // The office code is a setting and not part of the request, so it is set per row before
        // both the check and the run.
        store.ctx.settings.SalesOfficeCode = c.office;
        expectProblem(CheckGenerationRequest(store.ctx, {c.month, c.day, c.customer}), c.field, c.message, label);
        if (c.runRefuses) {
            EXPECT_THROW(run(c.month, c.day, c.customer), std::invalid_argument) << label;
        }
    }
    // No refused run wrote a slip, and the check alone never writes.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM Dur"_qs), 0);
}

// Customer 1 has one line with an unknown product and one milk line, customer 2 has only the
// unknown product, and customer 3 uses price level 7, which has no price. That gives three
// warnings, one per problem.
TEST_F(SlipGenerationTest, MissingProductIsReportedAndDeliversNothing)
{
    addCustomer(db(), {.code = 1, .closingDay = 20});
    addContract(db(), 1, 1, u"0000000000099"_qs, 2);
    addContract(db(), 1, 2, milk, 1);
    addCustomer(db(), {.code = 2, .closingDay = 20}); // its only line names the missing product
    addContract(db(), 2, 1, u"0000000000099"_qs, 2);
    addCustomer(db(), {.code = 3, .closingDay = 20, .priceLevel = 7}); // no price for level 7
    addContract(db(), 3, 1, milk, 1);
    const GenerationResult r = run(6, 20);
    ASSERT_EQ(r.warnings.size(), 3);
    EXPECT_TRUE(r.warnings[0].contains(u"99"_qs));
    // The 16 lines are customer 1's eight milk lines plus customer 3's eight unpriced milk lines.
    // Unpriced lines are still written and are counted in unpricedLines.
    EXPECT_EQ(r.lines, 16);
    // Counted from what was written: customer 2 got nothing and is not counted as generated.
    EXPECT_EQ(r.customersGenerated, 2);
    ASSERT_EQ(r.customersWithoutSlips.size(), 1u);
    EXPECT_EQ(r.customersWithoutSlips[0].code, 2);
    // Counted per contract line and not per delivery day: one for customer 1 and one for customer
    // 2.
    EXPECT_EQ(r.linesWithoutProduct, 2);
    EXPECT_EQ(r.unpricedLines, 8);
}

// A run that fails in the middle leaves the store as it was, and the next run gives what one
// clean run gives.
TEST_F(SlipGenerationTest, FailureInTheMiddleRollsBackAndARerunIsClean)
{
    // Six customers alternating between per-invoice and per-line notices and milk patterns 1 and
    // 2, each also taking yogurt on Mondays. The counter starts at 40.
    auto fill = [](Database &db) {
        for (int code = 1; code <= 6; ++code) {
            addCustomer(db, {.code = code, .closingDay = 20, .taxNotice = code % 2 ? 1 : 2});
            addContract(db, code, 1, milk, code % 2 ? 1 : 2);
            addContract(db, code, 2, yogurt, 5);
        }
        db.execute(u"UPDATE Eig SET DurNo = 40"_qs);
    };
    fill(db());
    // Flattens the slip headers, lines, customer rows, monthly ledger rows and office counters
    // into text lines, so two stores can be compared row by row.
    auto dump = [](Database &db) {
        QStringList rows;
        for (const char16_t *sql :
             {u"SELECT Dno, EigCode, Hizuke, TorCode, TanCode FROM Dur ORDER BY EigCode, Dno",
              u"SELECT Dno, Eda, Getudo, TorCode, HinCode, Suu, UTanka, UGaku, Zeigaku, ThiFlag FROM Dud ORDER BY EigCode, Dno, Eda",
              u"SELECT TorCode, TorNamae, Nendo, Zan FROM Tto ORDER BY TorCode",
              u"SELECT TorCode, Getudo, Zenkaigaku, Gaku, Zeigaku, KTotal, NTotal FROM TtoD ORDER BY TorCode, Getudo",
              u"SELECT Code, DurNo FROM Eig"}) {
            Statement q(db, QString::fromUtf16(sql));
            while (q.step()) {
                QStringList cols;
                for (int i = 0; i < q.columnCount(); ++i)
                    cols << q.column(i).toString();
                rows << cols.join(u'|');
            }
        }
        return rows;
    };
    const QStringList before = dump(db());

    // Throwing from the customer progress callback at the third customer stops the run inside the
    // generation loop.
    GenerationProgress failing;
    failing.progress = [](int done, int) {
        if (done == 3)
            throw std::runtime_error("stopped after three customers");
    };
    EXPECT_THROW(run(6, 20, 0, failing), std::runtime_error);
    EXPECT_EQ(dump(db()), before);

    // The second failure comes from inside the ledger run, after all slips were generated, and
    // must also roll everything back.
    GenerationProgress failingLedger;
    failingLedger.ledger.progress = [](int done, int) {
        if (done == 2)
            throw std::runtime_error("stopped in the ledger run");
    };
    EXPECT_THROW(run(6, 20, 0, failingLedger), std::runtime_error);
    EXPECT_EQ(dump(db()), before);

    run(6, 20);
    // A fresh store built the same way, with the same products, the patterns the contracts use and
    // the same customers, is run once. After the two failed runs, the rerun must give exactly its
    // rows.
    TempStore clean;
    clean.ctx.settings.TaxRate = yen(5);
    addProduct(clean.db(), milk, u"牛乳"_qs, yen(110), yen(105), *Currency::parse(u"128.5"_qs), yen(100), yen(95),
               *Currency::parse(u"129.5"_qs));
    addProduct(clean.db(), yogurt, u"ヨーグルト"_qs, yen(80), yen(80), yen(80), yen(80), yen(80), yen(80), 2);
    addPattern(clean.db(), 1, monThu);
    addPattern(clean.db(), 2, everyDay);
    addPattern(clean.db(), 5, u"00030000000000"_qs);
    fill(clean.db());
    GenerateSlips(clean.ctx, {6, 20, 0});
    const QStringList rerun = dump(db());
    EXPECT_EQ(rerun, dump(clean.db()));
    // The rerun must have written rows, so the equality is not two empty results.
    EXPECT_GT(rerun.size(), before.size());
}

TEST_F(SlipGenerationTest, ProgressFollowsCustomers)
{
    for (int code = 1; code <= 3; ++code) {
        addCustomer(db(), {.code = code, .closingDay = 20});
        addContract(db(), code, 1, milk, 1);
    }
    std::vector<int> shown;
    std::vector<std::pair<int, int>> steps;
    GenerationProgress p;
    p.customer = [&](int code, const QString &) { shown.push_back(code); };
    p.progress = [&](int done, int total) { steps.emplace_back(done, total); };
    run(6, 20, 0, p);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    // Progress is reported before the first customer (0 of 3) and after each one, so a run over n
    // customers gives n + 1 calls.
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

struct DefaultsCase
{
    const char *name;
    QDate today;
    int closingDay;
    int startMonth;
    int eraDisplay;
    int yearField;
    int month;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const DefaultsCase &c, std::ostream *os)
{
    *os << c.name;
}

class GenerationDefaultsTest : public ::testing::TestWithParam<DefaultsCase>
{
};

TEST_P(GenerationDefaultsTest, ProposedMonthAndYear)
{
    const DefaultsCase &c = GetParam();
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = c.startMonth;
    s.ClosingDay = c.closingDay;
    s.EraDisplay = c.eraDisplay;
    // Proposes a month and a year field from today's date, the closing day, the fiscal start month
    // and the era display setting.
    const GenerationDefaults d = DefaultGenerationMonth(c.today, s);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.yearField, c.yearField);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GenerationDefaultsTest,
    ::testing::Values(DefaultsCase{"BeforeClosingDay", QDate(2010, 6, 10), 20, 4, 2, 2010, 6},
                      DefaultsCase{"OnClosingDay", QDate(2010, 6, 20), 20, 4, 2, 2010, 7},
                      DefaultsCase{"DecemberAfterClosing", QDate(2010, 12, 25), 20, 4, 2, 2011, 1},
                      DefaultsCase{"DecemberAfterClosing_Era", QDate(2010, 12, 25), 20, 4, 1, 23, 1},
                      DefaultsCase{"DecemberFiscalFromJanuary", QDate(2010, 12, 25), 20, 1, 2, 2010, 1},
                      DefaultsCase{"MonthEndClosing", QDate(2010, 6, 30), 31, 4, 2, 2010, 6}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GenerationDefaults, EraFollowsTheProposedMonth)
{
    OperatingSettings s;
    s.FiscalYear = 2019;
    s.FiscalStartMonth = 4;
    s.ClosingDay = 20;
    s.EraDisplay = 1;
    s.PeriodStart = 201904;
    s.PeriodEnd = 202003;
    // Around the era change inside fiscal 2019, the era name and the year field follow the
    // proposed month. The fourth month gives year 31 of one era, and the fifth month gives year 1
    // of the next. Each proposal must lie within the fiscal year.
    const struct { QDate today; int yearField, month; const char16_t *era; } cases[] = {
        {QDate(2019, 12, 25), 2, 1, u"令和"},
        {QDate(2019, 4, 10), 31, 4, u"平成"},
        {QDate(2019, 4, 25), 1, 5, u"令和"},
    };
    for (const auto &c : cases) {
        const GenerationDefaults d = DefaultGenerationMonth(c.today, s);
        EXPECT_EQ(d.yearField, c.yearField);
        EXPECT_EQ(d.month, c.month);
        EXPECT_EQ(d.eraName, QString::fromUtf16(c.era));
        EXPECT_TRUE(GenerationMonthInFiscalYear(d.yearField, d.month, s));
    }
    EXPECT_FALSE(GenerationMonthInFiscalYear(32, 1, s));
}

TEST(GenerationMonthRange, KeyWithinTheFiscalYear)
{
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = 4;
    s.PeriodStart = 201004;
    s.PeriodEnd = 201103;
    // PeriodStart and PeriodEnd bound the fiscal year as year-and-month keys, April 2010 to March
    // 2011. A month outside that range fails on either side.
    EXPECT_TRUE(GenerationMonthInFiscalYear(2010, 4, s));
    EXPECT_TRUE(GenerationMonthInFiscalYear(2011, 3, s));
    EXPECT_FALSE(GenerationMonthInFiscalYear(2010, 3, s));
    EXPECT_FALSE(GenerationMonthInFiscalYear(2011, 4, s));
    // With EraDisplay 1 the year field is read as an era year, and the same fiscal-year bounds
    // apply.
    s.EraDisplay = 1;
    EXPECT_TRUE(GenerationMonthInFiscalYear(22, 6, s));
    EXPECT_TRUE(GenerationMonthInFiscalYear(23, 1, s));
    EXPECT_FALSE(GenerationMonthInFiscalYear(22, 1, s));
}

TEST(GenerationMonthRange, LeavingTheMonthNamesTheFieldToMend)
{
    using F = RequestProblem::Field;
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = 4;
    s.PeriodStart = 201004;
    s.PeriodEnd = 201103;
    const struct
    {
        int yearField, month;
        F field;
        const char16_t *message; // nullptr: the month is fine
    } cases[] = {
        {2010, 4, F::Month, nullptr},
        {2011, 3, F::Month, nullptr},
        {2010, 0, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。"},
        {2010, 13, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。"},
        {0, 13, F::Month, u"月度は 1 から 12 までの数字で入れて下さい。"}, // the month first
        {2011, 4, F::Year, u"年度の範囲外の月度です。年と月度を確かめて下さい。"},
        {0, 6, F::Year, u"年度の範囲外の月度です。年と月度を確かめて下さい。"}, // a year that could not be read
    };
    for (const auto &c : cases) {
        const std::string label = std::to_string(c.yearField) + '/' + std::to_string(c.month);
        expectProblem(CheckGenerationMonth(c.yearField, c.month, s), c.field, c.message, label);
    }
}

// The demo business of a year from October 2019 on: a registered dealer, food and drink at the
// reduced rate and detergent at the standard rate, so a month has mixed-rate invoices; an
// earlier year keeps one rate and no number.
TEST(DemoRates, AYearFromOctober2019BillsAtTwoRates)
{
    // Two demo stores with the same seed and 60 customers, one for 2010 and one for 2020, each
    // generate month 6 with month-end closing.
    for (int year : {2010, 2020}) {
        NewStoreOptions o = TempStore::defaultOptions();
        o.year = year;
        o.demoCustomers = 60;
        o.seed = 7;
        TempStore store(o);
        Database &db = store.db();
        GenerateSlips(store.ctx, {6, 31, 0});
        // Counts the customers whose month-6 lines carry more than one distinct Zeiritu.
        const int mixed = db.scalar(u"SELECT COUNT(*) FROM (SELECT TorCode FROM Dud WHERE Getudo = 6 GROUP BY TorCode"
                                    " HAVING COUNT(DISTINCT Zeiritu) > 1) m"_qs)
                              .toInt();
        const QString number = db.scalar(u"SELECT TorokuNo FROM Com"_qs).toString().trimmed();
        const int reduced = db.scalar(u"SELECT COUNT(*) FROM Hin WHERE Keigen = 1"_qs).toInt();
        // The 2010 store has no reduced-rate products and no registration number, and every line
        // is at 10 %. The 2020 store marks 12 products reduced, fills the registration number and
        // has customers billed at both rates.
        if (year == 2010) {
            EXPECT_EQ(mixed, 0);
            EXPECT_EQ(number, QString());
            EXPECT_EQ(reduced, 0);
            EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Dud WHERE Zeiritu <> ?"_qs, {yen(10)}).toInt(), 0);
        } else {
            EXPECT_GT(mixed, 0);
            EXPECT_EQ(number, u"T1234567890123"_qs);
            EXPECT_EQ(reduced, 12);
            EXPECT_GT(db.scalar(u"SELECT COUNT(*) FROM Dud WHERE Zeiritu = ?"_qs, {yen(8)}).toInt(), 0);
        }
    }
}

} // namespace
