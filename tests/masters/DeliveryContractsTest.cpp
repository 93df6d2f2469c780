/*
 * Tests the delivery contract functions: checking screen entries, turning them into stored lines,
 * reading them back, placeholder rows, price by level, a failed rewrite and the collection method
 * names. The fixture seeds customers 1 and 2, milk with six prices and coffee with one, and
 * patterns 1 and 2, so the entries have something to point at. Entries are indexed from 0, while
 * the lines built from them carry screen numbers from 1, and a gap in the entries keeps its
 * number.
 */
#include "masters/DeliveryContracts.h"
#include "store/StoreError.h"
#include "support/BillingRows.h"
#include "support/InjectedFailure.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace DeliveryContracts;
using BillingRows::yen;

namespace {

// Stored product codes are 13 characters with leading zeros; tests type "123" or " 456" and expect
// this padded form back.
const QString milk = u"0000000000123"_qs;
const QString coffee = u"0000000000456"_qs;

// The arguments follow the order of LineEntry's fields; by default there are no dates and tax is
// 1.
LineEntry entry(const QString &product, const QString &pattern, const QString &start = QString(),
                const QString &end = QString(), int tax = 1)
{
    return LineEntry{product, tax, pattern, start, end};
}

} // namespace

class DeliveryContractsTest : public ::testing::Test
{
protected:
    DeliveryContractsTest()
    {
        BillingRows::addCustomer(db(), {.code = 1, .priceLevel = 3});
        BillingRows::addCustomer(db(), {.code = 2, .priceLevel = 7, .name = u"鈴木"_qs});
        // The six prices, 110 down to 101, belong to price levels 0 to 5 in
        // PriceFollowsTheCustomersLevel.
        BillingRows::addProduct(db(), milk, u"牛乳"_qs, yen(110), yen(105), yen(104), yen(103), yen(102), yen(101));
        BillingRows::addProduct(db(), coffee, u"コーヒー"_qs, yen(150));
        BillingRows::addPattern(db(), 1, u"01010101010101"_qs);
        BillingRows::addPattern(db(), 2, u"00020000020000"_qs);
    }

    Database &db() { return store.db(); }
    // The count includes placeholder rows, whose product is null.
    int rows(long long customer)
    {
        return db().scalar(u"SELECT COUNT(*) FROM PatTor WHERE TorCode = ?"_qs, {customer}).toInt();
    }

    TempStore store;
};

TEST_F(DeliveryContractsTest, LinesKeepTheirScreenNumberAndStoredForms)
{
    Entries e;
    e[0] = entry(u"123"_qs, u"1"_qs, u"20100401"_qs, u"20110331"_qs);
    // The blanks before "456" and "2" are ignored, and tax 2 is the 無 choice.
    e[2] = entry(u" 456"_qs, u"   2"_qs, QString(), QString(), 2); // 無
    ASSERT_FALSE(CheckEntries(db(), e).has_value());
    RewriteCustomerLines(db(), 1, LinesFromEntries(e));

    const std::vector<Line> stored = ReadLines(db(), 1);
    ASSERT_EQ(stored.size(), 2u);
    // Tax 1 is stored as 0 and tax 2 as 1, and the two eight-digit dates are joined into one
    // 16-character text.
    EXPECT_EQ(stored[0], (Line{1, milk, 0, 1, u"2010040120110331"_qs}));
    EXPECT_EQ(stored[1], (Line{3, coffee, 1, 2, u" "_qs}));

    // Deleting the product of line 1 numbers the rest from 1.
    EXPECT_EQ(DeleteProductLines(db(), 1, milk), 1);
    const std::vector<Line> after = ReadLines(db(), 1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], (Line{1, coffee, 1, 2, u" "_qs}));
}

TEST_F(DeliveryContractsTest, ThePatternCheckedIsThePatternStored)
{
    // "2.9" names pattern 2 in the check and in the save alike (a code has no fraction).
    Entries e;
    e[0] = entry(u"123"_qs, u"2.9"_qs);
    ASSERT_FALSE(CheckEntries(db(), e).has_value());
    // The fraction is dropped, so the check and the stored PatCode both see 2.
    EXPECT_EQ(LinesFromEntries(e).at(0).PatCode, 2);
    // "3" is no pattern, however it is typed; a code beyond any pattern is refused, not wrapped.
    for (const QString &typed : {u"3"_qs, u"\uFF13"_qs, u"65538"_qs, u"99999999999"_qs}) {
        e[0] = entry(u"123"_qs, typed);
        EXPECT_TRUE(CheckEntries(db(), e).has_value()) << typed.toStdString();
    }
}

TEST_F(DeliveryContractsTest, PlaceholderRowComesForACustomerWithoutLinesAndGoesWithTheNextSave)
{
    // Customer 99 does not exist, so no placeholder is added.
    EXPECT_FALSE(AddPlaceholderIfNoLines(db(), 99)); // no such customer
    EXPECT_EQ(rows(99), 0);

    EXPECT_TRUE(AddPlaceholderIfNoLines(db(), 1));
    // The second call finds the placeholder already there and adds nothing.
    EXPECT_FALSE(AddPlaceholderIfNoLines(db(), 1));
    EXPECT_EQ(rows(1), 1);
    EXPECT_TRUE(db().scalar(u"SELECT HinCode FROM PatTor WHERE TorCode = 1"_qs).isNull());
    EXPECT_TRUE(ShownLines(db(), 1).empty());

    // Saving no lines removes the placeholder too.
    RewriteCustomerLines(db(), 1, LinesFromEntries(Entries{}));
    EXPECT_EQ(rows(1), 0);
}

TEST_F(DeliveryContractsTest, ShownLinesStopAtTheFirstRowWithoutAProductAndPutThePlaceholderLast)
{
    BillingRows::addPlaceholderContract(db(), 1);
    BillingRows::addContract(db(), 1, 2, coffee, 2);
    BillingRows::addContract(db(), 1, 1, milk, 1);
    const std::vector<Line> shown = ShownLines(db(), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].HinCode, milk);
    EXPECT_EQ(shown[1].HinCode, coffee);
}

TEST_F(DeliveryContractsTest, PriceFollowsTheCustomersLevel)
{
    const struct
    {
        int level;
        std::optional<Currency> price;
    } cases[] = {{0, yen(110)}, {1, yen(105)}, {3, yen(103)}, {5, yen(101)}, {6, std::nullopt}, {7, std::nullopt},
                 {-1, std::nullopt}};
    for (const auto &c : cases) {
        const std::optional<Product> p = ReadProduct(db(), u"123"_qs, c.level);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->name, u"牛乳"_qs);
        EXPECT_EQ(p->price, c.price) << "level " << c.level;
    }
    EXPECT_FALSE(ReadProduct(db(), u"999"_qs, 0).has_value());
}

TEST_F(DeliveryContractsTest, CheckEntriesRefusesWhatCannotBeStored)
{
    const struct
    {
        LineEntry line;
        EntryProblem::Field field;
        const char16_t *message;
    } cases[] = {
        {entry(u"999"_qs, u"1"_qs), EntryProblem::Product, u"③の商品コード 999 は登録されていません。"},
        {entry(u"123"_qs, u"9"_qs), EntryProblem::Pattern, u"③のパターンコード 9 は登録されていません。"},
        {entry(u"123"_qs, u"1"_qs, QString(), QString(), 0), EntryProblem::Tax, u"③の税を「有」か「無」で選んでください。"},
        {entry(u"123"_qs, u"1"_qs, u"20100231"_qs), EntryProblem::Start,
         u"③の契約開始日は年月日８桁（例 20100401）の正しい日付で入力してください。"},
        {entry(u"123"_qs, u"1"_qs, u"20100401"_qs, u"20100301"_qs), EntryProblem::End,
         u"③の契約終了日が契約開始日より前です。"},
        {entry(u"123"_qs, u"1"_qs, QString(), u"20110331"_qs), EntryProblem::Start, u"③の契約開始日を入力してください。"},
    };
    for (const auto &c : cases) {
        Entries e;
        e[0] = entry(u"123"_qs, u"1"_qs);
        // The junk pattern and date are never reported because a line without a product is
        // skipped.
        e[1] = entry(QString(), u"junk"_qs, u"junk"_qs); // no product: no line, not checked
        e[2] = c.line;
        const std::optional<EntryProblem> problem = CheckEntries(db(), e);
        ASSERT_TRUE(problem.has_value()) << QString::fromUtf16(c.message).toStdString();
        EXPECT_EQ(problem->line, 3);
        EXPECT_EQ(problem->field, c.field);
        EXPECT_EQ(problem->message, QString::fromUtf16(c.message));
    }
    Entries fine;
    fine[0] = entry(u"123"_qs, QString()); // no pattern is allowed: it delivers nothing
    EXPECT_FALSE(CheckEntries(db(), fine).has_value());
}

TEST_F(DeliveryContractsTest, AFailedRewriteLeavesTheStoredLinesAsTheyWere)
{
    BillingRows::addContract(db(), 1, 1, milk, 1);
    BillingRows::addContract(db(), 1, 2, coffee, 2);
    InjectFailure(db(), u"refuse_line_five"_qs, u"BEFORE INSERT"_qs, u"PatTor"_qs, u"NEW.TorNo = 5"_qs);

    Entries e;
    e[0] = entry(u"456"_qs, u"2"_qs);
    e[4] = entry(u"123"_qs, u"1"_qs);
    EXPECT_THROW(RewriteCustomerLines(db(), 1, LinesFromEntries(e)), StoreError);
    const std::vector<Line> kept = ReadLines(db(), 1);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].HinCode, milk);
    EXPECT_EQ(kept[1].HinCode, coffee);
}

TEST(DeliveryContractsNames, CollectionMethods)
{
    // Codes 1, 3 and 6 have names; 0 and 7 lie outside and give an empty text.
    EXPECT_EQ(CollectionMethodName(1), u"集  金"_qs);
    EXPECT_EQ(CollectionMethodName(3), u"振  込"_qs);
    EXPECT_EQ(CollectionMethodName(6), u"調  整"_qs);
    EXPECT_EQ(CollectionMethodName(0), u""_qs);
    EXPECT_EQ(CollectionMethodName(7), u""_qs);
}
