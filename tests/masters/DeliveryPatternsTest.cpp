/*
 * Tests the conversion between the seven daily quantities and the 14-character weekly text, and
 * the pattern store: the next code, duplicate weekly texts, code changes, patterns in use and
 * deletion. Each day takes two characters with Sunday first, so "-2000500000012" reads as -2, 0,
 * 5, 0, 0, 0 and 12, which sum to 15. Saving takes the shown code (nullopt for a new pattern), the
 * code typed and the text, and reports one of several outcomes.
 */
#include "masters/DeliveryPatterns.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace DeliveryPatterns;

TEST(DeliveryPatterns, QuantityTextHoldsWholeNumbersFromMinusNineToNinetyNine)
{
    const struct
    {
        const char16_t *typed;
        std::optional<QString> text;
    } cases[] = {
        {u"1", u"01"_qs},   {u"0", u"00"_qs},  {u"", u"00"_qs},    {u"12", u"12"_qs}, {u"99", u"99"_qs},
        {u"-1", u"-1"_qs},  {u"-9", u"-9"_qs}, {u"５", u"05"_qs}, // a full-width digit (input method on) is the digit
        {u"100", std::nullopt}, {u"-10", std::nullopt}, {u"1.5", std::nullopt}, {u".5", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuantityText(QString::fromUtf16(c.typed)), c.text) << QString::fromUtf16(c.typed).toStdString();
}

TEST(DeliveryPatterns, WeeklyTextIsSevenGroupsSundayFirst)
{
    EXPECT_EQ(KohaiType({u"1"_qs, u"0"_qs, u"12"_qs, u""_qs, u""_qs, u""_qs, u""_qs}), u"01001200000000"_qs);
    EXPECT_EQ(KohaiType({u"-2"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u"5"_qs}), u"-2000000000005"_qs);

    // badDay is set to the index of the refused day, Sunday being 0, so the seventh day gives 6.
    int badDay = -1;
    EXPECT_EQ(KohaiType({u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"100"_qs}, &badDay), std::nullopt);
    EXPECT_EQ(badDay, 6);

    const WeekQuantities q = Quantities(u"-2000500000012"_qs);
    EXPECT_EQ(q, (WeekQuantities{-2, 0, 5, 0, 0, 0, 12}));
    EXPECT_EQ(WeekSum(u"-2000500000012"_qs), 15);
    // An empty text reads as all zeros.
    EXPECT_EQ(Quantities(u""_qs), WeekQuantities{});
}

class PatternStoreTest : public ::testing::Test
{
protected:
    Database &db() { return store.db(); }
    int patterns() { return db().scalar(u"SELECT COUNT(*) FROM Pat"_qs).toInt(); }
    TempStore store;
};

TEST_F(PatternStoreTest, NextCodeFollowsTheHighest)
{
    // With no pattern stored, numbering starts at 1.
    EXPECT_EQ(NextPatternCode(db()), 1);
    BillingRows::addPattern(db(), 7, u"01000000000000"_qs);
    BillingRows::addPattern(db(), 3, u"02000000000000"_qs);
    // The next code follows the highest code and not the count: with 7 and 3 stored it is 8.
    EXPECT_EQ(NextPatternCode(db()), 8);
}

TEST_F(PatternStoreTest, SameWeeklyTextUnderASecondCodeIsRefused)
{
    const QString text = *KohaiType({u"1"_qs, u"0"_qs, u"12"_qs, u""_qs, u""_qs, u""_qs, u""_qs});
    ASSERT_EQ(SavePattern(db(), std::nullopt, 1, text).outcome, SaveResult::Saved);
    EXPECT_EQ(PatternKohaiType(db(), 1), u"01001200000000"_qs);

    // The same weekly text under code 2 is refused; existingCode names the holder, and nothing is
    // inserted.
    const SaveResult second = SavePattern(db(), std::nullopt, 2, text);
    EXPECT_EQ(second.outcome, SaveResult::Duplicate);
    EXPECT_EQ(second.existingCode, 1);
    EXPECT_EQ(patterns(), 1);

    // Saving the shown pattern unchanged finds itself.
    const SaveResult again = SavePattern(db(), 1, 1, text);
    EXPECT_EQ(again.outcome, SaveResult::Duplicate);
    EXPECT_EQ(again.existingCode, 1);
}

TEST_F(PatternStoreTest, EditingChangesTheShownPattern)
{
    BillingRows::addPattern(db(), 1, u"01000000000000"_qs);
    BillingRows::addPattern(db(), 2, u"02000000000000"_qs);

    EXPECT_EQ(SavePattern(db(), 1, 1, u"03000000000000"_qs).outcome, SaveResult::Saved);
    EXPECT_EQ(PatternKohaiType(db(), 1), u"03000000000000"_qs);

    // A new code for the shown pattern moves it, unless the code is taken.
    EXPECT_EQ(SavePattern(db(), 1, 2, u"04000000000000"_qs).outcome, SaveResult::CodeTaken);
    // The move succeeds once the target code is free; code 1 is then gone.
    EXPECT_EQ(SavePattern(db(), 1, 5, u"04000000000000"_qs).outcome, SaveResult::Saved);
    EXPECT_EQ(PatternKohaiType(db(), 1), std::nullopt);
    EXPECT_EQ(PatternKohaiType(db(), 5), u"04000000000000"_qs);

    // A new pattern under a code that exists is no edit of it.
    EXPECT_EQ(SavePattern(db(), std::nullopt, 2, u"05000000000000"_qs).outcome, SaveResult::CodeTaken);
    EXPECT_EQ(PatternKohaiType(db(), 2), u"02000000000000"_qs);

    // Codes 0 and 10000 are refused before any lookup is made.
    EXPECT_EQ(SavePattern(db(), std::nullopt, 0, u"06000000000000"_qs).outcome, SaveResult::BadCode);
    EXPECT_EQ(SavePattern(db(), std::nullopt, 10000, u"06000000000000"_qs).outcome, SaveResult::BadCode);
}

TEST_F(PatternStoreTest, PatternInUseKeepsItsCodeAndCannotBeDeleted)
{
    BillingRows::addCustomer(db(), {});
    BillingRows::addProduct(db(), u"0000000000001"_qs, u"牛乳"_qs, BillingRows::yen(110));
    BillingRows::addPattern(db(), 1, u"01000000000000"_qs);
    BillingRows::addPattern(db(), 2, u"02000000000000"_qs);
    // This contract makes pattern 1 in use, while pattern 2 stays free.
    BillingRows::addContract(db(), 1, 1, u"0000000000001"_qs, 1);

    EXPECT_TRUE(PatternInUse(db(), 1));
    EXPECT_FALSE(PatternInUse(db(), 2));

    EXPECT_FALSE(DeletePattern(db(), 1));
    EXPECT_TRUE(PatternKohaiType(db(), 1).has_value());
    // A pattern in use cannot take a new code, but its text may still change (next line).
    EXPECT_EQ(SavePattern(db(), 1, 9, u"07000000000000"_qs).outcome, SaveResult::CodeInUse);
    // Its quantities may change: every contract on it follows.
    EXPECT_EQ(SavePattern(db(), 1, 1, u"07000000000000"_qs).outcome, SaveResult::Saved);

    EXPECT_TRUE(DeletePattern(db(), 2));
    EXPECT_EQ(patterns(), 1);
}
