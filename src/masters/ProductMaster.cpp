#include "masters/ProductMaster.h"

#include "billing/TaxRules.h"
#include "framework/Numbers.h"
#include "store/Database.h"
#include "store/Transaction.h"

QString CompleteJanCode(const QString &typed)
{
    QString code = typed.trimmed();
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

bool ProductOnSlips(Database &db, const QString &storedCode)
{
    return !db.scalar(u"SELECT 1 FROM Dud WHERE HinCode = ?"_qs, {storedCode}).isNull();
}

bool ProductOnContracts(Database &db, const QString &storedCode)
{
    return !db.scalar(u"SELECT 1 FROM PatTor WHERE HinCode = ?"_qs, {storedCode}).isNull();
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
    if (product > INT64_MAX || product < -INT64_MAX)
        return std::nullopt;
    return LevelPriceFromRate(*listPrice, *rate);
}

ProductDeleteResult DeleteProduct(Database &db, const QString &storedCode)
{
    Transaction tx(db);
    if (ProductOnSlips(db, storedCode))
        return ProductDeleteResult::UsedOnSlips;
    if (ProductOnContracts(db, storedCode))
        return ProductDeleteResult::UsedOnContracts;
    if (db.execute(u"DELETE FROM Hin WHERE Code = ?"_qs, {storedCode}) == 0)
        return ProductDeleteResult::NotFound;
    tx.commit();
    return ProductDeleteResult::Deleted;
}
