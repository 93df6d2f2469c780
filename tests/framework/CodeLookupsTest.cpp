/*
 * Tests the single-value lookups that turn a code into a name, price, flag or customer header. The
 * fixture inserts the rows into a fresh temporary store before each test. A missing row is
 * reported with a fixed value rather than an error; depending on the helper, that value is
 * NoMatch, an empty string, 0, -1, a default Currency or a single space. A table name the helper
 * rejects throws std::invalid_argument.
 */
#include "framework/CodeLookups.h"

#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace CodeLookups;

namespace {

// GoogleTest builds a new fixture for each test, so every test gets its own TempStore and sees
// only the rows written in SetUp.
class CodeLookupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, ?), (2, NULL)"_qs, {u"駅前"_qs});
        // The product code is stored as 13 digits with leading zeros, and the lookups below are
        // given that full form.
        db.execute(u"INSERT INTO Hin (Code, Namae, Ryaku, TniCode, STeika) VALUES (?, ?, ?, 3, ?)"_qs,
                   {u"0000000000123"_qs, u"牛乳"_qs, u"ギュウ"_qs, Currency::fromRaw(1234500)});
        db.execute(u"INSERT INTO Tor (Code, TbnCode, Namae, Sime) VALUES (5, 1, ?, 20), (6, 9, ?, 31)"_qs,
                   {u"山田商店"_qs, u"青木"_qs});
        // The second destination's name already fills 20 characters, so appending its branch text
        // goes past the limit that DestinationName applies.
        db.execute(u"INSERT INTO Nou (TorCode, Code, Namae, Tenmei) VALUES (5, 1, ?, ?), (5, 2, ?, ?)"_qs,
                   {u"本店"_qs, u" 駅前店 "_qs, u"あいうえおかきくけこさしすせそたちつてと"_qs, u"支店"_qs});
        db.execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (7, '01020000000000')"_qs);
        db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag) VALUES (5, 2, ?, 0), (5, 1, ?, 1)"_qs,
                   {u"0000000000123"_qs, u"0000000000123"_qs});
    }

    TempStore store;
};

TEST_F(CodeLookupsTest, NamesOfCodes)
{
    Database &db = store.db();
    EXPECT_EQ(CodeName(db, u"Cku"_qs, 1), u"駅前"_qs);
    EXPECT_EQ(CodeName(db, u"Cku"_qs, 2), QString()); // Null name
    EXPECT_EQ(CodeName(db, u"Cku"_qs, 99), NoMatch);
    EXPECT_EQ(CodeName(db, u"cku"_qs, 1), u"駅前"_qs); // table names ignore case
    // A table name carrying extra SQL is rejected rather than run.
    EXPECT_THROW(CodeName(db, u"Cku WHERE 1=1 --"_qs, 1), std::invalid_argument);
}

TEST_F(CodeLookupsTest, ProductLookups)
{
    Database &db = store.db();
    const QString code = u"0000000000123"_qs;
    EXPECT_EQ(ProductName(db, code), u"牛乳"_qs);
    EXPECT_EQ(ProductShortName(db, code), u"ギュウ"_qs);
    EXPECT_EQ(ProductUnit(db, code), 3);
    EXPECT_EQ(ProductPurchasePrice(db, code), Currency::fromRaw(1234500));
    // A quote in a code is looked up, not executed.
    const QString missing = u"12' OR '1'='1"_qs;
    EXPECT_EQ(ProductName(db, missing), NoMatch);
    EXPECT_EQ(ProductShortName(db, missing), NoMatch);
    // A missing product has unit 0 and a default Currency price.
    EXPECT_EQ(ProductUnit(db, missing), 0);
    EXPECT_EQ(ProductPurchasePrice(db, missing), Currency());
}

TEST_F(CodeLookupsTest, CustomerLookups)
{
    Database &db = store.db();
    // Customer 6 has no contract lines, so its flag is 0.
    EXPECT_EQ(ContractTaxFlag(db, 5, u"0000000000123"_qs), 1); // the first line in line order
    EXPECT_EQ(ContractTaxFlag(db, 6, u"0000000000123"_qs), 0);
    EXPECT_EQ(CustomerClosingDay(db, 5), 20);
    EXPECT_EQ(CustomerClosingDay(db, 404), 0);
    EXPECT_EQ(CustomerCodeIfExists(db, 5), 5);
    EXPECT_EQ(CustomerCodeIfExists(db, 404), -1);
    EXPECT_EQ(PatternCodeIfExists(db, 7), 7);
    EXPECT_EQ(PatternCodeIfExists(db, 8), -1);

    // The name for class 1 comes from rows the store already holds, since SetUp writes none to
    // Tbn. For a missing customer the texts are a single space and the numbers are 0.
    CustomerHeader h = CustomerHeaderInfo(db, 5);
    EXPECT_EQ(h.customerName, u"山田商店"_qs);
    EXPECT_EQ(h.classCode, 1);
    EXPECT_EQ(h.className, u"通常"_qs);
    EXPECT_EQ(h.closingDay, 20);
    h = CustomerHeaderInfo(db, 6); // class without a row
    EXPECT_EQ(h.classCode, 9);
    EXPECT_EQ(h.className, QString());
    h = CustomerHeaderInfo(db, 404);
    EXPECT_EQ(h.customerName, u" "_qs);
    EXPECT_EQ(h.classCode, 0);
    EXPECT_EQ(h.className, u" "_qs);
    EXPECT_EQ(h.closingDay, 0);
}

TEST_F(CodeLookupsTest, NameOfEachKind)
{
    Database &db = store.db();
    EXPECT_EQ(NameOf(db, u"Hin"_qs, u"0000000000123"_qs), u"牛乳"_qs);
    // NameOf takes the code as text. Customer codes are trimmed, while product codes must match
    // the stored form exactly. A Pat code yields its KohaiType, and an unknown table yields a
    // single space instead of an exception.
    EXPECT_EQ(NameOf(db, u"Tor"_qs, u" 5 "_qs), u"山田商店"_qs);
    EXPECT_EQ(NameOf(db, u"Pat"_qs, u"7"_qs), u"01020000000000"_qs);
    EXPECT_EQ(NameOf(db, u"Tor"_qs, u"404"_qs), u" "_qs);
    EXPECT_EQ(NameOf(db, u"Hin"_qs, u"123"_qs), u" "_qs); // not the stored form
    EXPECT_EQ(NameOf(db, u"Xyz"_qs, u"1"_qs), u" "_qs);
}

TEST_F(CodeLookupsTest, DestinationNames)
{
    Database &db = store.db();
    // The name is Namae followed by the trimmed Tenmei, so " 駅前店 " loses its blanks. The result is
    // cut to 20 characters, and a missing destination gives a single space.
    EXPECT_EQ(DestinationName(db, 5, 1), u"本店駅前店"_qs);
    EXPECT_EQ(DestinationName(db, 5, 2), u"あいうえおかきくけこさしすせそたちつてと"_qs); // cut to 20 characters
    EXPECT_EQ(DestinationName(db, 5, 3), u" "_qs);
}

} // namespace
