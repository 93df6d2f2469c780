/*
 * Runs the small lookups, most of them through firstValue, which prepares the query, binds the
 * parameters, steps once and reads one column by name. A missing row comes back as an empty
 * optional, and each lookup turns that into its own fallback: NoMatch, " ", 0, an empty Currency
 * or -1. checkedCodeTable guards every table name that is built into statement text.
 * DestinationName and CustomerHeaderInfo step their own statements and read columns by position.
 */
#include "framework/CodeLookups.h"

#include "framework/TypedNumbers.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <stdexcept>

namespace CodeLookups {

namespace {

// The first row's column, or nothing when the query returns no row.
std::optional<Value> firstValue(Database &db, const QString &sql, std::initializer_list<Value> params,
                                const QString &column)
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    // Only the first row is read; any further rows are ignored, and the statement is released when
    // the local Statement goes out of scope.
    if (!st.step())
        return std::nullopt;
    return st.column(column);
}

bool hasField(const Schema::Table &table, const QString &field)
{
    for (const Schema::Field &f : table.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString checkedCodeTable(const QString &table)
{
    // The table name becomes part of a statement's text, so only the store's own tables pass.
    const Schema::Table *t = Schema::table(table);
    if (!t || !hasField(*t, u"Namae"_qs) || !hasField(*t, u"Code"_qs))
        throw std::invalid_argument("not a code table: " + table.toStdString());
    // The schema's own spelling of the name is returned instead of the caller's text, so only
    // names from the schema ever reach the SQL.
    return t->name;
}

QString CodeName(Database &db, const QString &table, long long code)
{
    auto v = firstValue(db, u"SELECT Code, Namae FROM "_qs + checkedCodeTable(table) + u" WHERE Code = ?"_qs,
                        {code}, u"Namae"_qs);
    // NoMatch marks a missing row, which keeps it apart from a row whose name is empty.
    return v ? v->toString() : NoMatch;
}

QString ProductName(Database &db, const QString &productCode)
{
    auto v = firstValue(db, u"SELECT Code, Namae FROM Hin WHERE Code = ?"_qs, {productCode}, u"Namae"_qs);
    return v ? v->toString() : NoMatch;
}

QString ProductShortName(Database &db, const QString &productCode)
{
    auto v = firstValue(db, u"SELECT Code, Ryaku FROM Hin WHERE Code = ?"_qs, {productCode}, u"Ryaku"_qs);
    return v ? v->toString() : NoMatch;
}

int ProductUnit(Database &db, const QString &productCode)
{
    auto v = firstValue(db, u"SELECT Code, Namae, TniCode FROM Hin WHERE Code = ?"_qs, {productCode},
                        u"TniCode"_qs);
    return v ? v->toInt() : 0;
}

Currency ProductPurchasePrice(Database &db, const QString &productCode)
{
    auto v = firstValue(db, u"SELECT Code, STeika FROM Hin WHERE Code = ?"_qs, {productCode}, u"STeika"_qs);
    return v ? v->toCurrency() : Currency();
}

int ContractTaxFlag(Database &db, long long customer, const QString &productCode)
{
    auto v = firstValue(db,
                        u"SELECT ZeiFlag FROM PatTor WHERE TorCode = ? AND HinCode = ? ORDER BY TorNo NULLS FIRST"_qs,
                        {customer, productCode}, u"ZeiFlag"_qs);
    return v ? v->toInt() : 0;
}

int CustomerClosingDay(Database &db, long long customer)
{
    auto v = firstValue(db, u"SELECT Sime FROM Tor WHERE Code = ?"_qs, {customer}, u"Sime"_qs);
    return v ? v->toInt() : 0;
}

QString NameOf(Database &db, const QString &kind, const QString &code)
{
    const QString blank = u" "_qs;
    std::optional<Value> v;
    // The kind is matched exactly and with case: product codes stay text (the stored form keeps
    // its leading zeros), while pattern and customer codes are turned into numbers by TypedCode.
    if (kind == u"Hin"_qs)
        v = firstValue(db, u"SELECT Hin.Namae, Hin.Code FROM Hin WHERE Hin.Code = ?"_qs, {code}, u"Namae"_qs);
    else if (kind == u"Pat"_qs)
        v = firstValue(db, u"SELECT Code, KohaiType FROM Pat WHERE Code = ?"_qs,
                       {TypedCode(code)}, u"KohaiType"_qs);
    else if (kind == u"Tor"_qs)
        v = firstValue(db, u"SELECT Namae, Code FROM Tor WHERE Code = ?"_qs,
                       {TypedCode(code)}, u"Namae"_qs);
    // An unknown kind leaves v empty, so it gets the same " " as a missing row.
    return v ? v->toString() : blank;
}

QString DestinationName(Database &db, long long customer, long long destination)
{
    Statement st = db.prepare(u"SELECT Namae, Tenmei FROM Nou WHERE TorCode = ? AND Code = ?"_qs);
    st.bindAll({customer, destination});
    if (!st.step())
        return u" "_qs;
    // Only the shop name is trimmed before joining, so blanks inside or after Namae survive the
    // join; "山田商店  " with " 本店" becomes "山田商店  本店", and the outer trim then removes only the ends.
    QString name = (st.column(0).toString() + st.column(1).toString().trimmed()).trimmed();
    if (name.isEmpty())
        return u" "_qs;
    // left counts UTF-16 code units, so the cut falls after 20 of them.
    return name.left(20);
}

CustomerHeader CustomerHeaderInfo(Database &db, long long customer)
{
    Statement st = db.prepare(
        u"SELECT Tor.Code, Tor.TbnCode, Tor.Namae, Tbn.Namae, Tor.Sime "
        "FROM Tor LEFT JOIN Tbn ON Tor.TbnCode = Tbn.Code WHERE Tor.Code = ?"_qs);
    st.bind(1, customer);
    CustomerHeader h;
    // A missing customer returns the struct's defaults: " ", 0, " ", 0.
    if (!st.step())
        return h;
    h.customerName = st.column(2).toString();
    h.classCode = st.column(1).toInt();
    h.className = st.column(3).toString();
    h.closingDay = st.column(4).toInt();
    return h;
}

long long CustomerCodeIfExists(Database &db, long long customer)
{
    auto v = firstValue(db, u"SELECT Code FROM Tor WHERE Code = ?"_qs, {customer}, u"Code"_qs);
    // -1, not 0, signals absence to the caller.
    return v ? v->toInt64() : -1;
}

long long PatternCodeIfExists(Database &db, long long pattern)
{
    auto v = firstValue(db, u"SELECT Code FROM Pat WHERE Code = ?"_qs, {pattern}, u"Code"_qs);
    return v ? v->toInt64() : -1;
}

} // namespace CodeLookups
