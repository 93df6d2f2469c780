/*
 * Tests delivery stops, date spans in which a customer's contract deliveries are held back for
 * every product or one. Generation leaves the stopped days out; the raw Rusu row is read
 * leniently. CheckStop refuses bad or overlapping stops, and SaveStop enforces that. A stop saved
 * after generation is taken out of slips already made by LinesInStop and TakeOutStoppedLines. The
 * fixture gives customer 1 (closing on the 31st) daily milk and yogurt and customer 2 (closing on
 * the 20th) daily milk. deliveredDays reads back the days of one product with a nonzero quantity
 * in a billing month.
 */
#include "billing/SlipGeneration.h"
#include "billing/StoppedLines.h"
#include "masters/CustomerMaster.h"
#include "masters/DeliveryStops.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace BillingRows;

namespace {

// No level price is stored for either product, so every slip uses these list prices.
const QString milk = u"0000000000001"_qs;   // 110 yen
const QString yogurt = u"0000000000002"_qs; // 80 yen
const QString everyDay = u"01010101010101"_qs;

// A fiscal-2010 store from April (tax 10 % per invoice), customer 1 with a daily contract of
// milk and yogurt closing on the 31st, customer 2 closing on the 20th with daily milk.
class DeliveryStopsTest : public ::testing::Test
{
protected:
    DeliveryStopsTest()
    {
        addProduct(db(), milk, u"牛乳"_qs, yen(110));
        addProduct(db(), yogurt, u"ヨーグルト"_qs, yen(80));
        addPattern(db(), 1, everyDay);
        addCustomer(db(), {.code = 1, .closingDay = 31});
        addContract(db(), 1, 1, milk, 1);
        addContract(db(), 1, 2, yogurt, 1);
        addCustomer(db(), {.code = 2, .closingDay = 20, .name = u"川口"_qs});
        addContract(db(), 2, 1, milk, 1);
    }

    Database &db() { return store.db(); }

    // Customer 0 runs every customer with this closing day; the whole-month test shows customer 2,
    // closing on the 20th, left out of a run for the 31st.
    GenerationResult generate(int month, int closingDay, int customer = 0)
    {
        return GenerateSlips(store.ctx, {month, closingDay, customer});
    }

    // A null product stops every product, and the note is left empty.
    static DeliveryStop stop(int customer, QDate first, QDate last, const QString &product = QString())
    {
        return DeliveryStop{customer, first, last, product, QString()};
    }

    // The days of the customer's lines of one product in the billing month, with quantity.
    std::vector<int> deliveredDays(int customer, const QString &product, int month)
    {
        std::vector<int> days;
        Statement q(db(), u"SELECT Hizuke FROM Dud WHERE TorCode = ? AND HinCode = ? AND Getudo = ? AND Suu <> 0 "
                          "ORDER BY Hizuke"_qs);
        q.bindAll({customer, product, month});
        while (q.step())
            days.push_back(q.column(0).toDate().day());
        return days;
    }

    // Shadows BillingRows::count with this store's database, so the tests pass only the SQL and
    // the customer.
    int count(const QString &sql, int customer) { return BillingRows::count(db(), sql, customer); }

    TempStore store;
};

// Days 1..days outside from..to; passing 0, 0 keeps every day, since no day is 0 or less.
std::vector<int> daysExcept(int days, int from, int to)
{
    std::vector<int> v;
    for (int d = 1; d <= days; ++d)
        if (d < from || d > to)
            v.push_back(d);
    return v;
}

// The stop 8/3 to 8/10 is 8 days, which leaves 23 slips of two lines each and no slip header (Dur)
// inside the span; 23 × (110 + 80) is the month's sales.
TEST_F(DeliveryStopsTest, StopOfEveryProductLeavesExactlyThoseDaysOut)
{
    SaveStop(db(), stop(1, QDate(2010, 8, 3), QDate(2010, 8, 10)));
    const GenerationResult r = generate(8, 31, 1);

    EXPECT_EQ(deliveredDays(1, milk, 8), daysExcept(31, 3, 10));
    EXPECT_EQ(deliveredDays(1, yogurt, 8), daysExcept(31, 3, 10));
    EXPECT_EQ(r.slips, 23);
    EXPECT_EQ(r.lines, 46);
    EXPECT_EQ(r.stoppedDays, 8);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ? AND Hizuke >= '2010-08-03' AND Hizuke <= '2010-08-10'"_qs, 1),
              0);
    EXPECT_EQ(ledger(db(), 1, 8, u"Gaku"_qs), yen(23 * (110 + 80)));
}

TEST_F(DeliveryStopsTest, StopOfOneProductKeepsTheOtherProductsLines)
{
    SaveStop(db(), stop(1, QDate(2010, 8, 3), QDate(2010, 8, 10), yogurt));
    const GenerationResult r = generate(8, 31, 1);

    EXPECT_EQ(deliveredDays(1, milk, 8), daysExcept(31, 0, 0));
    EXPECT_EQ(deliveredDays(1, yogurt, 8), daysExcept(31, 3, 10));
    // Only the yogurt is stopped, so there are 31 milk lines and 31 − 8 yogurt lines.
    EXPECT_EQ(r.slips, 31); // the stopped days still have the milk's slip
    EXPECT_EQ(r.lines, 31 + 23);
    EXPECT_EQ(r.stoppedDays, 8);
}

// Billing month 6 holds 6/15 through 6/20 (6 days) of the stop and month 7 holds 6/21 through 6/25
// (5 days). The periods are 31 and 30 days long.
TEST_F(DeliveryStopsTest, StopAcrossTwoBillingMonthsLeavesItsDaysOutOfBoth)
{
    // Closing day 20: month 6 runs 5/21-6/20, month 7 runs 6/21-7/20.
    SaveStop(db(), stop(2, QDate(2010, 6, 15), QDate(2010, 6, 25)));
    EXPECT_EQ(generate(6, 20, 2).stoppedDays, 6);
    EXPECT_EQ(generate(7, 20, 2).stoppedDays, 5);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Hizuke >= '2010-06-15' AND Hizuke <= '2010-06-25'"_qs, 2),
              0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Getudo = 6"_qs, 2), 31 - 6);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Getudo = 7"_qs, 2), 30 - 5);
}

// The stop covers all of August, so customer 1 gets no slip and no slip number is used up: the
// office's DurNo stays where it was.
TEST_F(DeliveryStopsTest, StopOverAWholeMonthGivesTheCustomerNoSlipsAndKeepsTheNumbering)
{
    SaveStop(db(), stop(1, QDate(2010, 7, 25), QDate(2010, 9, 5)));
    const int before = db().scalar(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs).toInt();
    const GenerationResult r = generate(8, 31);

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = ?"_qs, 1), 0);
    EXPECT_EQ(r.stoppedDays, 31);
    // Customer 2 (closing day 20) is not in the run; nothing else is numbered.
    EXPECT_EQ(r.slips, 0);
    EXPECT_EQ(r.nextSlipNumber, before);
    // The next run without the stop generates the month as usual.
    DeleteStops(db(), 1, QDate(2010, 7, 25));
    EXPECT_EQ(generate(8, 31).slips, 31);
}

// A stop as stored, read by the generation as the stop window reads it: the product code
// trimmed of any white space, a blank product for every product, an unreadable last day
// stopping nothing, an unreadable first day reaching back to the period's start.
struct StoredStopCase
{
    const char *name;
    const char16_t *first;
    const char16_t *last;
    const char16_t *product;
    // daysExcept with 0, 0 keeps every day, so 0 stands for no yogurt day taken out.
    int yogurtFrom; // the yogurt's days taken out of August (0: none)
    int yogurtTo;
};

void PrintTo(const StoredStopCase &c, std::ostream *os)
{
    *os << c.name;
}

class StoredStopTest : public DeliveryStopsTest, public ::testing::WithParamInterface<StoredStopCase>
{
};

TEST_P(StoredStopTest, GenerationReadsTheStopAsTheStopWindowDoes)
{
    const StoredStopCase &c = GetParam();
    // Bypasses SaveStop and its checks, so padded codes and impossible dates reach the generation
    // as stored.
    db().execute(u"INSERT INTO Rusu (TorCode, SDate, EDate, HinCode, Biko) VALUES (1, ?, ?, ?, ' ')"_qs,
                 {QString::fromUtf16(c.first), QString::fromUtf16(c.last), QString::fromUtf16(c.product)});
    generate(8, 31, 1);
    EXPECT_EQ(deliveredDays(1, yogurt, 8), daysExcept(31, c.yogurtFrom, c.yogurtTo));
    // A product that trims to blank stops the milk too; a named product leaves the milk on every
    // day.
    EXPECT_EQ(deliveredDays(1, milk, 8), QString::fromUtf16(c.product).trimmed().isEmpty()
                                             ? daysExcept(31, c.yogurtFrom, c.yogurtTo)
                                             : daysExcept(31, 0, 0));
}

// With closing day 31 the period starts on 8/1, so a first day that cannot be read stops 8/1
// through 8/10. A last day that cannot be read stops nothing.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredStopTest,
    ::testing::Values(
        StoredStopCase{"ProductWithATrailingTab", u"2010-08-03", u"2010-08-10", u"0000000000002\t", 3, 10},
        StoredStopCase{"ProductWithAWideSpace", u"2010-08-03", u"2010-08-10", u"0000000000002\u3000", 3, 10},
        StoredStopCase{"BlankProductStopsEveryProduct", u"2010-08-03", u"2010-08-10", u" ", 3, 10},
        StoredStopCase{"UnreadableLastDayStopsNothing", u"2010-08-03", u"2010-08-32", u"0000000000002", 0, 0},
        StoredStopCase{"UnreadableFirstDayReachesBack", u"2010-08-00", u"2010-08-10", u"0000000000002", 1, 10}),
    [](const auto &info) { return std::string(info.param.name); });

// A default existing stop, customer 0, means none is saved before the check.
struct RefusalCase
{
    const char *name;
    DeliveryStop existing;
    DeliveryStop typed;
    StopProblem::Field field; // Customer when the stop is accepted
    const char16_t *messageStart;
};

void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class StopCheckTest : public DeliveryStopsTest, public ::testing::WithParamInterface<RefusalCase>
{
};

const QDate aug3(2010, 8, 3), aug10(2010, 8, 10);

// Both ends of a stop count, so touching on 8/10 overlaps. A stop of every product overlaps any
// stop of one product in either order, and the message names the other stop's days.
INSTANTIATE_TEST_SUITE_P(
    Cases, StopCheckTest,
    ::testing::Values(
        RefusalCase{"LastDayBeforeFirst", {}, {1, aug10, aug3, {}, {}}, StopProblem::Last, u"終了日が開始日より前"},
        RefusalCase{"NoFirstDay", {}, {1, QDate(), aug3, {}, {}}, StopProblem::First, u"開始日を"},
        RefusalCase{"UnknownCustomer", {}, {9, aug3, aug10, {}, {}}, StopProblem::Customer, u"得意先が登録"},
        RefusalCase{"UnknownProduct", {}, {1, aug3, aug10, u"0000000000099"_qs, {}}, StopProblem::Product, u"商品が"},
        RefusalCase{"NoteTooLong", {}, {1, aug3, aug10, {}, u"一二三四五六七八九十一"_qs}, StopProblem::Note, u"備考"},
        RefusalCase{"NoteWithALineBreak", {}, {1, aug3, aug10, {}, u"旅行\n帰省"_qs}, StopProblem::Note,
                    u"備考に改行"},
        RefusalCase{"NoteWithATab", {}, {1, aug3, aug10, {}, u"旅行\t"_qs}, StopProblem::Note, u"備考に改行"},
        RefusalCase{"OverlapSameProduct", {1, aug3, aug10, milk, {}}, {1, QDate(2010, 8, 10), QDate(2010, 8, 12), milk, {}},
                    StopProblem::First, u"他の留守止め（8/3～8/10）"},
        RefusalCase{"OverlapEveryProductWithOne", {1, aug3, aug10, milk, {}}, {1, QDate(2010, 8, 1), aug3, {}, {}},
                    StopProblem::First, u"他の留守止め"},
        RefusalCase{"OverlapOneWithEveryProduct", {1, aug3, aug10, {}, {}}, {1, aug3, aug3, yogurt, {}},
                    StopProblem::First, u"他の留守止め"}));

// A refused stop must also make SaveStop throw and leave customer 1 with only the stop saved
// beforehand.
TEST_P(StopCheckTest, RefusesWithTheFieldAndMessage)
{
    const RefusalCase &c = GetParam();
    if (c.existing.customer != 0)
        SaveStop(db(), c.existing);
    const std::optional<StopProblem> problem = CheckStop(db(), c.typed);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, c.field);
    EXPECT_TRUE(problem->message.startsWith(QString::fromUtf16(c.messageStart))) << problem->message.toStdString();
    EXPECT_THROW(SaveStop(db(), c.typed), std::invalid_argument);
    EXPECT_EQ(ReadStops(db(), 1).size(), c.existing.customer != 0 ? 1u : 0u);
}

TEST_F(DeliveryStopsTest, AcceptsStopsThatDoNotOverlapAndAChangeOfItself)
{
    const DeliveryStop milkStop = stop(1, aug3, aug10, milk);
    SaveStop(db(), milkStop);
    // A stop of another product, the next day or another customer does not overlap.
    EXPECT_FALSE(CheckStop(db(), stop(1, aug3, aug10, yogurt)));                          // another product
    EXPECT_FALSE(CheckStop(db(), stop(1, QDate(2010, 8, 11), QDate(2010, 8, 11))));       // the day after
    EXPECT_FALSE(CheckStop(db(), stop(2, aug3, aug10)));                                  // another customer
    const DeliveryStop longer = stop(1, aug3, QDate(2010, 8, 14), milk);
    // On its own the check sees the longer stop overlapping the saved one; only SaveStop with the
    // old stop as the second argument replaces it instead of refusing it.
    EXPECT_TRUE(CheckStop(db(), longer));
    SaveStop(db(), longer, milkStop);
    ASSERT_EQ(ReadStops(db(), 1).size(), 1u);
    EXPECT_EQ(ReadStops(db(), 1).front(), longer);
}

// Customer 3 has customer 1's contract, and its stop is saved only after August and September are
// generated; removing the stopped lines must leave both ledgers and the header balance equal.
TEST_F(DeliveryStopsTest, StopEnteredAfterGenerationBringsTheLedgerToAGenerationWithTheStop)
{
    // Customer 1 generated with a yogurt stop in place; customer 3 (the same contract)
    // generated without, and the stop taken out afterwards.
    addCustomer(db(), {.code = 3, .closingDay = 31, .name = u"後藤"_qs});
    addContract(db(), 3, 1, milk, 1);
    addContract(db(), 3, 2, yogurt, 1);
    SaveStop(db(), stop(1, QDate(2010, 8, 29), QDate(2010, 9, 4), yogurt));
    generate(8, 31);
    generate(9, 31);

    const DeliveryStop late = stop(3, QDate(2010, 8, 29), QDate(2010, 9, 4), yogurt);
    SaveStop(db(), late);
    // Yogurt is stopped 8/29 through 9/4: 3 August lines plus 4 September lines, and none are left
    // once they are taken out.
    EXPECT_EQ(LinesInStop(db(), late), 7);
    EXPECT_EQ(TakeOutStoppedLines(store.ctx, late), 7);
    EXPECT_EQ(LinesInStop(db(), late), 0);

    for (int month : {8, 9})
        for (const QString &field : {u"Gaku"_qs, u"Zeigaku"_qs, u"KTotal"_qs, u"Zenkaigaku"_qs})
            EXPECT_EQ(ledger(db(), 3, month, field), ledger(db(), 1, month, field))
                << month << ' ' << field.toStdString();
    EXPECT_EQ(headerBalance(db(), 3), headerBalance(db(), 1));
    // September's 30 days of milk, and yogurt on 30 − 4 days.
    EXPECT_EQ(ledger(db(), 3, 9, u"Gaku"_qs), yen(30 * 110 + 26 * 80));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND ThiFlag <> 0"_qs, 3), 0);
}

// NextStop returns the earliest stop not yet over on the given day: on 7/5 the stop ending that
// day is still returned, and after 8/10 there is none.
TEST_F(DeliveryStopsTest, NextStopAndCaption)
{
    SaveStop(db(), stop(1, QDate(2010, 7, 1), QDate(2010, 7, 5)));
    SaveStop(db(), stop(1, aug3, aug10));
    EXPECT_EQ(NextStop(db(), 1, QDate(2010, 7, 6))->first, aug3);
    EXPECT_EQ(NextStop(db(), 1, QDate(2010, 7, 5))->first, QDate(2010, 7, 1));
    EXPECT_FALSE(NextStop(db(), 1, QDate(2010, 8, 11)));
    const OperatingSettings &s = store.ctx.settings; // fiscal 2010 from April
    // Days within the fiscal year show month and day only; a product's name follows when one is
    // given.
    EXPECT_EQ(StopCaption(*NextStop(db(), 1, QDate(2010, 7, 6)), QString(), s), u"留守止め: 8/3～8/10"_qs);
    EXPECT_EQ(StopCaption(stop(1, aug3, aug10, milk), u"牛乳"_qs, s), u"留守止め: 8/3～8/10 牛乳"_qs);
}

// A day outside the fiscal year carries its year, so that August of another year never reads
// as this year's.
TEST_F(DeliveryStopsTest, CaptionNamesTheYearOfADayOutsideTheFiscalYear)
{
    // A day outside 2010/4/1 to 2011/3/31 is written with its year. EraDisplay 1 writes that year
    // in the era form shown in the expected captions, while a day inside the year still shows no
    // year.
    OperatingSettings s = store.ctx.settings; // fiscal 2010 from April: 2010/4/1 to 2011/3/31
    const struct
    {
        QDate first, last;
        int eraDisplay;
        const char16_t *caption;
    } cases[] = {
        {QDate(2010, 4, 1), QDate(2011, 3, 31), 0, u"留守止め: 4/1～3/31"},
        {QDate(2011, 3, 28), QDate(2011, 4, 5), 0, u"留守止め: 3/28～2011/4/5"},
        {QDate(2009, 8, 3), QDate(2009, 8, 10), 0, u"留守止め: 2009/8/3～2009/8/10"},
        {QDate(2011, 3, 28), QDate(2011, 4, 5), 1, u"留守止め: 3/28～H23/4/5"},
        {QDate(2026, 8, 3), QDate(2026, 8, 3), 1, u"留守止め: R8/8/3～R8/8/3"},
    };
    for (const auto &c : cases) {
        s.EraDisplay = c.eraDisplay;
        EXPECT_EQ(StopCaption(stop(1, c.first, c.last), QString(), s), QString::fromUtf16(c.caption))
            << c.first.toString(Qt::ISODate).toStdString();
    }
}

// Deleting a customer removes only its own stops; ReadStops without a customer lists every
// customer's stops.
TEST_F(DeliveryStopsTest, CustomerDeleteRemovesItsStops)
{
    SaveStop(db(), stop(1, aug3, aug10));
    SaveStop(db(), stop(2, aug3, aug10));
    EXPECT_TRUE(DeleteCustomer(db(), 1));
    EXPECT_TRUE(ReadStops(db(), 1).empty());
    EXPECT_EQ(ReadStops(db()).size(), 1u);
}

} // namespace
