/*
 * Checks how typed text becomes numbers. NumVal and DigitsOnly read the number at the front of the
 * text, and the Currency readers keep four exact decimal places. The checked integer readers
 * refuse text outside the 16- or 32-bit range while the unchecked ones clamp. HasText decides
 * whether a field was filled, and TypedCode reads an integer code. Each parameterised table pairs
 * one text with its expected results and names the row through PrintTo on failure.
 */
#include "framework/TypedNumbers.h"

#include "store/Value.h"
#include "support/CasePrinting.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// Turns a UTF-16 literal from a row into a QString for the calls below.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// One row: the typed text, the double NumVal must give, and the text DigitsOnly must give.
struct ValCase { const char16_t *text; double value; const char16_t *digits; };

void PrintTo(const ValCase &c, std::ostream *os)
{
    *os << quoted(c.text) << " -> " << c.value << ", digits " << quoted(c.digits);
}

class NumValTable : public ::testing::TestWithParam<ValCase> {};

// NumVal reads past commas, blanks, a yen sign or 円, and full-width characters, and stops where a
// second sign or point would begin. DigitsOnly keeps the digits, signs and points in order and
// gives "0" when it finds none.
TEST_P(NumValTable, readsTheNumberAtTheFront)
{
    const ValCase c = GetParam();
    EXPECT_DOUBLE_EQ(NumVal(q(c.text)), c.value) << q(c.text).toStdString();
    EXPECT_EQ(DigitsOnly(q(c.text)), q(c.digits)) << q(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Helpers, NumValTable, ::testing::Values(
    ValCase{u"1,234円", 1234, u"1234"},
    ValCase{u"-12", -12, u"-12"},
    ValCase{u"12-3", 12, u"12-3"},            // the value stops at the second sign
    ValCase{u"abc", 0, u"0"},
    ValCase{u"", 0, u"0"},
    ValCase{u"\uFF11\uFF12", 12, u"12"},      // full-width digits (input method on) are digits
    ValCase{u"\uFF0D\uFF11\uFF10\uFF10\uFF0E\uFF15", -100.5, u"-100.5"},
    ValCase{u" 1 2 . 5 ", 12.5, u"12.5"},
    ValCase{u"1.2.3", 1.2, u"1.2.3"},
    ValCase{u"-", 0, u"-"},
    ValCase{u"--5", 0, u"--5"},
    ValCase{u"-.5", -0.5, u"-.5"},
    ValCase{u"5.", 5, u"5."},
    ValCase{u"¥-1,000", -1000, u"-1000"}));

// The strict form drops the sign and point as well, so only "12345" is left.
TEST(TypedNumbers, digitsOnlyStrictKeepsOnlyDigits)
{
    EXPECT_EQ(DigitsOnlyStrict(u"-1,234.5円"_qs), u"12345"_qs);
    EXPECT_EQ(DigitsOnlyStrict(u"abc"_qs), u"0"_qs);
}

// Amounts land in the raw four-place value, so "0.1" is exactly raw 1000 and "1,234.5678円" is raw
// 12345678.
TEST(TypedNumbers, currencyIsReadExactly)
{
    EXPECT_EQ(NumValCurrency(u"1,234.5678円"_qs), Currency::fromRaw(12345678));
    EXPECT_EQ(NumValCurrency(u"0.1"_qs), Currency::fromRaw(1000));
    EXPECT_EQ(NumValCurrency(u"abc"_qs), Currency());
    // Overflow gives no value from NumValCurrency, while NumToCurrency clamps; the negative clamp
    // is -INT64_MAX, one above INT64_MIN.
    EXPECT_EQ(NumValCurrency(u"99999999999999999999"_qs), std::nullopt);
    EXPECT_EQ(NumToCurrency(u""_qs), Currency());
    EXPECT_EQ(NumToCurrency(u"12-3"_qs), Currency::fromYen(12));
    EXPECT_EQ(NumToCurrency(u"-128.25"_qs), Currency::fromRaw(-1282500));
    EXPECT_EQ(NumToCurrency(u"99999999999999999999"_qs).raw(), INT64_MAX);
    // Long texts never wrap into a small amount: refused, or saturated by NumToCurrency.
    EXPECT_EQ(NumValCurrency(u"34028236692093847.3463000000000000000000"_qs), std::nullopt);
    EXPECT_EQ(NumValCurrency(u"20000000000000000.0000000000000000000000"_qs), std::nullopt);
    EXPECT_EQ(NumToCurrency(u"34028236692093847.3463000000000000000000"_qs).raw(), INT64_MAX);
    EXPECT_EQ(NumToCurrency(u"-20000000000000000.0000000000000000000000"_qs).raw(), -INT64_MAX);
    EXPECT_EQ(NumValCurrency(u"12.5000000000000000000000000000000000000001円"_qs), Currency::fromRaw(125000));
}

// One row for both checked readers; an empty optional means the text is refused.
struct IntCase { const char16_t *text; std::optional<int> int16; std::optional<int> int32; };

void PrintTo(const IntCase &c, std::ostream *os)
{
    // Prints an empty optional as "none" in the row name.
    const auto number = [](const std::optional<int> &n) { return n ? std::to_string(*n) : std::string("none"); };
    *os << quoted(c.text) << " -> int16 " << number(c.int16) << ", int32 " << number(c.int32);
}

class NumToIntTable : public ::testing::TestWithParam<IntCase> {};

// Unreadable or empty text gives 0 rather than a refusal. -2147483648 itself fits 32 bits but not
// 16.
TEST_P(NumToIntTable, refusesWhatDoesNotFit)
{
    const IntCase c = GetParam();
    EXPECT_EQ(NumToIntChecked(q(c.text)), c.int16) << q(c.text).toStdString();
    EXPECT_EQ(NumToLongChecked(q(c.text)), c.int32) << q(c.text).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Helpers, NumToIntTable, ::testing::Values(
    IntCase{u"", 0, 0},
    IntCase{u"x", 0, 0},
    IntCase{u"1,234", 1234, 1234},
    IntCase{u"32767", 32767, 32767},
    IntCase{u"32768", std::nullopt, 32768},
    IntCase{u"-32768", -32768, -32768},
    IntCase{u"-32769", std::nullopt, -32769},
    IntCase{u"2147483647", std::nullopt, 2147483647},
    IntCase{u"2147483648", std::nullopt, std::nullopt},
    IntCase{u"-2147483648", std::nullopt, -2147483647 - 1},
    IntCase{u"99999999999999999999999", std::nullopt, std::nullopt},
    IntCase{u"2.5", 2, 2},                    // a half goes to the even neighbour
    IntCase{u"3.5", 4, 4}));

// The clamp lands on the range edge: 40000 gives 32767, -40000 gives -32768, and 4294967296 gives
// 2147483647.
TEST(TypedNumbers, uncheckedConversionsSaturateInsteadOfWrapping)
{
    EXPECT_EQ(NumToInt(u"40000"_qs), 32767);
    EXPECT_EQ(NumToInt(u"-40000"_qs), -32768);
    EXPECT_EQ(NumToLong(u"4294967296"_qs), 2147483647);
    EXPECT_EQ(NumToLong(u"12-3"_qs), 12);
}

// Ordinary spaces count as empty, a full-width blank counts as text, a null Value has no text, and
// the number 0 does.
TEST(TypedNumbers, hasTextIgnoresBlanksAndNull)
{
    EXPECT_FALSE(HasText(u""_qs));
    EXPECT_FALSE(HasText(u"   "_qs));
    EXPECT_TRUE(HasText(u" a "_qs));
    EXPECT_TRUE(HasText(u"\u3000"_qs)); // a full-width blank was typed on purpose
    EXPECT_FALSE(HasText(Value()));
    EXPECT_FALSE(HasText(Value(u" "_qs)));
    EXPECT_TRUE(HasText(Value(0)));
}

// TypedCode cuts the fraction toward zero, so -7.9 gives -7. It clamps at INT_MIN or INT_MAX
// rather than refusing or wrapping, even for text longer than a Currency can hold. Unreadable or
// empty text gives 0.
TEST(TypedNumbers, typedCodeCutsTheFractionAndStopsAtTheIntegerRange)
{
    const struct { const char16_t *text; int code; } cases[] = {
        {u"201", 201},
        {u"\uFF12\uFF10\uFF11", 201},               // typed with the input method on
        {u"7.9", 7},                                // a code has no fraction: cut, not rounded
        {u"-7.9", -7},
        {u"  12 ", 12},
        {u"12-3", 12},
        {u"abc", 0},
        {u"", 0},
        {u"2147483647", INT_MAX},
        {u"2147483648", INT_MAX},
        {u"10000000000", INT_MAX},
        {u"-99999999999", INT_MIN},
        {u"34028236692093847.3463000000000000000000", INT_MAX}, // longer than money holds
        {u"-20000000000000000.0000000000000000000000", INT_MIN},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TypedCode(q(c.text)), c.code) << q(c.text).toStdString();
}

} // namespace
