/*
 * Checks the helpers that turn numbers into display text. TrimStr writes a value as plain text
 * with no padding. FormatRight fits an integer into the width of a picture such as "#,###".
 * FormatPicture renders a Currency amount through a picture and rounds it. Each table row pairs a
 * picture and a value with the exact text expected, and PrintTo names the row in gtest output when
 * it fails.
 */
#include "framework/NumberPictures.h"

#include "support/CasePrinting.h"

#include <gtest/gtest.h>

namespace {

// Turns a UTF-16 literal from a table row into a QString so it can be compared with a result.
QString q(const char16_t *s)
{
    return QString::fromUtf16(s);
}

TEST(NumberPictures, trimStrGivesPlainText)
{
    EXPECT_EQ(TrimStr(42), u"42"_qs);
    EXPECT_EQ(TrimStr(-7L), u"-7"_qs);
    EXPECT_EQ(TrimStr(123456789012LL), u"123456789012"_qs);
    EXPECT_EQ(TrimStr(Currency::fromRaw(1282500)), u"128.25"_qs);
    EXPECT_EQ(TrimStr(0.1), u"0.1"_qs);
    // 1e20 must come out as its full digits, with no exponent form.
    EXPECT_EQ(TrimStr(1e20), u"100000000000000000000"_qs);
    EXPECT_EQ(TrimStr(u"  abc  "_qs), u"abc"_qs);
}

// One FormatRight row: the picture, the integer, and the right-aligned text expected.
struct PictureCase { const char16_t *picture; long long value; const char16_t *right; };

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << quoted(c.picture) << " " << c.value << " -> " << quoted(c.right);
}

class FormatRightIntegers : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatRightIntegers, alignsInThePicturesWidth)
{
    const PictureCase c = GetParam();
    EXPECT_EQ(FormatRight(c.value, q(c.picture)), q(c.right))
        << c.value << " with " << q(c.picture).toStdString();
}

// In every row the result has the picture's width. "#,###" is five characters, so 12 is padded to
// "   12". In "##,###", 123456 formats to "123,456" and only its rightmost six characters are
// kept. A '#' shows a digit only when there is one, a '0' always shows one, and other characters
// such as '-' are copied.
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

struct CurrencyPictureCase { const char16_t *picture; int64_t raw; const char16_t *formatted; };

void PrintTo(const CurrencyPictureCase &c, std::ostream *os)
{
    *os << quoted(c.picture) << " raw " << c.raw << " -> " << quoted(c.formatted);
}

class FormatCurrency : public ::testing::TestWithParam<CurrencyPictureCase> {};

// Currency raw values carry four decimal places, so raw 1282550 is 128.2550, which rounds to
// 128.26, and -1282550 rounds to -128.26.
TEST_P(FormatCurrency, roundsAHalfAwayFromZero)
{
    const CurrencyPictureCase c = GetParam();
    EXPECT_EQ(FormatPicture(Currency::fromRaw(c.raw), q(c.picture)), q(c.formatted))
        << c.raw << " with " << q(c.picture).toStdString();
}

// Unlike FormatRight, nothing is cut here: 9999.5 rounds to 10,000, six characters from a
// five-character picture. In "0.0#" the first fraction digit always shows and the second only when
// it is nonzero. A backslash makes the next '#' literal, so 7 in "\\#0" gives "#7".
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

} // namespace
