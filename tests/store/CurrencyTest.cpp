#include "store/Currency.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>

struct ParseCase { const char16_t *text; bool ok; int64_t raw; };

void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << quoted(c.text) << (c.ok ? " -> raw " + std::to_string(c.raw) : std::string(" -> refused"));
}

class CurrencyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParse, readsExactly)
{
    const ParseCase c = GetParam();
    const auto v = Currency::parse(QString::fromUtf16(c.text));
    ASSERT_EQ(v.has_value(), c.ok) << QString::fromUtf16(c.text).toStdString();
    if (c.ok) {
        EXPECT_EQ(v->raw(), c.raw);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CurrencyParse, ::testing::Values(
    ParseCase{u"128.25", true, 1282500},
    ParseCase{u" 1,234 ", true, 12340000},
    ParseCase{u"-12", true, -120000},
    ParseCase{u"0.00005", true, 0},          // half to even: 0.0000|5 -> 0
    ParseCase{u"0.00015", true, 2},          // 0.0001|5 -> 0.0002
    ParseCase{u"abc", false, 0},
    ParseCase{u"", false, 0},
    ParseCase{u"\uFF11\uFF12", false, 0},     // full-width digits are not a number
    ParseCase{u"99999999999999999999", false, 0},
    // Long texts: the whole part is refused once past the largest amount, and only the fifth
    // place and whether anything beyond it is not zero decide the rounding.
    ParseCase{u"34028236692093847.3463000000000000000000", false, 0},
    ParseCase{u"20000000000000000.0000000000000000000000", false, 0},
    ParseCase{u"-20000000000000000.0000000000000000000000", false, 0},
    ParseCase{u"922337203685477.5807", true, INT64_MAX},
    ParseCase{u"922337203685477.58070000000000000000000000000000000000", true, INT64_MAX},
    ParseCase{u"-922337203685477.5807", true, -INT64_MAX},
    ParseCase{u"922337203685477.5808", false, 0},
    ParseCase{u"922337203685477.58075", false, 0},  // rounds up past the largest amount
    ParseCase{u"922337203685477.58074999999999999999999999", true, INT64_MAX},
    ParseCase{u"922337203685477.58065", true, INT64_MAX - 1},  // a tie stays on the even place
    ParseCase{u"-922337203685477.5808", false, 0},
    ParseCase{u"922337203685478", false, 0},
    ParseCase{u"0000000000000000000000000000000000000000012.5", true, 125000},
    ParseCase{u"0.000050000000000000000000000000000000001", true, 1},  // a far place breaks the tie
    ParseCase{u"0.000150000000000000000000000000000000000", true, 2},
    ParseCase{u"0.000049999999999999999999999999999999999", true, 0},
    ParseCase{u"-0.000250000000000000000000000000000000001", true, -3},
    ParseCase{u"1.2.3", false, 0},
    ParseCase{u"-.", false, 0}));

TEST(Currency, wholeYenRoundsHalfToEven)
{
    EXPECT_EQ(Currency::parse(u"0.5"_qs)->toWholeYen(), 0);
    EXPECT_EQ(Currency::parse(u"1.5"_qs)->toWholeYen(), 2);
    EXPECT_EQ(Currency::parse(u"-2.5"_qs)->toWholeYen(), -2);
    EXPECT_EQ(Currency::parse(u"128.25"_qs)->toWholeYen(), 128);
    EXPECT_EQ(Currency::parse(u"129.5"_qs)->toWholeYen(), 130);
}

TEST(Currency, productRoundsAtFourPlaces)
{
    // 150 yen at 85.5 % of list price is 128.25 yen.
    const Currency price = Currency::fromYen(150);
    const Currency rate = *Currency::parse(u"85.5"_qs);
    EXPECT_EQ(price.multipliedBy(rate).dividedBy(Currency::fromYen(100)).toString(), u"128.25"_qs);
    EXPECT_EQ(Currency::fromRaw(-5).toString(), u"-0.0005"_qs);
}
