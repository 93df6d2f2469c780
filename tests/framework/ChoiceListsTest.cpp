/*
 * Tests the choice lists offered in selection fields. Fixed lists of display text and stored value
 * are checked entry by entry through a parameterised suite. Lists read from code tables are
 * checked against rows inserted into a temporary store. textOf maps a stored value back to its
 * text, and NameChoice fetches one code's entry from a named table.
 */
#include "framework/ChoiceLists.h"

#include "support/TempStore.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// One fixed list: a name for test output, the function that builds the list, and the expected text
// and value of each entry in order.
struct ListCase
{
    const char *name;
    ChoiceList (*list)();
    std::vector<std::pair<const char16_t *, int>> expected;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class FixedListTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(FixedListTest, TextsAndStoredValues)
{
    const ListCase &c = GetParam();
    const ChoiceList list = c.list();
    // The size is asserted first, so the loop never indexes past the end of either list.
    ASSERT_EQ(list.size(), c.expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].text, QString::fromUtf16(c.expected[i].first)) << "entry " << i;
        EXPECT_EQ(list[i].value, c.expected[i].second) << "entry " << i;
    }
}

const ListCase listCases[] = {
    {"TaxNotice", ChoiceLists::TaxNoticeList, {{u"請求書毎", 1}, {u"明細行毎", 2}, {u"免税", 3}}},
    {"FractionUnit", ChoiceLists::FractionUnitList, {{u"円未満", 1}, {u"10円未満", 2}, {u"百円未満", 3}, {u"千円未満", 4}}},
    {"Rounding", ChoiceLists::RoundingList, {{u"切り捨て", 1}, {u"四捨五入", 2}, {u"切り上げ", 3}}},
    {"DateStyle", ChoiceLists::DateStyleList, {{u"和暦", 1}, {u"西暦", 2}}},
    // The lists whose values start at 0: an empty first entry, and the standard rate.
    {"DepositKind", ChoiceLists::DepositKindList, {{u"", 0}, {u"普通", 1}, {u"当座", 2}}},
    {"TaxRateClass", ChoiceLists::TaxRateClassList, {{u"標準税率", 0}, {u"軽減税率", 1}}},
    {"Honorific", ChoiceLists::HonorificList, {{u"様", 1}, {u"御中", 2}}},
    {"CollectionMethod", ChoiceLists::CollectionMethodList,
     {{u"現  金", 1}, {u"小切手", 2}, {u"振  込", 3}, {u"手  形", 4}, {u"相  殺", 5}, {u"調  整", 6}}},
    {"CollectionMonth", ChoiceLists::CollectionMonthList, {{u"当月", 1}, {u"翌月", 2}, {u"翌々月", 3}}},
    {"ClosingReflect", ChoiceLists::ClosingReflectList, {{u"反映しない", 1}, {u"反映する", 2}}},
    {"BankHandling", ChoiceLists::BankHandlingList, {{u"同銀行", 1}, {u"他銀行", 2}, {u"他支局", 3}}},
    {"TransferKind", ChoiceLists::TransferKindList, {{u"電信", 1}, {u"文書", 2}}},
    {"FeeBearer", ChoiceLists::FeeBearerList, {{u"相手", 1}, {u"当社", 2}}},
};

// The name generator gives each list its own test named after it, so the names in listCases must
// be unique and made of characters GoogleTest accepts in test names.
INSTANTIATE_TEST_SUITE_P(EveryList, FixedListTest, ::testing::ValuesIn(listCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ChoiceListsTest, TextOfAStoredValue)
{
    EXPECT_EQ(ChoiceLists::textOf(ChoiceLists::CollectionMethodList(), 3), u"振  込"_qs);
    // A value the list lacks gives an empty string.
    EXPECT_EQ(ChoiceLists::textOf(ChoiceLists::RoundingList(), 9), QString());
}

TEST(ChoiceListsTest, StoreListsInTheirOrder)
{
    TempStore store;
    Database &db = store.db();
    // Tbn is emptied first so that the class list holds only the two rows inserted here. They are
    // inserted out of code order, and the expected list is ordered by code.
    db.execute(u"DELETE FROM Tbn"_qs);
    db.execute(u"INSERT INTO Tbn (Code, Namae) VALUES (2, ?), (1, ?)"_qs, {u"業務"_qs, u"通常"_qs});
    db.execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, ?), (2, NULL)"_qs, {u"本"_qs});
    db.execute(u"INSERT INTO Tor (Code, TbnCode, kana, Namae) VALUES "
               "(1, 1, 'ﾔﾏﾀﾞ', '山田'), (2, 2, 'ｱｵｷ', '青木'), (3, 1, 'ｲﾄｳ', '伊藤')"_qs);

    EXPECT_EQ(ChoiceLists::CustomerClassChoices(db), (ChoiceList{{u"通常"_qs, 1}, {u"業務"_qs, 2}}));
    // A Null name lists as an empty entry.
    EXPECT_EQ(ChoiceLists::UnitChoices(db), (ChoiceList{{u"本"_qs, 1}, {QString(), 2}}));
    // Class 0: every customer, by reading.
    EXPECT_EQ(ChoiceLists::CustomerChoices(db, 0),
              (ChoiceList{{u"青木"_qs, 2}, {u"伊藤"_qs, 3}, {u"山田"_qs, 1}}));
    // A class code limits the list to customers of that class, still ordered by reading.
    EXPECT_EQ(ChoiceLists::CustomerChoices(db, 1), (ChoiceList{{u"伊藤"_qs, 3}, {u"山田"_qs, 1}}));

    // NameChoice returns an empty optional for a missing code and throws std::invalid_argument for
    // a table name it does not accept.
    auto one = ChoiceLists::NameChoice(db, u"Tbn"_qs, 2);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(*one, (ChoiceEntry{u"業務"_qs, 2}));
    EXPECT_FALSE(ChoiceLists::NameChoice(db, u"Tbn"_qs, 7).has_value());
    EXPECT_THROW(ChoiceLists::NameChoice(db, u"Tbn; DROP TABLE Tor"_qs, 1), std::invalid_argument);
}

} // namespace
