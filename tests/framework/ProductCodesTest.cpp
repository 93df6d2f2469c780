/*
 * Checks the product-code helpers on their own. StripLeadingZeros shortens all-digit codes,
 * ProductCodeKey turns a typed code into its 13-character lookup key, and JanCheckDigit computes a
 * JAN check digit. Rows pair a code text with the expected result, and PrintTo names the row on
 * failure.
 */
#include "framework/ProductCodes.h"

#include "support/CasePrinting.h"

#include <gtest/gtest.h>

namespace {

QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// One row: the code as typed and the text expected back.
struct CodeCase { const char16_t *text; const char16_t *result; };

void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << quoted(c.text) << " -> " << quoted(c.result);
}

class StripLeadingZerosTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StripLeadingZerosTable, dropsZerosOfNumbersOnly)
{
    EXPECT_EQ(StripLeadingZeros(q(GetParam().text)), q(GetParam().result));
}

// Zeros are stripped only from text that is all digits once trimmed. A letter or dash anywhere
// leaves the text unchanged, and empty text gives "0".
INSTANTIATE_TEST_SUITE_P(Helpers, StripLeadingZerosTable, ::testing::Values(
    CodeCase{u"000120", u"120"},
    CodeCase{u"0000", u"0"},
    CodeCase{u"0A1", u"0A1"},
    CodeCase{u"", u"0"},
    CodeCase{u"0000000000123", u"123"},
    CodeCase{u" 0012 ", u"12"},
    CodeCase{u"0-12", u"0-12"}));

class ProductCodeKeyTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ProductCodeKeyTable, padsDigitCodesTo13)
{
    EXPECT_EQ(ProductCodeKey(q(GetParam().text)), q(GetParam().result));
}

// A code of at most 13 digits is zero-padded to 13 after its blanks are removed. A longer code
// loses leading zeros only down to 13 characters, and any non-digit leaves the code as typed.
INSTANTIATE_TEST_SUITE_P(Helpers, ProductCodeKeyTable, ::testing::Values(
    CodeCase{u"123", u"0000000000123"},
    CodeCase{u" 12 3", u"0000000000123"},
    CodeCase{u"", u"0000000000000"},
    CodeCase{u"   ", u"0000000000000"},
    CodeCase{u"12A", u"12A"},
    CodeCase{u"1.5", u"1.5"},
    CodeCase{u"12-3", u"12-3"},
    CodeCase{u"\uFF11\uFF12", u"0000000000012"}, // typed with the input method on
    CodeCase{u"4901234567894", u"4901234567894"},
    CodeCase{u"0004901234567894", u"4901234567894"},
    CodeCase{u"12345678901234", u"12345678901234"}));

// Weight 1 goes on the odd places and weight 3 on the even places of the first twelve digits.
// "9780000000002" totals 9 + 8 + 3 × 7 = 38, and 10 minus 8 gives 2.
TEST(ProductCodes, janCheckDigit)
{
    const struct { const char16_t *code; const char16_t *digit; } cases[] = {
        {u"4901234567894", u"4"},
        {u"9780000000002", u"2"},
        {u"490123456789", u"4"},   // the check digit may be missing
        {u"4912345678904", u"4"},
        {u"0000000000000", u"0"},  // a total ending in 0 gives "0"
        {u"49012345678", u""},
        {u"49012345678A9", u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JanCheckDigit(q(c.code)), q(c.digit)) << q(c.code).toStdString();
}

} // namespace
