#pragma once

#include "store/Currency.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// The business rules of the product master (table Hin). Product codes are kept in their
// stored form (ProductCodeKey: an all-digit code left-padded with "0" to 13 characters)
// and shown without the leading zeros (StripLeadingZeros).

// The code as typed, trimmed; a 13-character code whose last character is "*" gets its
// EAN-13 (JAN) check digit in place of the "*" ("490123456789*" -> "4901234567894").
// A code whose first twelve characters are not all digits keeps its "*".
QString CompleteJanCode(const QString &typed);

// The stored form of a typed product code: ProductCodeKey of the trimmed text.
QString ProductStoreCode(const QString &typed);

// A product as the product screen saves it (table Hin): the texts as typed, the amounts as
// read from their fields.
struct ProductRecord
{
    QString Code; // as typed: completed and put into its stored form by SaveProduct
    QString Namae, Ryaku, Kana;
    int TniCode = 0;                // unit
    Currency Teika;                 // list price
    std::array<Currency, 5> Kake{}; // rates of the price levels 1..5, in percent
    std::array<Currency, 5> Uri{};  // selling prices of the levels 1..5
    Currency STeika;                // purchase price
    int Keigen = 0;                 // tax rate class (TaxRateClass)

    bool operator==(const ProductRecord &) const = default;
};

// A product that cannot be saved: the field at fault and the operator's message.
struct ProductProblem
{
    enum Field { Code };
    Field field = Code;
    QString message;
};

// The amounts of a product. The product screen checks a typed amount against the picture its
// field shows it with, as the cursor leaves the field and before a save; the import of a
// product file checks the same.
enum class ProductAmountField { ListPrice, Rate, Price, PurchasePrice };

// The label of an amount field: "標準小売価格", "販売掛率１" .. "販売掛率５", "販売価格１" ..
// "販売価格５", "標準仕入価格"; level 1..5 names the rate or price.
QString ProductAmountLabel(ProductAmountField field, int level = 0);
// The picture the field shows its amount with: "##0.00" for a rate, else "#,###,##0.00".
QString ProductAmountPicture(ProductAmountField field);
// "" when the typed amount fits its field, else the operator's message
// ("販売価格２の桁数が多すぎます。").
QString CheckProductAmount(ProductAmountField field, int level, const QString &typed);

// Prices and rates of the product master are kept to two places, a half away from zero:
// the places their fields show, so that what the operator sees is what is stored.
Currency ProductAmount(Currency typed);

// The stored form of the typed code after the JAN check digit is completed: the key
// SaveProduct writes under.
QString ProductSaveCode(const QString &typedCode);

// The stored product as the product screen shows it (Code in its shown form, texts with Null
// read as ""), or nothing when there is no product with the stored code.
std::optional<ProductRecord> ReadProductRecord(Database &db, const QString &storedCode);
// Every stored product the same way, in the order of the stored codes.
std::vector<ProductRecord> ReadProductRecords(Database &db);

// True when a product with the stored code exists.
bool ProductExists(Database &db, const QString &storedCode);

// Checks the product before a save: it needs a code ("商品コードが入力されていません。").
std::optional<ProductProblem> CheckProductRecord(const ProductRecord &product);

// Saves the product under ProductSaveCode of its code, every amount rounded by
// ProductAmount: a product with that code is changed, any other is added, in one
// transaction. Answers the problem and saves nothing when CheckProductRecord refuses it.
std::optional<ProductProblem> SaveProduct(Database &db, const ProductRecord &product);

// True when any slip line (Dud) carries the product (stored code).
bool ProductOnSlips(Database &db, const QString &storedCode);

// The selling price a rate in percent proposes from the list price: teika × rate ÷ 100,
// kept to four places. The product screen shows it with two decimals and stores that text.
Currency LevelPriceFromRate(Currency teika, Currency ratePercent);

// The selling price that a rate proposes: list price × rate ÷ 100 to four places, both
// read from the typed texts exactly. Nothing when a text holds a number that money cannot
// hold.
std::optional<Currency> ProposeLevelPrice(const QString &listPriceText, const QString &rateText);

// True when a customer's delivery contract line (PatTor) names the product (stored code).
bool ProductOnContracts(Database &db, const QString &storedCode);

enum class ProductDeleteResult { Deleted, UsedOnSlips, UsedOnContracts, NotFound };

// Deletes the product (stored code) unless a slip line or a delivery contract line uses it:
// a contract left pointing at a deleted product would deliver nothing without a word. Store
// failures throw StoreError and delete nothing.
ProductDeleteResult DeleteProduct(Database &db, const QString &storedCode);
