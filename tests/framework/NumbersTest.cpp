/*
 * Checks the numeric text helpers against fixed rows. NumVal and DigitsOnly read the number at the
 * front of typed text, and NumValCurrency and NumToCurrency read exact four-place Currency
 * amounts. The checked integer conversions refuse values outside the 16- and 32-bit ranges, while
 * the unchecked ones clamp. The picture formatters, HasText, the product-code helpers, the JAN
 * check digit and ScaledCurrency are also covered. Typed text may carry commas, a yen sign or
 * suffix, blanks and full-width digits, and the rows show each of these being read past; no test
 * touches a database.
 */
#include "framework/Numbers.h"
#include "store/Value.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>

namespace {

// Turns a UTF-16 literal from a table row into a QString for the calls below.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// One row for both NumVal and DigitsOnly: the text, the double expected, and the digits text
// expected.
struct ValCase { const char16_t *text; double value; const char16_t *digits; };

void PrintTo(const ValCase &c, std::ostream *os)
{
    *os << quoted(c.text) << " -> " << c.value << ", digits " << quoted(c.digits);
}

class NumValTable : public ::testing::TestWithParam<ValCase> {};

// NumVal stops at the first character that cannot continue the number, while DigitsOnly keeps
// every digit, sign and point it finds. So "12-3" reads as 12 but keeps "12-3", and "1.2.3" reads
// as 1.2.
TEST_P(NumValTable, readsTheNumberAtTheFront)
{
    const ValCase c = GetParam();
    EXPECT_DOUBLE_EQ(NumVal(q(c.text)), c.value) << q(c.text).toStdString();
    EXPECT_EQ(DigitsOnly(q(c.text)), q(c.digits)) << q(c.text).toStdString();
}

// Text with no digit or sign gives "0" from DigitsOnly, yet a lone "-" is kept as "-" while its
// value is 0. A sign may come after a leading yen sign, as "¥-1,000" gives -1000.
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

// Unlike DigitsOnly, the strict form drops signs and points as well, so "-1,234.5円" becomes
// "12345". With no digits the result is still "0".
TEST(Numbers, digitsOnlyStrictKeepsOnlyDigits)
{
    EXPECT_EQ(DigitsOnlyStrict(u"-1,234.5円"_qs), u"12345"_qs);
    EXPECT_EQ(DigitsOnlyStrict(u"abc"_qs), u"0"_qs);
}

// Currency holds four decimal places in its raw value, so 1,234.5678 is raw 12345678 and 0.1 is
// exactly raw 1000. NumValCurrency gives an empty optional when the amount does not fit.
// NumToCurrency clamps instead and reads only the number at the front, so "12-3" gives 12 yen.
TEST(Numbers, currencyIsReadExactly)
{
    EXPECT_EQ(NumValCurrency(u"1,234.5678円"_qs), Currency::fromRaw(12345678));
    EXPECT_EQ(NumValCurrency(u"0.1"_qs), Currency::fromRaw(1000));
    EXPECT_EQ(NumValCurrency(u"abc"_qs), Currency());
    EXPECT_EQ(NumValCurrency(u"99999999999999999999"_qs), std::nullopt);
    EXPECT_EQ(NumToCurrency(u""_qs), Currency());
    EXPECT_EQ(NumToCurrency(u"12-3"_qs), Currency::fromYen(12));
    EXPECT_EQ(NumToCurrency(u"-128.25"_qs), Currency::fromRaw(-1282500));
    EXPECT_EQ(NumToCurrency(u"99999999999999999999"_qs).raw(), INT64_MAX);
    // Long texts never wrap into a small amount: refused, or saturated by NumToCurrency.
    EXPECT_EQ(NumValCurrency(u"34028236692093847.3463000000000000000000"_qs), std::nullopt);
    EXPECT_EQ(NumValCurrency(u"20000000000000000.0000000000000000000000"_qs), std::nullopt);
    EXPECT_EQ(NumToCurrency(u"34028236692093847.3463000000000000000000"_qs).raw(), INT64_MAX);
    // The negative clamp is -INT64_MAX, one above INT64_MIN.
    EXPECT_EQ(NumToCurrency(u"-20000000000000000.0000000000000000000000"_qs).raw(), -INT64_MAX);
    // The digits past the fourth decimal place leave this amount at 12.5000, raw 125000.
    EXPECT_EQ(NumValCurrency(u"12.5000000000000000000000000000000000000001円"_qs), Currency::fromRaw(125000));
}

// One row for the two checked conversions; an empty optional means the text must be refused.
struct IntCase { const char16_t *text; std::optional<int> int16; std::optional<int> int32; };

void PrintTo(const IntCase &c, std::ostream *os)
{
    // Prints an empty optional as "none" so a failing row reads plainly.
    const auto number = [](const std::optional<int> &n) { return n ? std::to_string(*n) : std::string("none"); };
    *os << quoted(c.text) << " -> int16 " << number(c.int16) << ", int32 " << number(c.int32);
}

class NumToIntTable : public ::testing::TestWithParam<IntCase> {};

// NumToIntChecked keeps to -32768..32767 and NumToLongChecked to the 32-bit range. Text that does
// not fit gives no value, while unreadable or empty text gives 0.
TEST_P(NumToIntTable, refusesWhatDoesNotFit)
{
    const IntCase c = GetParam();
    EXPECT_EQ(NumToIntChecked(q(c.text)), c.int16) << q(c.text).toStdString();
    EXPECT_EQ(NumToLongChecked(q(c.text)), c.int32) << q(c.text).toStdString();
}

// -2147483648 fits the 32-bit range and is written as -2147483647 - 1 to keep the literal itself
// in range.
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

// The unchecked forms clamp at the range edge, so 40000 gives 32767 and 4294967296 gives
// 2147483647, not a wrapped value.
TEST(Numbers, uncheckedConversionsSaturateInsteadOfWrapping)
{
    EXPECT_EQ(NumToInt(u"40000"_qs), 32767);
    EXPECT_EQ(NumToInt(u"-40000"_qs), -32768);
    EXPECT_EQ(NumToLong(u"4294967296"_qs), 2147483647);
    EXPECT_EQ(NumToLong(u"12-3"_qs), 12);
}

// Every numeric type prints as plain decimal text. Currency raw 1282500 prints as 128.25 with no
// trailing zeros, and a string is trimmed of blanks on both sides.
TEST(Numbers, trimStrGivesPlainText)
{
    EXPECT_EQ(TrimStr(42), u"42"_qs);
    EXPECT_EQ(TrimStr(-7L), u"-7"_qs);
    EXPECT_EQ(TrimStr(123456789012LL), u"123456789012"_qs);
    EXPECT_EQ(TrimStr(Currency::fromRaw(1282500)), u"128.25"_qs);
    EXPECT_EQ(TrimStr(0.1), u"0.1"_qs);
    EXPECT_EQ(TrimStr(1e20), u"100000000000000000000"_qs);
    EXPECT_EQ(TrimStr(u"  abc  "_qs), u"abc"_qs);
}

// One FormatRight row: picture, integer, expected right-aligned text.
struct PictureCase { const char16_t *picture; long long value; const char16_t *right; };

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << quoted(c.picture) << " " << c.value << " -> " << quoted(c.right);
}

class FormatRightIntegers : public ::testing::TestWithParam<PictureCase> {};

// FormatRight returns exactly the picture's width. A shorter result is padded on the left and a
// longer one keeps its rightmost characters, so -1234 in "#,###" loses its sign.
TEST_P(FormatRightIntegers, alignsInThePicturesWidth)
{
    const PictureCase c = GetParam();
    EXPECT_EQ(FormatRight(c.value, q(c.picture)), q(c.right))
        << c.value << " with " << q(c.picture).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Helpers, FormatRightIntegers, ::testing::Values(
    PictureCase{u"#,###", 1234, u"1,234"},
    PictureCase{u"#,###", 12, u"   12"},
    PictureCase{u"##,###", 123456, u"23,456"},  // a longer result keeps its rightmost characters
    PictureCase{u"#,###", 0, u"     "},          // a zero shows no digit without a '0'
    PictureCase{u"##", 0, u"  "},
    PictureCase{u"##", 5, u" 5"},
    PictureCase{u"#,##0", 0, u"    0"},
    PictureCase{u"#######0", 1234, u"    1234"},
    PictureCase{u"###,###,##0", 1234567, u"  1,234,567"},
    PictureCase{u"###,###,##0", -5400, u"     -5,400"},
    PictureCase{u"#,###", -1234, u"1,234"},      // "-1,234" cut to five characters
    PictureCase{u"00-", 5, u"05-"},
    PictureCase{u"00000", 123, u"00123"},
    PictureCase{u"0000000000000", 123, u"0000000000123"},
    PictureCase{u"#00", 7, u" 07"},
    PictureCase{u"000-0000", 1234567, u"123-4567"},
    PictureCase{u"##0.00", 12, u" 12.00"},
    PictureCase{u"#", 1234, u"4"}));

// One FormatPicture row: picture, raw Currency value, expected text.
struct CurrencyPictureCase { const char16_t *picture; int64_t raw; const char16_t *formatted; };

void PrintTo(const CurrencyPictureCase &c, std::ostream *os)
{
    *os << quoted(c.picture) << " raw " << c.raw << " -> " << quoted(c.formatted);
}

class FormatCurrency : public ::testing::TestWithParam<CurrencyPictureCase> {};

// Halves round away from zero at the picture's last place.
TEST_P(FormatCurrency, roundsAHalfAwayFromZero)
{
    const CurrencyPictureCase c = GetParam();
    EXPECT_EQ(FormatPicture(Currency::fromRaw(c.raw), q(c.picture)), q(c.formatted))
        << c.raw << " with " << q(c.picture).toStdString();
}

// Raw 54005000 is 5400.5 and gives 5,401, while raw 54004999 gives 5,400. Raw 5000 is 0.5, so
// "#,###,###.00" shows ".50" with no integer digit.
INSTANTIATE_TEST_SUITE_P(Helpers, FormatCurrency, ::testing::Values(
    CurrencyPictureCase{u"##0.00", 1282500, u"128.25"},
    CurrencyPictureCase{u"##0.00", 1282550, u"128.26"},
    CurrencyPictureCase{u"##0.00", -1282550, u"-128.26"},
    CurrencyPictureCase{u"#0.00", 50000, u"5.00"},
    CurrencyPictureCase{u"#,###,##0.00", 123456789012345, u"12,345,678,901.23"},
    CurrencyPictureCase{u"#,###,###.00", 5000, u".50"},
    CurrencyPictureCase{u"###,###,##0", 54005000, u"5,401"},
    CurrencyPictureCase{u"###,###,##0", 54004999, u"5,400"},
    CurrencyPictureCase{u"###,###,##0", -4999, u"0"},   // no sign on a value that rounds to zero
    CurrencyPictureCase{u"#,###", 99995000, u"10,000"}, // the carry runs into a new group
    CurrencyPictureCase{u"0.0#", 15000, u"1.5"},
    CurrencyPictureCase{u"0.0#", 10000, u"1.0"},
    CurrencyPictureCase{u"0.0#", 12500, u"1.25"},
    CurrencyPictureCase{u"#.##", 0, u"."},
    CurrencyPictureCase{u"0.000000", 12345, u"1.234500"},
    CurrencyPictureCase{u"\\#0", 70000, u"#7"}));

TEST(Numbers, formatsDoublesFromTheirShortestDecimalForm)
{
    EXPECT_EQ(FormatRight(1.005, u"##0.00"_qs), u"  1.01"_qs);
    EXPECT_EQ(FormatRight(NumVal(u"1,234"_qs), u"#,###"_qs), u"1,234"_qs);
    EXPECT_EQ(FormatRight(0.0, u"#,##0"_qs), u"    0"_qs);
}

// Ordinary spaces count as empty but a full-width blank counts as text. A null Value has no text,
// and a numeric Value such as 0 has text.
TEST(Numbers, hasTextIgnoresBlanksAndNull)
{
    EXPECT_FALSE(HasText(u""_qs));
    EXPECT_FALSE(HasText(u"   "_qs));
    EXPECT_TRUE(HasText(u" a "_qs));
    EXPECT_TRUE(HasText(u"\u3000"_qs)); // a full-width blank was typed on purpose
    EXPECT_FALSE(HasText(Value()));
    EXPECT_FALSE(HasText(Value(u" "_qs)));
    EXPECT_TRUE(HasText(Value(0)));
}

struct CodeCase { const char16_t *text; const char16_t *result; };

void PrintTo(const CodeCase &c, std::ostream *os)
{
    *os << quoted(c.text) << " -> " << quoted(c.result);
}

// Zeros are stripped only from text that is all digits after trimming. "000120" gives "120" and an
// all-zero text keeps one "0". Empty text gives "0", and text holding a letter or a dash comes
// back unchanged.
class StripLeadingZerosTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(StripLeadingZerosTable, dropsZerosOfNumbersOnly)
{
    EXPECT_EQ(StripLeadingZeros(q(GetParam().text)), q(GetParam().result));
}

INSTANTIATE_TEST_SUITE_P(Helpers, StripLeadingZerosTable, ::testing::Values(
    CodeCase{u"000120", u"120"},
    CodeCase{u"0000", u"0"},
    CodeCase{u"0A1", u"0A1"},
    CodeCase{u"", u"0"},
    CodeCase{u"0000000000123", u"123"},
    CodeCase{u" 0012 ", u"12"},
    CodeCase{u"0-12", u"0-12"}));

// Blanks are removed and full-width digits read. An all-digit code is then zero-padded to 13
// characters.
class ProductCodeKeyTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ProductCodeKeyTable, padsDigitCodesTo13)
{
    EXPECT_EQ(ProductCodeKey(q(GetParam().text)), q(GetParam().result));
}

// A longer digit code loses leading zeros only down to 13 characters, so "0004901234567894" gives
// "4901234567894", while 14 significant digits stay as they are. A code with any non-digit is
// returned unchanged.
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

// Worked trace for "490123456789": the digits in odd places sum to 4+0+2+4+6+8 = 24, and the
// digits in even places sum to 9+1+3+5+7+9 = 34. The total is 24 + 34 × 3 = 126, and 10 minus its
// last digit 6 gives 4. In these rows a 13-digit code gives the digit its first twelve produce,
// and fewer than twelve digits or a non-digit gives "".
TEST(Numbers, janCheckDigit)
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

// For places 0 and above the amount is left alone in these rows. A value of -2 rounds to two
// decimal places with ties going to the even neighbour, so 1.2350 gives 1.24, 1.2250 gives 1.22,
// and 1.2345 gives 1.23.
TEST(Numbers, scaledCurrency)
{
    const Currency amount = Currency::fromRaw(12345); // 1.2345
    for (int places : {0, 1, 2, 4, 6})
        EXPECT_EQ(ScaledCurrency(amount, places), amount) << places;
    EXPECT_EQ(ScaledCurrency(amount, -2), Currency::fromRaw(12300));
    EXPECT_EQ(ScaledCurrency(Currency::fromRaw(12350), -2), Currency::fromRaw(12400));
    EXPECT_EQ(ScaledCurrency(Currency::fromRaw(12250), -2), Currency::fromRaw(12200));
}

} // namespace
