/*
 * Checks Shift_JIS byte counting. ShiftJisWidth gives one or two bytes per character,
 * ShiftJisLength sums them over a string, and CutToMaxLength keeps the longest prefix whose bytes
 * fit the limit. Each row holds a name, the text, the byte limit, the kept prefix and the full
 * length in bytes.
 */
#include "framework/ShiftJis.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>

namespace {

struct CutCase { const char *name; const char16_t *text; int maxBytes; const char16_t *kept; int bytes; };

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.name;
}

class CutToMaxLengthTable : public ::testing::TestWithParam<CutCase> {};

// A character that would pass the limit is dropped whole. "abc😀" with limit 4 keeps "abc" at 3
// bytes, because the emoji's 2 bytes would make 5, so its surrogate pair is not split.
TEST_P(CutToMaxLengthTable, cutsBetweenCharacters)
{
    const CutCase c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(ShiftJisLength(text), c.bytes) << c.name;
    EXPECT_EQ(CutToMaxLength(text, c.maxBytes), QString::fromUtf16(c.kept)) << c.name;
}

// With limit 0 nothing is kept, yet the length still counts all 3 bytes.
INSTANTIATE_TEST_SUITE_P(Helpers, CutToMaxLengthTable, ::testing::Values(
    CutCase{"full-width", u"あいうえおかきく", 10, u"あいうえお", 16},
    CutCase{"half-width", u"abcdefghijkl", 10, u"abcdefghij", 12},
    CutCase{"half-width katakana", u"ｱｲｳｴｵｶｷｸｹｺｻ", 10, u"ｱｲｳｴｵｶｷｸｹｺ", 11},
    CutCase{"mixed", u"aあbいcう", 6, u"aあbい", 9},
    // The full-width character that would straddle the limit is left out whole.
    CutCase{"straddling", u"aあいうえお", 10, u"aあいうえ", 11},
    CutCase{"emoji", u"ab😀cd", 4, u"ab😀", 6},
    CutCase{"emoji straddling", u"abc😀", 4, u"abc", 5},
    CutCase{"wave dash", u"1\u301C2", 3, u"1\u301C", 4},
    CutCase{"fits", u"牛乳", 10, u"牛乳", 4},
    CutCase{"empty", u"", 10, u"", 0},
    CutCase{"zero", u"abc", 0, u"", 3},
    CutCase{"yen and tilde", u"\\~", 2, u"\\~", 2}));

// Half-width katakana counts one byte; kana, circled digits, the wave dash and emoji count two.
TEST(ShiftJis, widthsOfSingleCharacters)
{
    EXPECT_EQ(ShiftJisWidth(U'A'), 1);
    EXPECT_EQ(ShiftJisWidth(U'ｱ'), 1);
    EXPECT_EQ(ShiftJisWidth(U'あ'), 2);
    EXPECT_EQ(ShiftJisWidth(U'①'), 2);
    EXPECT_EQ(ShiftJisWidth(U'\u301C'), 2);
    EXPECT_EQ(ShiftJisWidth(U'😀'), 2);
    EXPECT_EQ(ShiftJisWidth(U'\u00A5'), 2); // the yen sign has no single byte of its own
}

} // namespace
