/*
 * Tests day changes, which set one customer's quantity of one product on one date, and how slip
 * generation and the later posting of a change both apply them. The fixture stores three products
 * with list and level-2 prices, an every-day and a weekday pattern, customer 1 with daily milk and
 * yogurt and customer 2 with a bounded weekday milk contract. Helpers read August's day quantities
 * and the billed lines back from Dud. The tests cover a generation with changes, the DeliveryRule
 * query behind it, and a late change that must bill exactly like a generation that knew it. They
 * also cover the list functions and the CheckDayChange refusals that SaveDayChange enforces by
 * throwing.
 */
#include "billing/ChangedLines.h"
#include "billing/DeliveryRule.h"
#include "billing/SlipGeneration.h"
#include "masters/CustomerMaster.h"
#include "masters/DayChanges.h"
#include "masters/DeliveryStops.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace BillingRows;

namespace {

const QString milk = u"0000000000001"_qs;   // 110 yen, 100 at level 2
const QString yogurt = u"0000000000002"_qs; // 80 yen, 70 at level 2
const QString cheese = u"0000000000003"_qs; // 200 yen, 128.5 at level 2 (128 on a slip)
// Contracts refer to these patterns by the numbers the fixture registers them under: 1 for every
// day, 2 for weekdays.
const QString everyDay = u"01010101010101"_qs;
const QString weekdays = u"00010101010100"_qs;

// Most days in these tests fall in August 2010, billing month 8, which the quantities helper reads
// by day of month.
QDate aug(int day)
{
    return QDate(2010, 8, day);
}

// A fiscal-2010 store from April (tax 10 %): customer 1 at price level 2, taxed per line,
// closing on the 31st with daily milk and yogurt; customer 2 at the list price with milk on
// weekdays from 8/1 to 8/15 only.
class DayChangesTest : public ::testing::Test
{
protected:
    // Customer 1 is taxed per line and priced at level 2, so its slips use 100, 70 and 128 rather
    // than the list prices; customer 2 pays list prices.
    DayChangesTest()
    {
        addProduct(db(), milk, u"牛乳"_qs, yen(110), {}, yen(100));
        addProduct(db(), yogurt, u"ヨーグルト"_qs, yen(80), {}, yen(70));
        // The level-2 cheese price is given through fromRaw because it carries a fraction of a
        // yen, which the slip later cuts to 128.
        addProduct(db(), cheese, u"チーズ"_qs, yen(200), {}, Currency::fromRaw(1285000));
        addPattern(db(), 1, everyDay);
        addPattern(db(), 2, weekdays);
        addDailyCustomer(1);
        addCustomer(db(), {.code = 2, .closingDay = 31, .name = u"川口"_qs});
        // The range string bounds the contract to 8/1 through 8/15, so an entry for customer 2
        // after the 15th has no contract behind it and counts as an extra.
        addContract(db(), 2, 1, milk, 2, u"2010080120100815"_qs);
    }

    void addDailyCustomer(int code)
    {
        addCustomer(db(), {.code = code, .closingDay = 31, .taxNotice = 2, .priceLevel = 2, .name = u"後藤"_qs});
        addContract(db(), code, 1, milk, 1);
        addContract(db(), code, 2, yogurt, 1);
    }

    Database &db() { return store.db(); }

    // Goes through the settings so the fiscal-year and quantity checks apply, and saves with an
    // empty note.
    void change(int customer, QDate date, const QString &product, int quantity)
    {
        SaveDayChange(db(), store.ctx.settings, {customer, date, product, quantity, QString()});
    }

    // The customer's day quantities of a product in August, day by day (1..31).
    std::vector<int> quantities(int customer, const QString &product)
    {
        // A day without any row stays 0, so a missing line and a zero line read the same here. SUM
        // adds every line of the product on the date, which is how two contract lines of milk show
        // as 2.
        std::vector<int> days(31, 0);
        Statement q(db(), u"SELECT Hizuke, SUM(Suu) FROM Dud WHERE TorCode = ? AND HinCode = ? AND Getudo = 8 "
                          "GROUP BY Hizuke"_qs);
        q.bindAll({customer, product});
        while (q.step())
            days[static_cast<size_t>(q.column(0).toDate().day() - 1)] = q.column(1).toInt();
        return days;
    }

    // The customer's slip lines with a quantity, as the bill reads them, in date and line order.
    std::vector<QString> billedLines(int customer)
    {
        std::vector<QString> lines;
        // Twelve priced and dated fields are trimmed and joined with a bar, but not TorCode, so
        // two customers with the same bills produce equal lists. Lines with quantity 0 are left
        // out.
        Statement q(db(), u"SELECT Hizuke, HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, Zeiritu, "
                          "Getudo, SizCode FROM Dud WHERE TorCode = ? AND Suu <> 0 ORDER BY Hizuke, Eda"_qs);
        q.bind(1, customer);
        while (q.step()) {
            QStringList fields;
            for (int c = 0; c < 12; ++c)
                fields << q.column(c).toString().trimmed();
            lines.push_back(fields.join(u'|'));
        }
        return lines;
    }

    TempStore store;
};

// Expected day quantities: every day gets the quantity, then each (day, quantity) pair overrides
// its day.
std::vector<int> daily(int quantity, std::initializer_list<std::pair<int, int>> exceptions = {})
{
    std::vector<int> days(31, quantity);
    for (const auto &[day, q] : exceptions)
        days[static_cast<size_t>(day - 1)] = q;
    return days;
}

// Covers a replaced quantity, a day set to none, an extra product, a change on a stopped day, a
// change on a contract weekday, an extra after the contract's end, and a zero for a product with
// no contract.
TEST_F(DayChangesTest, MonthWithChangesGivesTheChangedSlipsAndLedger)
{
    change(1, aug(5), milk, 3);    // replaces the contract's 1
    change(1, aug(6), yogurt, 0);  // none that day
    change(1, aug(7), cheese, 2);  // an extra at the level's fractional price
    SaveStop(db(), {1, aug(20), aug(21), QString(), QString()});
    change(1, aug(20), milk, 2);   // holds on a stopped day
    change(2, aug(3), milk, 0);    // a weekday of the contract
    change(2, aug(25), milk, 1);   // after the contract's end: an extra
    change(2, aug(28), yogurt, 0); // nothing to take away

    const GenerationResult r = GenerateSlips(store.ctx, {8, 31, 0});

    EXPECT_EQ(quantities(1, milk), daily(1, {{5, 3}, {20, 2}, {21, 0}}));
    EXPECT_EQ(quantities(1, yogurt), daily(1, {{6, 0}, {20, 0}, {21, 0}}));
    EXPECT_EQ(quantities(1, cheese), daily(0, {{7, 2}}));
    // August 2010: the 1st is a Sunday; weekdays 2-6, 9-13; the 3rd set to 0.
    EXPECT_EQ(quantities(2, milk), daily(0, {{2, 1}, {4, 1}, {5, 1}, {6, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1},
                                             {13, 1}, {25, 1}}));
    // Customer 1 gets a slip every day except the fully stopped 21st, 30 in all; customer 2 gets
    // one for each of its 10 delivered days.
    EXPECT_EQ(r.slips, 30 + 10);
    // Customer 1 has 30 milk lines (all but the 21st), 28 yogurt lines (not the 6th, 20th or 21st)
    // and one cheese line; customer 2 has 10 milk lines.
    EXPECT_EQ(r.lines, 30 + 28 + 1 + 10);
    EXPECT_EQ(r.stoppedDays, 2); // the yogurt of the 20th and the whole 21st
    // A day changed to 0 leaves no zero-quantity row behind.
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Suu = 0"_qs, 1), 0);

    // The extra stands after the contract lines of its day, priced and taxed per line.
    Statement extra(db(), u"SELECT Eda, UTanka, UGaku, Zeigaku, ZeiFlag FROM Dud WHERE TorCode = 1 AND HinCode = ?"_qs);
    extra.bindAll({cheese});
    ASSERT_TRUE(extra.step());
    EXPECT_EQ(extra.column(0).toInt(), 3);
    EXPECT_EQ(extra.column(1).toCurrency(), yen(128));
    EXPECT_EQ(extra.column(2).toCurrency(), yen(256));
    EXPECT_EQ(extra.column(3).toCurrency(), yen(25));
    EXPECT_EQ(extra.column(4).toInt(), 0);

    // Milk units are 31 days of 1, less the 21st, plus 2 extra on the 5th and 1 extra on the 20th,
    // which gives 33 at 100. Yogurt adds 28 at 70, and cheese adds 2 at 128. Taxed per line at 10
    // %, the cheese line's 25.6 is cut to 25.
    EXPECT_EQ(ledger(db(), 1, 8, u"Gaku"_qs), yen(33 * 100 + 28 * 70 + 256));
    EXPECT_EQ(ledger(db(), 1, 8, u"Zeigaku"_qs), yen(33 * 10 + 28 * 7 + 25));
    EXPECT_EQ(ledger(db(), 2, 8, u"Gaku"_qs), yen(10 * 110));
}

// The generation's work tables stay behind after the run, so the DeliveryRule query can be read
// directly to see which rows a change produced.
TEST_F(DayChangesTest, TheRuleKeepsAZeroedLineAndTellsWhereEachQuantityComesFrom)
{
    change(1, aug(6), yogurt, 0);
    change(2, aug(25), milk, 1);
    GenerateSlips(store.ctx, {8, 31, 0});

    // The run's rows stay in the connection's work tables until the next run.
    Statement q(db(), u"SELECT TorCode, Hizuke, HinCode, Suu, Stopped, Changed, SDate, EDate FROM ("_qs
                          + DeliveryRule::Query()
                          + u") R WHERE Changed = 1 OR (TorCode = 1 AND Hizuke = '2010-08-06') "
                            "ORDER BY TorCode, Hizuke, HinCode"_qs);
    // A contract without a date range reads with the widest bounds, 1900-01-01 to 9999-12-31. The
    // extra on the 25th has no contract behind it, so its bounds are null dates.
    const struct
    {
        int customer;
        int day;
        QString product;
        int quantity;
        int changed;
        QDate first, last;
    } rows[] = {
        {1, 6, milk, 1, 0, QDate(1900, 1, 1), QDate(9999, 12, 31)},
        {1, 6, yogurt, 0, 1, QDate(1900, 1, 1), QDate(9999, 12, 31)},
        {2, 25, milk, 1, 1, QDate(), QDate()},
    };
    for (const auto &row : rows) {
        ASSERT_TRUE(q.step());
        EXPECT_EQ(q.column(0).toInt(), row.customer);
        EXPECT_EQ(q.column(1).toDate(), aug(row.day));
        EXPECT_EQ(q.column(2).toString(), row.product);
        EXPECT_EQ(q.column(3).toInt(), row.quantity);
        EXPECT_EQ(q.column(4).toInt(), 0);
        EXPECT_EQ(q.column(5).toInt(), row.changed);
        EXPECT_EQ(q.column(6).toDate(), row.first);
        EXPECT_EQ(q.column(7).toDate(), row.last);
    }
    // Only these three rows match: the two changed rows, plus the unchanged milk of customer 1 on
    // the 6th that the filter also takes.
    EXPECT_FALSE(q.step());
}

// A change is for the product on that date, not for each line of it.
TEST_F(DayChangesTest, TwoLinesOfTheProductHoldTheChangedQuantityOnce)
{
    addContract(db(), 1, 3, milk, 1); // a second bottle of milk every day
    change(1, aug(5), milk, 3);
    GenerateSlips(store.ctx, {8, 31, 1});
    // On the 5th the two milk lines add up to 3, not 3 per line.
    EXPECT_EQ(quantities(1, milk), daily(2, {{5, 3}}));
    // The day still has two rows, one per contract line.
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Hizuke = '2010-08-05'"_qs, 1), 2);
}

// A change alone makes no slip: the customer has no contract line, so the run skips it and counts
// it as passed over.
TEST_F(DayChangesTest, ChangesOfACustomerWithoutContractLinesMakeNoSlips)
{
    addCustomer(db(), {.code = 4, .closingDay = 31, .name = u"新井"_qs});
    change(4, aug(5), milk, 2);
    const GenerationResult r = GenerateSlips(store.ctx, {8, 31, 4});
    EXPECT_EQ(r.slips, 0);
    EXPECT_EQ(r.customersPassedOver, 1);
}

// The changes of a month, entered before the generation for customer 1 and after it for
// customer 3 (the same contracts and stop): both bill the same, line by line and to the yen.
TEST_F(DayChangesTest, ChangeAfterGenerationBillsAsAGenerationThatKnewIt)
{
    // Customer 3 gets the same lines, stop and Hin flag as customer 1. Customer 1's changes are
    // saved before both generations, while customer 3's are posted one by one after them.
    addDailyCustomer(3);
    // A weekday milk line bounded to 8/9 through 8/13, so the changes on the 10th and 11th hit a
    // day that has two milk lines.
    addContract(db(), 1, 3, milk, 2, u"2010080920100813"_qs);
    addContract(db(), 3, 3, milk, 2, u"2010080920100813"_qs);
    db().execute(u"UPDATE Hin SET Keigen = 1 WHERE Code = ?"_qs, {cheese});
    const struct
    {
        int day;
        QString product;
        int quantity;
    } changes[] = {
        {5, milk, 3}, {6, yogurt, 0}, {7, cheese, 2}, {10, milk, 4}, {11, milk, 0},
        {20, milk, 2}, {20, cheese, 1}, {31, cheese, 5}, {31, yogurt, 2},
    };
    for (int customer : {1, 3})
        SaveStop(db(), {customer, aug(20), aug(21), QString(), QString()});
    for (const auto &c : changes)
        change(1, aug(c.day), c.product, c.quantity);
    GenerateSlips(store.ctx, {8, 31, 0});
    // September is generated too, so the late path must also carry August's change into
    // September's opening balance and the header balance.
    GenerateSlips(store.ctx, {9, 31, 0});

    for (const auto &c : changes) {
        // Each late change is first checked against a made month, then saved, then written into
        // the slips and ledger already generated.
        const DayChange late{3, aug(c.day), c.product, c.quantity, QString()};
        EXPECT_TRUE(ChangedMonthMade(store.ctx, late));
        SaveDayChange(db(), store.ctx.settings, late);
        WriteChangedDay(store.ctx, late);
    }

    // Every day, product, price, tax and month must match, not only the totals.
    EXPECT_EQ(billedLines(3), billedLines(1));
    for (int month : {8, 9})
        for (const QString &field : {u"Gaku"_qs, u"Zeigaku"_qs, u"KTotal"_qs, u"Zenkaigaku"_qs})
            EXPECT_EQ(ledger(db(), 3, month, field), ledger(db(), 1, month, field))
                << month << ' ' << field.toStdString();
    EXPECT_EQ(headerBalance(db(), 3), headerBalance(db(), 1));
    EXPECT_EQ(count(db(), u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND ThiFlag <> 0"_qs, 3), 0);
}

// A month counts as made only once it has this customer's slips for that month.
TEST_F(DayChangesTest, OnlyAMonthWithSlipsIsMade)
{
    const DayChange late{1, aug(5), milk, 3, QString()};
    EXPECT_FALSE(ChangedMonthMade(store.ctx, late));
    GenerateSlips(store.ctx, {8, 31, 1});
    EXPECT_TRUE(ChangedMonthMade(store.ctx, late));
    // Only August was generated, and the second run covered customer 1 only, so September and
    // customer 2 are not made.
    EXPECT_FALSE(ChangedMonthMade(store.ctx, {1, QDate(2010, 9, 1), milk, 3, QString()}));
    EXPECT_FALSE(ChangedMonthMade(store.ctx, {2, aug(5), milk, 3, QString()}));
}

// Saving the same customer, date and product again replaces the earlier change, note included.
// Lists come back by date, then by product.
TEST_F(DayChangesTest, SavingAgainReplacesAndTheListsAreInDateOrder)
{
    change(1, aug(7), yogurt, 2);
    change(1, aug(5), milk, 3);
    change(1, aug(7), milk, 1);
    change(2, aug(6), milk, 0);
    SaveDayChange(db(), store.ctx.settings, {1, aug(5), milk, 4, u"来客"_qs});
    const std::vector<DayChange> expected = {
        {1, aug(5), milk, 4, u"来客"_qs}, {1, aug(7), milk, 1, {}}, {1, aug(7), yogurt, 2, {}}};
    EXPECT_EQ(ReadDayChanges(db(), 1), expected);
    // Changing the day of a change moves it.
    SaveDayChange(db(), store.ctx.settings, {1, aug(8), milk, 1, {}}, DayChange{1, aug(7), milk, 1, {}});
    EXPECT_EQ(ReadDayChanges(db(), 1).size(), 3u);
    // Both ends of the range are included, and changes of every customer are listed unless a
    // customer is given.
    EXPECT_EQ(DayChangesBetween(db(), aug(6), aug(7)),
              (std::vector<DayChange>{{1, aug(7), yogurt, 2, {}}, {2, aug(6), milk, 0, {}}}));
    EXPECT_EQ(DayChangesBetween(db(), aug(1), aug(31), 2).size(), 1u);
    // Reports whether a row was deleted, so a second delete of the same change returns false.
    EXPECT_TRUE(DeleteDayChange(db(), 1, aug(5), milk));
    EXPECT_FALSE(DeleteDayChange(db(), 1, aug(5), milk));
    // Deleting a customer takes its day changes with it and leaves other customers' changes alone.
    EXPECT_TRUE(DeleteCustomer(db(), 1));
    EXPECT_TRUE(ReadDayChanges(db(), 1).empty());
    EXPECT_EQ(ReadDayChanges(db(), 2).size(), 1u);
}

// For an accepted case the field is left default and is not checked.
struct CheckCase
{
    const char *name;
    DayChange typed;
    DayChangeProblem::Field field;
    const char16_t *messageStart; // nullptr: accepted
};

void PrintTo(const CheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class DayChangeCheckTest : public DayChangesTest, public ::testing::WithParamInterface<CheckCase>
{
};

// An accepted change must save and read back unchanged. A refused one must report the field and
// the start of the message, make SaveDayChange throw, and leave nothing stored on any date.
TEST_P(DayChangeCheckTest, RefusesWithTheFieldAndMessage)
{
    const CheckCase &c = GetParam();
    const std::optional<DayChangeProblem> problem = CheckDayChange(db(), store.ctx.settings, c.typed);
    if (c.messageStart == nullptr) {
        EXPECT_FALSE(problem.has_value()) << problem->message.toStdString();
        SaveDayChange(db(), store.ctx.settings, c.typed);
        EXPECT_EQ(ReadDayChanges(db(), c.typed.customer), std::vector<DayChange>{c.typed});
        return;
    }
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, c.field);
    EXPECT_TRUE(problem->message.startsWith(QString::fromUtf16(c.messageStart))) << problem->message.toStdString();
    EXPECT_THROW(SaveDayChange(db(), store.ctx.settings, c.typed), std::invalid_argument);
    EXPECT_TRUE(DayChangesBetween(db(), QDate(2000, 1, 1), QDate(2100, 1, 1)).empty());
}

// The fiscal year runs from 2010/4/1 to 2011/3/31 inclusive, and quantities from 0 to
// DayChangeMaxQuantity are accepted. A note of eleven characters is refused, as is one holding a
// line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayChangeCheckTest,
    ::testing::Values(
        CheckCase{"Accepted", {1, aug(5), milk, 3, u"来客"_qs}, {}, nullptr},
        CheckCase{"ZeroAccepted", {1, QDate(2011, 3, 31), milk, 0, {}}, {}, nullptr},
        CheckCase{"MostAccepted", {1, QDate(2010, 4, 1), cheese, DayChangeMaxQuantity, {}}, {}, nullptr},
        CheckCase{"UnknownCustomer", {9, aug(5), milk, 1, {}}, DayChangeProblem::Customer, u"得意先が登録"},
        CheckCase{"NoDate", {1, QDate(), milk, 1, {}}, DayChangeProblem::Date, u"日付を yyyymmdd"},
        CheckCase{"BeforeTheFiscalYear", {1, QDate(2010, 3, 31), milk, 1, {}}, DayChangeProblem::Date, u"日付が年度"},
        CheckCase{"AfterTheFiscalYear", {1, QDate(2011, 4, 1), milk, 1, {}}, DayChangeProblem::Date, u"日付が年度"},
        CheckCase{"UnknownProduct", {1, aug(5), u"0000000000099"_qs, 1, {}}, DayChangeProblem::Product, u"商品が"},
        CheckCase{"NoProduct", {1, aug(5), {}, 1, {}}, DayChangeProblem::Product, u"商品が"},
        CheckCase{"Negative", {1, aug(5), milk, -1, {}}, DayChangeProblem::Quantity, u"数量は 0～99"},
        CheckCase{"TooMany", {1, aug(5), milk, DayChangeMaxQuantity + 1, {}}, DayChangeProblem::Quantity, u"数量は"},
        CheckCase{"NoteTooLong", {1, aug(5), milk, 1, u"一二三四五六七八九十一"_qs}, DayChangeProblem::Note, u"備考は"},
        CheckCase{"NoteWithALineBreak", {1, aug(5), milk, 1, u"来客\n"_qs}, DayChangeProblem::Note, u"備考に改行"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
