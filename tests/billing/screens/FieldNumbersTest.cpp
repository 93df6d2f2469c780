/*
 * Checks the field number parsers: WholeNumberOf reads a count of up to nine digits, half or full
 * width, inside any half or full-width blanks, and yields nothing for anything else; IsBlank holds
 * only for text made of blanks.
 */
#include "billing/screens/FieldNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldNumbers, aWholeNumberIsDigitsOnly)
{
    const struct { const char16_t *text; std::optional<int> value; } cases[] = {
        {u"12", 12},
        {u"\uFF11\uFF12", 12},              // typed with the input method on
        {u" 12 ", 12},
        {u"\u3000\uFF11\uFF12\u3000", 12},  // full-width blanks around it
        {u"999999999", 999999999},
        {u"1234567890", std::nullopt},      // ten digits: more than the field takes
        {u"1x", std::nullopt},
        {u"-1", std::nullopt},
        {u"1.0", std::nullopt},
        {u"1 2", std::nullopt},
        {u"", std::nullopt},
        {u"\u3000", std::nullopt},
    };
    // Each mismatch prints the input that caused it.
    for (const auto &c : cases)
        EXPECT_EQ(WholeNumberOf(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
}

TEST(FieldNumbers, blankMeansNothingButBlanks)
{
    EXPECT_TRUE(IsBlank(u""_qs));
    EXPECT_TRUE(IsBlank(u"  "_qs));
    EXPECT_TRUE(IsBlank(u"\u3000"_qs));
    EXPECT_FALSE(IsBlank(u" 0 "_qs));
}

} // namespace
