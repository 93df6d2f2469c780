/*
 * Checks the value normalisers against fixed inputs: NullToEmpty and NullToZero replace only a
 * null and pass other values through, EmptyToSpace turns an empty or null string into one space,
 * and DateOrSpace gives ISO date text or a single space.
 */
#include "store/Normalisers.h"

#include <gtest/gtest.h>

TEST(Normalisers, Table)
{
    // NullToEmpty
    EXPECT_EQ(NullToEmpty(Value()), u""_qs);
    EXPECT_EQ(NullToEmpty(Value(u" "_qs)), u" "_qs);
    EXPECT_EQ(NullToEmpty(Value(u"山田"_qs)), u"山田"_qs);
    // A non-string value comes back as its text.
    EXPECT_EQ(NullToEmpty(Value(12)), u"12"_qs);
    // NullToZero
    EXPECT_EQ(NullToZero(Value()), Value(0));
    EXPECT_EQ(NullToZero(Value(7)), Value(7));
    EXPECT_EQ(NullToZero(Value(Currency::fromRaw(1282500))).toCurrency(), Currency::fromRaw(1282500));
    EXPECT_EQ(NullToZero(Value(u"x"_qs)), Value(u"x"_qs));
    // EmptyToSpace
    EXPECT_EQ(EmptyToSpace(u""_qs), u" "_qs);
    EXPECT_EQ(EmptyToSpace(QString()), u" "_qs);
    EXPECT_EQ(EmptyToSpace(u"a"_qs), u"a"_qs);
    EXPECT_EQ(EmptyToSpace(u"  "_qs), u"  "_qs);
    // DateOrSpace
    EXPECT_EQ(DateOrSpace(Value(u"2010-04-01"_qs)), Value(u"2010-04-01"_qs));
    EXPECT_EQ(DateOrSpace(Value(u"2010/4/1"_qs)), Value(u"2010-04-01"_qs));
    EXPECT_EQ(DateOrSpace(QDate(2011, 2, 28)), Value(u"2011-02-28"_qs));
    // 30 February does not exist, so the text is refused rather than rolled over.
    EXPECT_EQ(DateOrSpace(Value(u"2011/02/30"_qs)), Value(u" "_qs));
    EXPECT_EQ(DateOrSpace(Value(u"abc"_qs)), Value(u" "_qs));
    EXPECT_EQ(DateOrSpace(Value()), Value(u" "_qs));
    EXPECT_EQ(DateOrSpace(Value(20100401)), Value(u" "_qs));
    EXPECT_EQ(DateOrSpace(QDate()), Value(u" "_qs));
}
