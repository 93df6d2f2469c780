/*
 * Builds and runs the query behind a lookup list and maps each result row to four display cells.
 * The state word is checked against the schema before it is put into the SQL text. Then filters
 * are appended, each with its own placeholder, followed by an ORDER BY. Parameters are bound in
 * the same order the placeholders were appended. Delivery patterns are read separately, turning
 * one weekly text into seven day quantities and their sum.
 */
#include "framework/LookupList.h"

#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Statement.h"

#include <stdexcept>

namespace LookupList {

namespace {

// Field names match without regard to case, so "code" in the schema still counts as Code.
bool hasField(const Schema::Table &table, const QString &field)
{
    for (const Schema::Field &f : table.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A LIKE pattern that matches texts beginning with `text`, with '\' as the escape character.
QString prefixPattern(const QString &text)
{
    // Prefixes each backslash, percent sign and underscore with a backslash and ends with '%'. For
    // example, "50%" becomes "50\%%", matching only texts that begin with "50%".
    QString escaped;
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped + u'%';
}

// Pads on the left only. A value wider than the width is kept whole: 1234 with width 3 stays
// "1234".
QString zeroPadded(long long value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

} // namespace

QString thirdCaption(const QString &state)
{
    if (state == u"Hin"_qs)
        return u"名 称 * 3"_qs;
    if (state == u"Tor"_qs)
        return u"地区･順路 * 3"_qs;
    return u"略 称 * 3"_qs;
}

std::vector<Row> load(Database &db, const QString &state, const QString &search, Sort sort,
                      std::optional<int> customerClass)
{
    // The state word names the table in the statement's text: only the store's own tables pass.
    const Schema::Table *table = Schema::table(state);
    // A table needs both Code and Namae, because every row reads both of them.
    if (!table || !hasField(*table, u"Code"_qs) || !hasField(*table, u"Namae"_qs))
        throw std::invalid_argument("lookup list: not a code table: " + state.toStdString());
    const bool customers = table->name == u"Tor"_qs;
    const bool products = table->name == u"Hin"_qs;
    const bool hasKana = hasField(*table, u"Kana"_qs);
    const bool hasRyaku = hasField(*table, u"Ryaku"_qs);
    const QString kanaColumn = hasKana ? u"Kana"_qs : u"Namae"_qs;

    QString sql;
    // Customers read named columns only, and code 0 is left out of the list.
    if (customers)
        sql = u"SELECT Code, Kana, Namae, Ryaku, CkuCode, Seikyu FROM Tor WHERE Code > 0"_qs;
    else
        sql = u"SELECT * FROM "_qs + table->name + u" WHERE 1 = 1"_qs;

    const bool byClass = customers && customerClass.has_value();
    if (byClass)
        sql += u" AND TbnCode = ?"_qs;
    const QString trimmedSearch = search.trimmed();
    // A blank search or a lone "*" adds no filter, so the whole table is listed.
    const bool filtered = !trimmedSearch.isEmpty() && trimmedSearch != u"*"_qs;
    if (filtered)
        // Letters match in either case, on the server as in a store file.
        sql += u" AND LOWER("_qs + kanaColumn + u") LIKE LOWER(?) ESCAPE '\\'"_qs;

    QString order;
    switch (sort) {
    case Sort::Code:
        order = u"Code"_qs;
        break;
    case Sort::Kana:
        // Code follows each sort column as a tie-breaker, so rows with the same reading always
        // come out in the same order. NULLS FIRST puts rows without a value at the top.
        order = kanaColumn + u" NULLS FIRST, Code"_qs;
        break;
    case Sort::Ryaku:
        if (customers)
            order = u"CkuCode NULLS FIRST, Seikyu NULLS FIRST, Code"_qs;
        else
            order = (hasRyaku ? u"Ryaku"_qs : u"Namae"_qs) + u" NULLS FIRST, Code"_qs;
        break;
    case Sort::Namae:
        order = u"Namae NULLS FIRST, Code"_qs;
        break;
    }
    sql += u" ORDER BY "_qs + order;

    Statement st = db.prepare(sql);
    // Placeholders are numbered from 1 in the order they were appended: the class comes first,
    // then the search pattern.
    int parameter = 1;
    if (byClass)
        st.bind(parameter++, *customerClass);
    if (filtered)
        st.bind(parameter, prefixPattern(trimmedSearch));

    std::vector<Row> rows;
    while (st.step()) {
        Row r;
        if (products)
            r.code = StripLeadingZeros(st.column(u"Code"_qs).toString());
        else
            r.code = QString::number(st.column(u"Code"_qs).toInt64());
        r.kana = hasKana ? st.column(u"Kana"_qs).toString() : QString();
        if (customers)
            r.third = zeroPadded(st.column(u"CkuCode"_qs).toInt64(), 3)
                      + zeroPadded(st.column(u"Seikyu"_qs).toInt64(), 7);
        else if (hasRyaku)
            r.third = st.column(u"Ryaku"_qs).toString();
        r.name = st.column(u"Namae"_qs).toString();
        rows.push_back(r);
    }
    return rows;
}

std::vector<PatternRow> loadPatterns(Database &db)
{
    // Each row's KohaiType is read in two-character slices: Sunday at characters 0..1 through
    // Saturday at 12..13.
    Statement st = db.prepare(u"SELECT Code, KohaiType FROM Pat ORDER BY Code"_qs);
    std::vector<PatternRow> rows;
    while (st.step()) {
        PatternRow r;
        r.code = QString::number(st.column(0).toInt64());
        const QString weekly = st.column(1).toString();
        for (int day = 0; day < 7; ++day) {
            r.quantities[day] = TypedCode(weekly.mid(day * 2, 2));
            // The sum is built up day by day from the same converted values that fill the array.
            r.sum += r.quantities[day];
        }
        rows.push_back(r);
    }
    return rows;
}

} // namespace LookupList
