/*
 * Tests the lookup list behind code search. load reads a table's rows as code, reading, name and a
 * third column, filters them by a reading prefix ("*" for all) and optionally by a customer class,
 * and sorts them as asked. loadPatterns splits each pattern's quantity text into weekdays and sums
 * them. The fixture inserts customers, products and units into a fresh temporary store. Some
 * customer readings hold a quote or a percent sign, and one differs from another only after the
 * percent sign, so the search can be shown to be a literal prefix.
 */
#include "framework/LookupList.h"

#include "support/TempStore.h"

#include <gtest/gtest.h>

using LookupList::Sort;

namespace {

// Collects the rows' displayed codes in order, so a whole result compares against one QStringList.
QStringList codes(const std::vector<LookupList::Row> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.code;
    return out;
}

class LookupListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        // CkuCode and Seikyu feed the customers' third column and its sort order.
        db.execute(u"INSERT INTO Tor (Code, kana, Namae, Ryaku, CkuCode, Seikyu) VALUES "
                   "(0, 'ｱ', 'zero', '', 1, 1),"
                   "(1, 'ﾀﾅｶ', '田中', 'ﾀﾅｶ', 2, 30),"
                   "(2, 'ｱｵｷ', '青木', 'ｱｵｷ', 1, 20),"
                   "(3, 'ﾀｶﾊｼ', '高橋', 'ﾀｶﾊｼ', 1, 10),"
                   "(4, 'O''Neil', 'オニール', '', 3, 5),"
                   "(5, '100%', '百', '', 3, 6),"
                   "(6, '100x', '百x', '', 3, 7)"_qs);
        db.execute(u"INSERT INTO Hin (Code, Namae, Ryaku, Kana) VALUES (?, ?, ?, ?)"_qs,
                   {u"0000000000123"_qs, u"牛乳"_qs, u"ｷﾞｭｳ"_qs, u"ｷﾞｭｳﾆｭｳ"_qs});
        db.execute(u"INSERT INTO Hin (Code, Namae) VALUES ('A-1', 'ヨーグルト')"_qs);
        db.execute(u"INSERT INTO Tni (Code, Namae) VALUES (2, '本'), (1, '個')"_qs);
    }

    TempStore store;
};

TEST_F(LookupListTest, CustomersSortedAndThirdColumn)
{
    Database &db = store.db();
    // Customer 1's third column joins CkuCode 2 and Seikyu 30 zero-padded into "0020000030". The
    // Ryaku sort follows that column: code 3 (1, 10) comes before 2 (1, 20), then 1 (2, 30), then
    // 4, 5 and 6 of CkuCode 3.
    auto rows = LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Code);
    EXPECT_EQ(codes(rows), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs})); // no code 0
    EXPECT_EQ(rows[0].third, u"0020000030"_qs);
    EXPECT_EQ(rows[0].kana, u"ﾀﾅｶ"_qs);
    EXPECT_EQ(rows[0].name, u"田中"_qs);
    // "*3": district and route.
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Ryaku)),
              (QStringList{u"3"_qs, u"2"_qs, u"1"_qs, u"4"_qs, u"5"_qs, u"6"_qs}));
    EXPECT_EQ(LookupList::thirdCaption(u"Tor"_qs), u"地区･順路 * 3"_qs);
    EXPECT_EQ(LookupList::thirdCaption(u"Hin"_qs), u"名 称 * 3"_qs);
    EXPECT_EQ(LookupList::thirdCaption(u"Tan"_qs), u"略 称 * 3"_qs);
}

TEST_F(LookupListTest, KanaSearchIsALiteralPrefix)
{
    Database &db = store.db();
    // ﾀｶﾊｼ sorts before ﾀﾅｶ, so code 3 comes before 1 in reading order.
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"ﾀ"_qs, Sort::Kana)), (QStringList{u"3"_qs, u"1"_qs}));
    // A quote is searched for, not executed.
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"O'"_qs, Sort::Kana)), (QStringList{u"4"_qs}));
    // "%" and "_" are plain characters, not wildcards.
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"100%"_qs, Sort::Kana)), (QStringList{u"5"_qs}));
    // No reading begins with "_", so a wildcard reading of it would have matched every row instead
    // of none.
    EXPECT_TRUE(LookupList::load(db, u"Tor"_qs, u"_"_qs, Sort::Kana).empty());
    // A search text holding SQL finds nothing, and Tor is still there, as the next count of six
    // shows.
    EXPECT_TRUE(LookupList::load(db, u"Tor"_qs, u"'; DROP TABLE Tor; --"_qs, Sort::Kana).empty());
    EXPECT_EQ(LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Kana).size(), 6u);
}

TEST_F(LookupListTest, CustomersOfOneClass)
{
    Database &db = store.db();
    db.execute(u"UPDATE Tor SET TbnCode = 2 WHERE Code IN (2, 5)"_qs);
    db.execute(u"UPDATE Tor SET TbnCode = 1 WHERE Code NOT IN (2, 5)"_qs);
    // Class 2 holds codes 2 and 5. In class 1 the reading "ｱｵ" finds nothing because 青木 was moved
    // to class 2, and class 9 has no customers.
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Code, 2)), (QStringList{u"2"_qs, u"5"_qs}));
    EXPECT_EQ(codes(LookupList::load(db, u"Tor"_qs, u"ﾀ"_qs, Sort::Kana, 1)), (QStringList{u"3"_qs, u"1"_qs}));
    EXPECT_TRUE(LookupList::load(db, u"Tor"_qs, u"ｱｵ"_qs, Sort::Kana, 1).empty());
    EXPECT_TRUE(LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Code, 9).empty());
    EXPECT_EQ(LookupList::load(db, u"Tor"_qs, u"*"_qs, Sort::Code).size(), 6u); // no class: every class
    // Tables other than customers have no class and ignore it.
    EXPECT_EQ(LookupList::load(db, u"Tni"_qs, u"*"_qs, Sort::Code, 2).size(), 2u);
}

TEST_F(LookupListTest, ProductsShowTheCodeWithoutZeros)
{
    // Leading zeros are dropped from a stored product code for display, while "A-1" is shown as
    // stored. For products the third column holds Ryaku.
    auto rows = LookupList::load(store.db(), u"Hin"_qs, u"*"_qs, Sort::Code);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, u"123"_qs);
    EXPECT_EQ(rows[0].third, u"ｷﾞｭｳ"_qs);
    EXPECT_EQ(rows[1].code, u"A-1"_qs);
}

TEST_F(LookupListTest, TablesWithoutReadingUseTheName)
{
    Database &db = store.db();
    // Tni has no reading column, so kana is empty and the search prefix is matched against the
    // name. An unknown table throws std::invalid_argument.
    auto rows = LookupList::load(db, u"Tni"_qs, u"*"_qs, Sort::Kana);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].kana, QString());
    EXPECT_EQ(codes(LookupList::load(db, u"Tni"_qs, u"本"_qs, Sort::Kana)), (QStringList{u"2"_qs}));
    EXPECT_THROW(LookupList::load(db, u"NoSuchTable"_qs, u"*"_qs, Sort::Code), std::invalid_argument);
}

TEST_F(LookupListTest, PatternsWithWeekdaysAndSum)
{
    Database &db = store.db();
    // Each KohaiType holds seven two-character signed quantities, one per weekday. So
    // "-1000000000005" reads as -1, 0, 0, 0, 0, 0, 5 with sum 4, and the rows come back ordered by
    // code.
    db.execute(u"DELETE FROM Pat"_qs);
    db.execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (3, '01020000000000'), (1, '-1000000000005')"_qs);
    auto rows = LookupList::loadPatterns(db);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, u"1"_qs);
    EXPECT_EQ(rows[0].quantities, (std::array<int, 7>{-1, 0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(rows[0].sum, 4);
    EXPECT_EQ(rows[1].quantities, (std::array<int, 7>{1, 2, 0, 0, 0, 0, 0}));
    EXPECT_EQ(rows[1].sum, 3);
}

} // namespace
