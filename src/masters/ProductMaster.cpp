/*
 * Holds the product-master rules on table Hin. These cover how a typed code becomes its stored
 * key, how the amount fields are labelled, checked and rounded, and how records are read, saved
 * and deleted. ReadProductRecord and ReadProductRecords share one column list and productOf, so
 * the column indices there must follow ProductColumns. SaveProduct and DeleteProduct each work
 * inside a Transaction and commit only at their last step.
 */
#include "masters/ProductMaster.h"

#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "masters/EntryChecks.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Recordset.h"
#include "store/Statement.h"
#include "store/Transaction.h"

QString CompleteJanCode(const QString &typed)
{
    QString code = typed.trimmed();
    // Only a 13-character code ending in "*" is touched. If JanCheckDigit returns empty, the "*"
    // stays, and later checks see the code as typed.
    if (code.size() == 13 && code.endsWith(u'*')) {
        const QString digit = JanCheckDigit(code);
        if (!digit.isEmpty())
            code = code.left(12) + digit;
    }
    return code;
}

QString ProductStoreCode(const QString &typed)
{
    return ProductCodeKey(typed.trimmed());
}

QString ProductAmountLabel(ProductAmountField field, int level)
{
    static const char16_t *const levels[] = {u"１", u"２", u"３", u"４", u"５"};
    // A level outside 1..5 (such as the default 0) adds no digit, which is what the list and
    // purchase prices use.
    const QString digit = level >= 1 && level <= 5 ? QString::fromUtf16(levels[level - 1]) : QString();
    switch (field) {
    case ProductAmountField::ListPrice:
        return u"標準小売価格"_qs;
    case ProductAmountField::Rate:
        return u"販売掛率"_qs + digit;
    case ProductAmountField::Price:
        return u"販売価格"_qs + digit;
    case ProductAmountField::PurchasePrice:
        return u"標準仕入価格"_qs;
    }
    return QString();
}

QString ProductAmountPicture(ProductAmountField field)
{
    return field == ProductAmountField::Rate ? u"##0.00"_qs : u"#,###,##0.00"_qs;
}

QString CheckProductAmount(ProductAmountField field, int level, const QString &typed)
{
    return CheckAmount(typed, ProductAmountLabel(field, level), ProductAmountPicture(field));
}

Currency ProductAmount(Currency typed)
{
    // Rounds to two places, half away from zero, on the raw integer. With u = Scale / 100, raw
    // 123u + u/2 gives 124u. Since C++ division truncates toward zero, raw −(123u + u/2) gives
    // units −123 with rest −u/2, and so −124u.
    constexpr int64_t unit = Currency::Scale / 100; // two places
    const int64_t raw = typed.raw();
    int64_t units = raw / unit;
    const int64_t rest = raw % unit;
    if (rest >= unit / 2)
        ++units;
    else if (rest <= -unit / 2)
        --units;
    return Currency::fromRaw(units * unit);
}

QString ProductSaveCode(const QString &typedCode)
{
    return ProductStoreCode(CompleteJanCode(typedCode));
}

namespace {

// Column positions 0..17 here are the indices productOf reads.
const QString ProductColumns = u"SELECT Code, Namae, Ryaku, Kana, TniCode, Teika, Kake1, Uri1, Kake2, Uri2, Kake3, Uri3,"
                               " Kake4, Uri4, Kake5, Uri5, STeika, Keigen FROM Hin"_qs;

ProductRecord productOf(const Statement &st)
{
    ProductRecord p;
    // The stored key is padded, and the record carries the shown form.
    p.Code = StripLeadingZeros(NullToEmpty(st.column(0)));
    p.Namae = NullToEmpty(st.column(1));
    p.Ryaku = NullToEmpty(st.column(2));
    p.Kana = NullToEmpty(st.column(3));
    p.TniCode = st.column(4).toInt();
    p.Teika = st.column(5).toCurrency();
    for (int k = 0; k < 5; ++k) {
        p.Kake[k] = st.column(6 + 2 * k).toCurrency();
        p.Uri[k] = st.column(7 + 2 * k).toCurrency();
    }
    p.STeika = st.column(16).toCurrency();
    p.Keigen = st.column(17).toInt();
    return p;
}

} // namespace

std::optional<ProductRecord> ReadProductRecord(Database &db, const QString &storedCode)
{
    Statement st = db.prepare(ProductColumns + u" WHERE Code = ?"_qs);
    st.bind(1, storedCode);
    // Only the first matching row is read.
    if (!st.step())
        return std::nullopt;
    return productOf(st);
}

std::vector<ProductRecord> ReadProductRecords(Database &db)
{
    Statement st = db.prepare(ProductColumns + u" ORDER BY Code"_qs);
    std::vector<ProductRecord> all;
    while (st.step())
        all.push_back(productOf(st));
    return all;
}

bool ProductExists(Database &db, const QString &storedCode)
{
    // A null scalar means no row matched.
    return !db.scalar(u"SELECT 1 FROM Hin WHERE Code = ?"_qs, {storedCode}).isNull();
}

std::optional<ProductProblem> CheckProductRecord(const ProductRecord &product)
{
    if (!HasText(product.Code))
        return ProductProblem{ProductProblem::Code, u"商品コードが入力されていません。"_qs};
    return std::nullopt;
}

std::optional<ProductProblem> SaveProduct(Database &db, const ProductRecord &product)
{
    if (std::optional<ProductProblem> problem = CheckProductRecord(product))
        return problem;
    const QString code = ProductSaveCode(product.Code);
    Transaction tx(db);
    // The recordset is read inside the transaction. An empty result means a new row under the
    // stored key, and any other result edits that row.
    Recordset rs(db, u"SELECT * FROM Hin WHERE Code = ?"_qs, {code});
    if (rs.eof()) {
        rs.addNew();
        rs.setField(u"Code"_qs, code);
    } else {
        rs.edit();
    }
    // Empty texts are written through EmptyToSpace rather than as empty strings.
    rs.setField(u"Kana"_qs, EmptyToSpace(product.Kana));
    rs.setField(u"Namae"_qs, EmptyToSpace(product.Namae));
    rs.setField(u"Ryaku"_qs, EmptyToSpace(product.Ryaku));
    rs.setField(u"TniCode"_qs, product.TniCode);
    rs.setField(u"Teika"_qs, ProductAmount(product.Teika));
    for (int k = 0; k < 5; ++k) {
        rs.setField(u"Kake"_qs + QString::number(k + 1), ProductAmount(product.Kake[k]));
        rs.setField(u"Uri"_qs + QString::number(k + 1), ProductAmount(product.Uri[k]));
    }
    rs.setField(u"STeika"_qs, ProductAmount(product.STeika));
    rs.setField(u"Keigen"_qs, product.Keigen);
    rs.update();
    // Commit is the last step, so nothing is committed when a call before it throws.
    tx.commit();
    return std::nullopt;
}

bool ProductOnSlips(Database &db, const QString &storedCode)
{
    return !db.scalar(u"SELECT 1 FROM Dud WHERE HinCode = ?"_qs, {storedCode}).isNull();
}

bool ProductOnContracts(Database &db, const QString &storedCode)
{
    return !db.scalar(u"SELECT 1 FROM PatTor WHERE HinCode = ?"_qs, {storedCode}).isNull();
}

Currency LevelPriceFromRate(Currency teika, Currency ratePercent)
{
    // The raw product is divided by 100 through divideHalfEven, keeping Currency's own places.
    return Currency::fromRaw(divideHalfEven(teika.multipliedBy(ratePercent).raw(), 100));
}

std::optional<Currency> ProposeLevelPrice(const QString &listPriceText, const QString &rateText)
{
    const std::optional<Currency> listPrice = NumValCurrency(listPriceText);
    const std::optional<Currency> rate = NumValCurrency(rateText);
    if (!listPrice || !rate)
        return std::nullopt;
    // The product of two amounts must itself be an amount before the division by 100;
    // beyond that it is refused rather than wrapped.
    const __int128 product = static_cast<__int128>(listPrice->raw()) * rate->raw() / Currency::Scale;
    // The bound is symmetric (−INT64_MAX, not INT64_MIN). The check happens before
    // LevelPriceFromRate, whose multiplication would otherwise have to hold the value.
    if (product > INT64_MAX || product < -INT64_MAX)
        return std::nullopt;
    return LevelPriceFromRate(*listPrice, *rate);
}

ProductDeleteResult DeleteProduct(Database &db, const QString &storedCode)
{
    Transaction tx(db);
    // Both usage checks and the delete run in one transaction. Every early return leaves without
    // commit.
    if (ProductOnSlips(db, storedCode))
        return ProductDeleteResult::UsedOnSlips;
    if (ProductOnContracts(db, storedCode))
        return ProductDeleteResult::UsedOnContracts;
    // Zero affected rows means no product had the code.
    if (db.execute(u"DELETE FROM Hin WHERE Code = ?"_qs, {storedCode}) == 0)
        return ProductDeleteResult::NotFound;
    tx.commit();
    return ProductDeleteResult::Deleted;
}
