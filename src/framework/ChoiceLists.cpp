/*
 * Builds the drop-down lists. The fixed lists come from numbered, which gives each text a value by
 * its position. The store lists go through fromQuery, which prepares the statement, binds the
 * parameters and turns each result row into one entry. NameChoice and textOf reuse these lists:
 * NameChoice runs fromQuery on one checked table, and textOf searches a finished list.
 */
#include "framework/ChoiceLists.h"

#include "framework/CodeLookups.h"
#include "store/Database.h"
#include "store/Statement.h"

namespace ChoiceLists {

namespace {

// Entries numbered from `first` in the order given.
ChoiceList numbered(std::initializer_list<const char16_t *> texts, int first = 1)
{
    // Values rise by one per text from `first`: DepositKindList passes 0, so "" is 0, 普通 is 1 and
    // 当座 is 2, while the lists using the default start at 1.
    ChoiceList list;
    int value = first;
    for (const char16_t *t : texts)
        list.push_back({QString::fromUtf16(t), value++});
    return list;
}

} // namespace

ChoiceList TaxNoticeList() { return numbered({u"請求書毎", u"明細行毎", u"免税"}); }
ChoiceList FractionUnitList() { return numbered({u"円未満", u"10円未満", u"百円未満", u"千円未満"}); }
ChoiceList RoundingList() { return numbered({u"切り捨て", u"四捨五入", u"切り上げ"}); }
ChoiceList DateStyleList() { return numbered({u"和暦", u"西暦"}); }
ChoiceList DepositKindList() { return numbered({u"", u"普通", u"当座"}, 0); }
ChoiceList TaxRateClassList() { return numbered({u"標準税率", u"軽減税率"}, 0); }
ChoiceList HonorificList() { return numbered({u"様", u"御中"}); }
ChoiceList CollectionMethodList()
{
    return numbered({u"現  金", u"小切手", u"振  込", u"手  形", u"相  殺", u"調  整"});
}
ChoiceList CollectionMonthList() { return numbered({u"当月", u"翌月", u"翌々月"}); }
ChoiceList ClosingReflectList() { return numbered({u"反映しない", u"反映する"}); }
ChoiceList BankHandlingList() { return numbered({u"同銀行", u"他銀行", u"他支局"}); }
ChoiceList TransferKindList() { return numbered({u"電信", u"文書"}); }
ChoiceList FeeBearerList() { return numbered({u"相手", u"当社"}); }

QString textOf(const ChoiceList &list, int value)
{
    // Linear scan that returns the first entry carrying the value, so with duplicate values the
    // earlier text wins.
    for (const ChoiceEntry &e : list)
        if (e.value == value)
            return e.text;
    return QString();
}

ChoiceList fromQuery(Database &db, const QString &sql, std::initializer_list<Value> params,
                     const QString &textField, const QString &codeField)
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    // Both column positions are looked up by name once, before any row is read, so the order of
    // columns in the SELECT does not matter and extra selected columns are simply not read.
    const int textColumn = st.columnIndex(textField);
    const int codeColumn = st.columnIndex(codeField);
    ChoiceList list;
    // Rows are taken in the order the query returns them; a query with no rows gives an empty list
    // rather than an error.
    while (st.step())
        list.push_back({st.column(textColumn).toString(), st.column(codeColumn).toInt()});
    return list;
}

ChoiceList CustomerClassChoices(Database &db)
{
    return fromQuery(db, u"SELECT Code, Namae FROM Tbn ORDER BY Code"_qs, {}, u"Namae"_qs, u"Code"_qs);
}

ChoiceList UnitChoices(Database &db)
{
    return fromQuery(db, u"SELECT Code, Namae FROM Tni ORDER BY Code"_qs, {}, u"Namae"_qs, u"Code"_qs);
}

ChoiceList CustomerChoices(Database &db, int classCode)
{
    // Class 0 drops the WHERE clause and lists every customer; customers without a Kana reading
    // come first, and Code breaks ties so equal readings keep a fixed order.
    if (classCode == 0)
        return fromQuery(db, u"SELECT Code, TbnCode, Namae FROM Tor ORDER BY Kana NULLS FIRST, Code"_qs, {}, u"Namae"_qs,
                         u"Code"_qs);
    return fromQuery(db, u"SELECT Code, TbnCode, Namae FROM Tor WHERE TbnCode = ? ORDER BY Kana NULLS FIRST, Code"_qs,
                     {classCode}, u"Namae"_qs, u"Code"_qs);
}

std::optional<ChoiceEntry> NameChoice(Database &db, const QString &table, long long code)
{
    // The table name is checked before it is spliced into the statement text, so an unknown name
    // throws std::invalid_argument before any query runs; the code itself enters only as a bound
    // parameter.
    ChoiceList one = fromQuery(db,
                               u"SELECT Code, Namae FROM "_qs + CodeLookups::checkedCodeTable(table)
                                   + u" WHERE Code = ?"_qs,
                               {code}, u"Namae"_qs, u"Code"_qs);
    if (one.empty())
        return std::nullopt;
    // When several rows share the code, the first one returned is the answer.
    return one.front();
}

} // namespace ChoiceLists
