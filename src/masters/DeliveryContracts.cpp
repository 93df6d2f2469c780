/*
 * Reads customers and their delivery contract lines in PatTor, checks typed line entries and turns
 * them back into stored lines. A set of entries can be checked with CheckEntries, converted with
 * LinesFromEntries and stored with RewriteCustomerLines, which replaces all of a customer's lines
 * at once. Line numbers run from 1 and appear in messages as circled marks.
 */
#include "masters/DeliveryContracts.h"

#include "framework/CodeLookups.h"
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "masters/ContractPeriod.h"
#include "masters/DeliveryPatterns.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace DeliveryContracts {

namespace {

const QString CircledNumbers = QStringLiteral("①②③④⑤");

QString lineMark(int line)
{
    return line >= 1 && line <= MaxLines ? QString(CircledNumbers.at(line - 1)) : QString();
}

Line readLine(const Statement &st)
{
    Line l;
    l.TorNo = st.column(0).toInt();
    l.HinCode = NullToEmpty(st.column(1));
    l.ZeiFlag = st.column(2).toInt();
    l.PatCode = st.column(3).toInt();
    l.Keiyaku = NullToEmpty(st.column(4));
    return l;
}

} // namespace

QString CollectionMethodName(int shicode)
{
    // Codes 1 to 6 index the names, so 3 gives 振  込; any other code gives an empty string.
    static const char16_t *const names[] = {u"集  金", u"小切手", u"振  込", u"手  形", u"相  殺", u"調  整"};
    if (shicode < 1 || shicode > 6)
        return QString();
    return QString::fromUtf16(names[shicode - 1]);
}

std::optional<Customer> ReadCustomer(Database &db, long long code)
{
    Statement st = db.prepare(QStringLiteral("SELECT Code, Namae, Yubin, Tel, Fax, Addr1, Addr2, CkuCode, Shicode, "
                                             "Sime, Seikyu, RCode FROM Tor WHERE Code = ?"));
    st.bind(1, code);
    if (!st.step())
        return std::nullopt;
    Customer c;
    c.Code = st.column(0).toInt64();
    c.Namae = NullToEmpty(st.column(1));
    c.Yubin = NullToEmpty(st.column(2));
    c.Tel = NullToEmpty(st.column(3));
    c.Fax = NullToEmpty(st.column(4));
    c.Addr1 = NullToEmpty(st.column(5));
    c.Addr2 = NullToEmpty(st.column(6));
    c.CkuCode = st.column(7).toInt64();
    c.Shicode = st.column(8).toInt();
    c.Sime = st.column(9).toInt();
    c.Seikyu = st.column(10).toInt64();
    c.RCode = st.column(11).toInt();
    // A district code that CodeName cannot match leaves districtName empty rather than holding
    // NoMatch.
    const QString district = CodeLookups::CodeName(db, QStringLiteral("Cku"), c.CkuCode);
    c.districtName = district == CodeLookups::NoMatch ? QString() : district;
    return c;
}

bool CustomerExists(Database &db, long long code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Tor WHERE Code = ?"), {code}).isNull();
}

std::vector<Line> ReadLines(Database &db, long long customer)
{
    // Lines with a NULL TorNo, such as a placeholder row holding only TorCode, sort after all
    // numbered lines.
    Statement st = db.prepare(QStringLiteral("SELECT TorNo, HinCode, ZeiFlag, PatCode, Keiyaku FROM PatTor "
                                             "WHERE TorCode = ? "
                                             "ORDER BY CASE WHEN TorNo IS NULL THEN 1 ELSE 0 END, TorNo"));
    st.bind(1, customer);
    std::vector<Line> lines;
    while (st.step())
        lines.push_back(readLine(st));
    return lines;
}

std::vector<Line> ShownLines(Database &db, long long customer)
{
    std::vector<Line> shown;
    for (const Line &l : ReadLines(db, customer)) {
        // The list ends at the first line with no product text or after MaxLines lines, so nothing
        // after a blank or placeholder line is shown.
        if (!HasText(l.HinCode) || shown.size() == MaxLines)
            break;
        shown.push_back(l);
    }
    return shown;
}

bool AddPlaceholderIfNoLines(Database &db, long long customer)
{
    Transaction tx(db);
    // Returns false without committing when the customer is missing or already has a PatTor row,
    // so a customer gets at most one placeholder.
    if (!CustomerExists(db, customer))
        return false;
    if (!db.scalar(QStringLiteral("SELECT 1 FROM PatTor WHERE TorCode = ?"), {customer}).isNull())
        return false;
    db.execute(QStringLiteral("INSERT INTO PatTor (TorCode) VALUES (?)"), {customer});
    tx.commit();
    return true;
}

std::optional<Product> ReadProduct(Database &db, const QString &typedCode, int priceLevel)
{
    Product p;
    p.code = ProductCodeKey(typedCode.trimmed());
    Statement st = db.prepare(
        QStringLiteral("SELECT Namae, Teika, Uri1, Uri2, Uri3, Uri4, Uri5 FROM Hin WHERE Code = ?"));
    st.bind(1, p.code);
    if (!st.step())
        return std::nullopt;
    p.name = NullToEmpty(st.column(0));
    // Column 1 plus the level picks the price: level 0 reads Teika, level 3 reads Uri3; a level
    // outside 0 to 5 leaves the price at its default.
    if (priceLevel >= 0 && priceLevel <= 5)
        p.price = st.column(1 + priceLevel).toCurrency();
    return p;
}

std::optional<EntryProblem> CheckProduct(Database &db, int line, const QString &typedProduct)
{
    // Level 0 only lets the lookup run; whether the product exists alone decides.
    if (ReadProduct(db, typedProduct, 0))
        return std::nullopt;
    return EntryProblem{line, EntryProblem::Product,
                        lineMark(line) + QStringLiteral("の商品コード ") + typedProduct.trimmed()
                            + QStringLiteral(" は登録されていません。")};
}

std::optional<EntryProblem> CheckPattern(Database &db, int line, const QString &typedPattern)
{
    if (!HasText(typedPattern))
        return std::nullopt;
    const int pattern = TypedCode(typedPattern);
    // A blank pattern or one typed as 0 counts as none and passes; any other must be known to
    // PatternKohaiType.
    if (pattern == 0 || DeliveryPatterns::PatternKohaiType(db, pattern))
        return std::nullopt;
    return EntryProblem{line, EntryProblem::Pattern,
                        lineMark(line) + QStringLiteral("のパターンコード ") + typedPattern.trimmed()
                            + QStringLiteral(" は登録されていません。")};
}

std::optional<EntryProblem> CheckCustomer(Database &db, const QString &typedCode)
{
    const long long code = TypedCode(typedCode);
    // A code of 0 or less fails without a lookup; the message asks for a code when the field is
    // blank and reports an unknown customer otherwise.
    if (code > 0 && CustomerExists(db, code))
        return std::nullopt;
    return EntryProblem{0, EntryProblem::Customer,
                        HasText(typedCode) ? QStringLiteral("この戸配先は登録されていません。")
                                           : QStringLiteral("戸配先コードを入力してください。")};
}

std::optional<EntryProblem> CheckEntries(Database &db, const Entries &entries)
{
    // Lines without a product are skipped; the first failing check in line order is returned, and
    // within a line the product, tax, pattern and period are checked in that order.
    for (int k = 0; k < MaxLines; ++k) {
        const LineEntry &e = entries[k];
        if (!HasText(e.product))
            continue;
        const int line = k + 1;
        const QString mark = lineMark(line);
        if (auto problem = CheckProduct(db, line, e.product))
            return problem;
        if (e.taxChoice != 1 && e.taxChoice != 2)
            return EntryProblem{line, EntryProblem::Tax, mark + QStringLiteral("の税を「有」か「無」で選んでください。")};
        if (auto problem = CheckPattern(db, line, e.pattern))
            return problem;
        // The period problem's End field maps to End and every other field to Start, and the
        // message is prefixed with the line's mark.
        if (const auto problem = ContractPeriod::CheckPeriod(e.start, e.end))
            return EntryProblem{line,
                                problem->field == ContractPeriod::PeriodProblem::End ? EntryProblem::End
                                                                                     : EntryProblem::Start,
                                mark + QStringLiteral("の") + problem->message};
    }
    return std::nullopt;
}

int TaxChoiceOf(int zeiFlag)
{
    // The inverse of the mapping in LinesFromEntries: ZeiFlag 1 gives choice 2, and any other flag
    // gives 1.
    return zeiFlag == 1 ? 2 : 1;
}

QString PriceLevelProblem(int priceLevel)
{
    if (priceLevel >= 0 && priceLevel <= 5)
        return QString();
    return QStringLiteral("この戸配先のランク %1 には単価がありません。得意先登録でランクを 0 から 5 にしてください。")
        .arg(priceLevel);
}

std::vector<Line> LinesFromEntries(const Entries &entries)
{
    std::vector<Line> lines;
    for (int k = 0; k < MaxLines; ++k) {
        const LineEntry &e = entries[k];
        if (!HasText(e.product))
            continue;
        Line l;
        // TorNo keeps the entry's position, so with entries 1 and 3 filled the lines are numbered
        // 1 and 3.
        l.TorNo = k + 1;
        l.HinCode = ProductCodeKey(e.product.trimmed());
        l.ZeiFlag = e.taxChoice == 2 ? 1 : 0;
        l.PatCode = TypedCode(e.pattern);
        l.Keiyaku = ContractPeriod::Keiyaku(e.start, e.end);
        lines.push_back(l);
    }
    return lines;
}

void RewriteCustomerLines(Database &db, long long customer, const std::vector<Line> &lines)
{
    Transaction tx(db);
    // All the customer's rows go before the inserts, so an empty list leaves no PatTor rows; the
    // prepared insert is reset after each row so it can be bound again.
    db.execute(QStringLiteral("DELETE FROM PatTor WHERE TorCode = ?"), {customer});
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag, PatCode, Keiyaku) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Line &l : lines) {
        insert.bindAll({customer, l.TorNo, l.HinCode, l.ZeiFlag, l.PatCode, l.Keiyaku});
        insert.run();
        insert.reset();
    }
    tx.commit();
}

int DeleteProductLines(Database &db, long long customer, const QString &productCode)
{
    Transaction tx(db);
    const int deleted =
        db.execute(QStringLiteral("DELETE FROM PatTor WHERE TorCode = ? AND HinCode = ?"), {customer, productCode});
    std::vector<Line> remaining = ShownLines(db, customer);
    for (size_t i = 0; i < remaining.size(); ++i)
        remaining[i].TorNo = static_cast<int>(i) + 1;
    RewriteCustomerLines(db, customer, remaining);
    tx.commit();
    // The count is of rows deleted for the product, not of lines rewritten.
    return deleted;
}

} // namespace DeliveryContracts
