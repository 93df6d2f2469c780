/*
 * Tests the product master helpers: completing a typed JAN code's check digit, padding a numeric
 * code to the thirteen-character store key, pricing a level from a percentage rate, and rounding
 * to whole yen and to two places. It also tests the save and delete rules on table Hin. Deletion
 * is refused while a slip line (Dud) or a contract line (PatTor) names the product. SaveProduct
 * trims and completes the code, rounds each amount, updates the row with the same code, and
 * returns a ProductProblem instead of writing when the code is blank.
 */
#include "masters/ProductMaster.h"

#include "billing/TaxRules.h"
#include "store/Recordset.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace {

TEST(ProductMaster, completesTheJanCheckDigitInPlaceOfTheStar)
{
    // Completion applies only to thirteen characters ending in a star, after trimming. For
    // 490123456789 the digits at odd places sum to 24 and those at even places to 34; 24 + 3 × 34
    // = 126, and ten minus the last digit 6 gives the check digit 4.
    const struct { const char16_t *typed; const char16_t *code; } cases[] = {
        {u"490123456789*", u"4901234567894"},
        {u"978000000000*", u"9780000000002"},   // 9 + 3 × 7 + 8 = 38 -> 2
        {u"  490123456789*  ", u"4901234567894"}, // trimmed first
        {u"4901234567894", u"4901234567894"},   // a full code stays
        {u"49012345678*", u"49012345678*"},     // twelve characters: no completion
        {u"ABCDEFGHIJKL*", u"ABCDEFGHIJKL*"},   // no digits to compute from
    };
    // The typed text is streamed after a failure so the failing case is named.
    for (const auto &c : cases)
        EXPECT_EQ(CompleteJanCode(QString::fromUtf16(c.typed)), QString::fromUtf16(c.code))
            << QString::fromUtf16(c.typed).toStdString();
}

TEST(ProductMaster, storeCodeIsThePaddedKeyOfTheTrimmedText)
{
    // A numeric code is padded with zeros on the left to thirteen characters; text with other
    // characters is kept as typed.
    EXPECT_EQ(ProductStoreCode(u"123"_qs), u"0000000000123"_qs);
    EXPECT_EQ(ProductStoreCode(u" 123 "_qs), u"0000000000123"_qs);
    EXPECT_EQ(ProductStoreCode(u"AB-1"_qs), u"AB-1"_qs);
}

TEST(ProductMaster, levelPriceFromRateKeepsFourPlaces)
{
    const auto money = [](const QString &text) { return *Currency::parse(text); };
    // The rate is a percentage: 150 × 85.5 / 100 = 128.25, and 1 × 33.33 / 100 = 0.3333 keeps all
    // four places.
    EXPECT_EQ(LevelPriceFromRate(money(u"150"_qs), money(u"85.5"_qs)), money(u"128.25"_qs));
    EXPECT_EQ(LevelPriceFromRate(money(u"1"_qs), money(u"33.33"_qs)), money(u"0.3333"_qs));
}

TEST(ProductMaster, priceProposalAndTheUnitPricesASlipTakesFromIt)
{
    // Both inputs are text as shown on screen, the price with leading spaces; the optional is
    // empty when no price can be proposed.
    const std::optional<Currency> price = ProposeLevelPrice(u"      150.00"_qs, u"85.5"_qs);
    ASSERT_TRUE(price);
    EXPECT_EQ(price->toString(), u"128.25"_qs);
    // What a generated slip line then takes as its unit price: the nearest whole yen, an
    // exact half to the even neighbour.
    EXPECT_EQ(WholeYenUnitPrice(*price).toString(), u"128"_qs);
    EXPECT_EQ(WholeYenUnitPrice(*Currency::parse(u"128.5"_qs)).toString(), u"128"_qs);
    EXPECT_EQ(WholeYenUnitPrice(*Currency::parse(u"129.5"_qs)).toString(), u"130"_qs);

    // A thousands separator in the price is accepted, and an empty rate proposes 0.
    EXPECT_EQ(ProposeLevelPrice(u"1,000.00"_qs, QString())->toString(), u"0"_qs);
    // A product beyond what money holds is refused, not wrapped.
    EXPECT_FALSE(ProposeLevelPrice(u"900000000000000"_qs, u"900000000"_qs));
}

class ProductDelete : public ::testing::Test
{
protected:
    // Two products under padded store codes; only the tests that add referencing rows change them.
    void SetUp() override
    {
        db.execute(u"INSERT INTO Hin (Code, Namae) VALUES ('0000000000123', '牛乳')"_qs);
        db.execute(u"INSERT INTO Hin (Code, Namae) VALUES ('0000000000124', 'ヨーグルト')"_qs);
    }
    TempStore store;
    // Initialised from store, which is declared first and so is built before this reference is
    // taken.
    Database &db = store.db();
};

TEST_F(ProductDelete, refusedWhileASlipLineUsesTheProduct)
{
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, HinCode) VALUES (1, 1, 1, '0000000000123')"_qs);
    // A slip line in Dud naming the product is enough to refuse, and the Hin row stays.
    EXPECT_TRUE(ProductOnSlips(db, u"0000000000123"_qs));
    EXPECT_EQ(DeleteProduct(db, u"0000000000123"_qs), ProductDeleteResult::UsedOnSlips);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hin WHERE Code = '0000000000123'"_qs).toInt(), 1);
}

// A contract line left pointing at a deleted product would deliver nothing without a word.
TEST_F(ProductDelete, refusedWhileAContractLineUsesTheProduct)
{
    db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode) VALUES (1, 1, '0000000000124')"_qs);
    // The slip check alone would let this delete pass, so the contract check is what refuses it.
    EXPECT_FALSE(ProductOnSlips(db, u"0000000000124"_qs));
    EXPECT_TRUE(ProductOnContracts(db, u"0000000000124"_qs));
    EXPECT_EQ(DeleteProduct(db, u"0000000000124"_qs), ProductDeleteResult::UsedOnContracts);
    EXPECT_FALSE(db.scalar(u"SELECT 1 FROM Hin WHERE Code = '0000000000124'"_qs).isNull());
    db.execute(u"DELETE FROM PatTor"_qs);
    // Once the contract line is gone the delete goes through; a second delete then finds no row.
    EXPECT_EQ(DeleteProduct(db, u"0000000000124"_qs), ProductDeleteResult::Deleted);
    EXPECT_EQ(DeleteProduct(db, u"0000000000124"_qs), ProductDeleteResult::NotFound);
}

TEST(ProductMaster, amountsAreKeptToTwoPlacesAHalfAwayFromZero)
{
    // Two places, with a half rounded away from zero for both signs; toString drops trailing
    // zeros, so 99.995 shows as 100.
    const struct { const char16_t *typed; const char16_t *kept; } cases[] = {
        {u"1.125", u"1.13"}, {u"-1.125", u"-1.13"}, {u"1.1249", u"1.12"}, {u"-1.1249", u"-1.12"},
        {u"0.005", u"0.01"}, {u"120", u"120"},      {u"99.995", u"100"},  {u"0", u"0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProductAmount(*Currency::parse(QString::fromUtf16(c.typed))).toString(), QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.typed).toStdString();
}

TEST(ProductMaster, saveWritesTheRoundedAmountsUnderTheCompletedCode)
{
    TempStore store;
    Database &db = store.db();
    ProductRecord p;
    p.Code = u" 490123456789* "_qs;
    p.Namae = u"牛乳"_qs;
    p.Teika = *Currency::parse(u"120.005"_qs);
    // Array members are zero-based while the columns are numbered from one: Kake[0] lands in Kake1
    // and Uri[4] in Uri5.
    p.Kake[0] = *Currency::parse(u"80.125"_qs);
    p.Uri[4] = *Currency::parse(u"96.1249"_qs);
    p.Keigen = 1;
    // An empty optional means the row was written.
    EXPECT_FALSE(SaveProduct(db, p));
    Recordset rs(db, u"SELECT * FROM Hin WHERE Code = '4901234567894'"_qs);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(u"Teika"_qs).toCurrency().toString(), u"120.01"_qs);
    EXPECT_EQ(rs.field(u"Kake1"_qs).toCurrency().toString(), u"80.13"_qs);
    EXPECT_EQ(rs.field(u"Uri5"_qs).toCurrency().toString(), u"96.12"_qs);
    EXPECT_EQ(rs.field(u"Keigen"_qs).toInt(), 1);
    // Ryaku, never set here, is stored as a single space.
    EXPECT_EQ(rs.field(u"Ryaku"_qs).toString(), u" "_qs);

    // The same code again changes the product; a blank code is refused and writes nothing.
    p.Code = u"4901234567894"_qs;
    p.Namae = u"低脂肪乳"_qs;
    EXPECT_FALSE(SaveProduct(db, p));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hin"_qs).toInt(), 1);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Hin"_qs).toString(), u"低脂肪乳"_qs);
    // A code of spaces trims to nothing and is refused before any write, so the count stays at
    // one.
    p.Code = u"  "_qs;
    const std::optional<ProductProblem> problem = SaveProduct(db, p);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, ProductProblem::Code);
    EXPECT_EQ(problem->message, u"商品コードが入力されていません。"_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Hin"_qs).toInt(), 1);
}

} // namespace
