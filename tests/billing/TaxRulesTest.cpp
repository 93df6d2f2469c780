#include "billing/TaxRules.h"
#include "framework/OperatingSettings.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

Currency money(const char *text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

struct TaxCase
{
    const char *name;
    const char *amount;
    const char *rate;
    int HsuType;
    int Hsu;
    const char *expected;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const TaxCase &c, std::ostream *os)
{
    *os << c.name;
}

const TaxCase taxCases[] = {
    // 1234 at 5 % (raw tax 61.7) by unit and kind.
    {"Yen_Cut", "1234", "5", 1, 1, "61"},
    {"Yen_Half", "1234", "5", 1, 2, "62"},
    {"Yen_Raise", "1234", "5", 1, 3, "62"},
    {"Ten_Cut", "1234", "5", 2, 1, "60"},
    {"Ten_Half", "1234", "5", 2, 2, "60"},
    {"Ten_Raise", "1234", "5", 2, 3, "70"},
    {"Hundred_Cut", "1234", "5", 3, 1, "0"},
    {"Hundred_Half", "1234", "5", 3, 2, "100"},
    {"Hundred_Raise", "1234", "5", 3, 3, "100"},
    {"Thousand_Half", "1234", "5", 4, 2, "0"},
    {"Thousand_Raise", "1234", "5", 4, 3, "1000"},
    // Negative amounts: kind 1 towards zero, kinds 2 and 3 away from zero.
    {"Negative_Cut", "-1234", "5", 1, 1, "-61"},
    {"Negative_Half", "-1234", "5", 1, 2, "-62"},
    {"Negative_Raise", "-1234", "5", 1, 3, "-62"},
    {"NegativeHalfExactly", "-30", "5", 1, 2, "-2"},
    // A raw tax of exactly 1.5.
    {"Thirty_Cut", "30", "5", 1, 1, "1"},
    {"Thirty_Half", "30", "5", 1, 2, "2"},
    {"Thirty_Raise", "30", "5", 1, 3, "2"},
    // No rounding kind keeps the decimals, whatever the unit.
    {"NoKind_KeepsDecimals", "1234", "5", 1, 0, "61.7"},
    {"NoKind_TenUnit", "1234", "5", 2, 0, "61.7"},
    {"UnknownKind", "1234", "5", 1, 9, "61.7"},
    // An unknown unit counts as one yen.
    {"UnknownUnit", "1234", "5", 0, 1, "61"},
    // Whole values stay whole when raised.
    {"Raise_Whole", "200", "5", 1, 3, "10"},
    // Zero is zero for every unit and kind.
    {"Zero_Yen", "0", "5", 1, 3, "0"},
    {"Zero_Thousand", "0", "5", 4, 3, "0"},
    {"Zero_NoKind", "0", "5", 3, 0, "0"},
    // Per-line example: 3 units at 110 yen, cut off.
    {"Line330_Cut", "330", "5", 1, 1, "16"},
    // Fractional rate and amount: 1234.5 at 8 % = 98.76.
    {"FractionalAmount_Half", "1234.5", "8", 1, 2, "99"},
    {"FractionalRate_Cut", "1000", "8.5", 1, 1, "85"},
};

class TaxOnAmountTest : public ::testing::TestWithParam<TaxCase>
{
};

TEST_P(TaxOnAmountTest, WorkedValue)
{
    const TaxCase &c = GetParam();
    EXPECT_EQ(TaxOnAmount(money(c.amount), c.HsuType, c.Hsu, money(c.rate)), money(c.expected))
        << c.amount << " at " << c.rate << "% unit " << c.HsuType << " kind " << c.Hsu;
}

INSTANTIATE_TEST_SUITE_P(Table, TaxOnAmountTest, ::testing::ValuesIn(taxCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TaxOnAmount, TakesTheRateFromTheOperatingSettings)
{
    OperatingSettings s;
    s.TaxRate = money("5");
    EXPECT_EQ(TaxOnAmount(s, money("1234"), 1, 1), money("61"));
    s.TaxRate = money("10");
    EXPECT_EQ(TaxOnAmount(s, money("1234"), 1, 1), money("123"));
}

// A month of 1,234 yen at the reduced rate and 567 yen at the standard rate, cut off.
struct RateCase
{
    const char *name;
    int notice;
    const char *lineTax8, *lineTax10; // the lines' own taxes (per-line notice)
    const char *tax8, *tax10, *total;
};

TEST(RateTotals, OneRoundingPerRate)
{
    const RateCase cases[] = {
        // Per invoice: 98.72 -> 98 and 56.7 -> 56, not the 180 of the sum 1,801.
        {"PerInvoice", TaxPerInvoice, "0", "0", "98", "56", "154"},
        // Per line: the lines' taxes, whatever the sums would give.
        {"PerLine", TaxPerLine, "97", "54", "97", "54", "151"},
        {"Exempt", TaxExempt, "97", "54", "0", "0", "0"},
    };
    for (const RateCase &c : cases) {
        RateTotals totals;
        // Added in any order and in parts; the rates come back highest first.
        totals.add(money("8"), money("1000"), money(c.lineTax8));
        totals.add(money("10"), money("567"), money(c.lineTax10));
        totals.add(money("8"), money("234"));
        EXPECT_EQ(totals.tax(c.notice, 1, 1), money(c.total)) << c.name;
        ASSERT_EQ(totals.rates().size(), 2u) << c.name;
        EXPECT_TRUE(totals.mixed());
        EXPECT_EQ(totals.rates()[0].rate, money("10")) << c.name;
        EXPECT_EQ(totals.rates()[0].amount, money("567")) << c.name;
        EXPECT_EQ(totals.rates()[0].tax, money(c.tax10)) << c.name;
        EXPECT_EQ(totals.rates()[1].rate, money("8")) << c.name;
        EXPECT_EQ(totals.rates()[1].amount, money("1234")) << c.name;
        EXPECT_EQ(totals.rates()[1].tax, money(c.tax8)) << c.name;
    }
}

TEST(RateTotals, OneRateIsTheTaxOfTheSum)
{
    // Two lines of 30 at 5 %: per invoice the tax of 60 (3), as a single-rate month always had.
    RateTotals totals;
    totals.add(money("5"), money("30"));
    totals.add(money("5"), money("30"));
    EXPECT_FALSE(totals.mixed());
    EXPECT_EQ(totals.tax(TaxPerInvoice, 1, 1), money("3"));
    EXPECT_EQ(RateTotals().tax(TaxPerInvoice, 1, 3), money("0"));
}

TEST(RateTotals, RateOfClass)
{
    const TaxRates rates{money("10"), money("8")};
    EXPECT_EQ(rates.ofClass(StandardRateClass), money("10"));
    EXPECT_EQ(rates.ofClass(ReducedRateClass), money("8"));
    EXPECT_EQ(rates.ofClass(7), money("10"));
}

TEST(AmountRules, LineAmountIsExact)
{
    EXPECT_EQ(LineAmount(3, money("110")), money("330"));
    EXPECT_EQ(LineAmount(-2, money("128.25")), money("-256.5"));
    EXPECT_EQ(LineAmount(0, money("99")), money("0"));
}

TEST(AmountRules, WholeYenUnitPriceHalfGoesToEven)
{
    const struct { const char *price, *expected; } cases[] = {
        {"128.25", "128"}, {"128.5", "128"}, {"129.5", "130"}, {"128.51", "129"}, {"150", "150"}, {"-2.5", "-2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WholeYenUnitPrice(money(c.price)), money(c.expected)) << c.price;
}

} // namespace

// The customer-month rule over two taxed lines of 30 at 5 %, cut off, carrying 1 each.
TEST(CustomerTaxRule, ARegisteredDealerTaxesTheMonthOncePerRate)
{
    const struct
    {
        int notice;
        bool registered;
        const char *lineTax;
        const char *monthTax;
    } cases[] = {
        {TaxPerInvoice, false, "0", "3"}, {TaxPerLine, false, "1", "2"}, {TaxExempt, false, "0", "0"},
        {TaxPerInvoice, true, "0", "3"},  {TaxPerLine, true, "1", "3"},  {TaxExempt, true, "0", "0"},
    };
    for (const auto &c : cases) {
        const CustomerTaxRule rule{c.notice, 1, 1, c.registered};
        EXPECT_EQ(rule.lineTax(0, money("30"), money("5")), money(c.lineTax)) << c.notice << c.registered;
        EXPECT_EQ(rule.lineTax(1, money("30"), money("5")), money("0")); // a line not taxed
        RateTotals totals;
        totals.add(money("5"), money("30"), rule.lineTax(0, money("30"), money("5")));
        totals.add(money("5"), money("30"), rule.lineTax(0, money("30"), money("5")));
        EXPECT_EQ(rule.monthTax(totals), money(c.monthTax)) << c.notice << c.registered;
    }
}

TEST(AmountRules, ASlipLinesUnitPriceIsTheLevelsPriceInWholeYen)
{
    const std::array<Currency, 6> prices{money("150"), money("67.5"), money("76.5"), money("85.5"), money("128.25"),
                                         money("99")};
    const char *expected[] = {"150", "68", "76", "86", "128", "99"};
    for (int level = 0; level < 6; ++level)
        EXPECT_EQ(SlipUnitPrice(prices, level), money(expected[level])) << level;
    EXPECT_FALSE(SlipUnitPrice(prices, 6));
    EXPECT_FALSE(SlipUnitPrice(prices, -1));
}
