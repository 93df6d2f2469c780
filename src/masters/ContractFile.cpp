/*
 * Maps the home-delivery contract lines of PatTor to and from a table file through the
 * MasterFormat interface. records reads every customer's lines in one joined query and groups the
 * consecutive rows of each customer code. On import, each row goes through importRow, which checks
 * it and keeps per-customer state in m_customers: the stored lines, read once, the screen lines
 * seen and whether any row was refused. Nothing is written at that stage. finish, called after the
 * last row, rewrites each customer that had no refused row, in the order the customers first
 * appeared, so one bad row leaves all of that customer's lines as stored.
 */
#include "framework/ProductCodes.h"
#include "framework/TypedNumbers.h"
#include "masters/ContractPeriod.h"
#include "masters/DeliveryContracts.h"
#include "masters/MasterFormat.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <map>

// The delivery contracts' file: one row per contract line, the customer's code and name, the
// line number and the fields of the line as the home-delivery settings screen heads them.
// The names stand beside the codes for the reader and are not read back. A customer's rows
// replace all of its lines; customers the file does not name keep theirs.

namespace {

using namespace MasterCells;
namespace C = DeliveryContracts;

// Column indexes, in the order of Captions and of the cells records builds.
enum Col { Customer, CustomerName, Line, Product, ProductName, Tax, Pattern, Start, End, ColumnCount };

const char16_t *const Captions[ColumnCount] = {u"戸配先コード", u"戸配先名", u"行",        u"商品コード", u"商品名",
                                              u"税",           u"ﾊﾟﾀｰﾝ",     u"契約開始日", u"契約終了日"};

QString caption(int column)
{
    return QString::fromUtf16(Captions[column]);
}

const QString CircledNumbers = u"①②③④⑤"_qs;

// The tax choice of the settings screen: 1 "有" (taxed), 2 "無".
const ChoiceList TaxChoices = {{u"有"_qs, 1}, {u"無"_qs, 2}};

// The end of a stored period as the file shows it: a period with a start only has an empty
// end, so that it reads back as it is stored.
QString periodEnd(const QString &keiyaku)
{
    // A start-only Keiyaku such as "20100401" has eight characters, and EndOf would read those
    // same eight back as the end, so it gets an empty end instead. "2010040120110331" gives
    // "20110331".
    return keiyaku.trimmed().size() > 8 ? ContractPeriod::EndOf(keiyaku) : QString();
}

// Points a problem from DeliveryContracts at the file column to blame. A field value outside the
// enum falls back to the customer column.
Col columnOf(C::EntryProblem::Field field)
{
    switch (field) {
    case C::EntryProblem::Customer:
        return Customer;
    case C::EntryProblem::Product:
        return Product;
    case C::EntryProblem::Tax:
        return Tax;
    case C::EntryProblem::Pattern:
        return Pattern;
    case C::EntryProblem::Start:
        return Start;
    case C::EntryProblem::End:
        return End;
    }
    return Customer;
}

class ContractFormat : public MasterFormat
{
public:
    std::vector<Column> columns() const override
    {
        std::vector<Column> all;
        // The two name columns are the only ones built with false, since they are shown and never
        // read back.
        for (int c = 0; c < ColumnCount; ++c)
            all.push_back({caption(c), c != CustomerName && c != ProductName});
        return all;
    }

    // A customer spans several rows, one per contract line.
    bool oneRowPerRecord() const override { return false; }

    QString rowLabel(const TableRow &row) const override
    {
        // A row too short to hold the line cell, or a line outside 1..MaxLines, gets no label.
        const int line = row.size() > static_cast<size_t>(Line) ? row[Line].text.toInt() : 0;
        return line >= 1 && line <= C::MaxLines ? CircledNumbers.mid(line - 1, 1) : QString();
    }

    std::vector<MasterRecordRows> records(Database &db) override
    {
        std::vector<MasterRecordRows> all;
        // The left joins keep a line whose customer or product row is missing; its names then come
        // back null and show as empty. Ordering by TorCode, then TorNo, keeps each customer's
        // lines adjacent, which the grouping below relies on.
        Statement st = db.prepare(
            u"SELECT PatTor.TorCode, Tor.Namae, PatTor.TorNo, PatTor.HinCode, Hin.Namae, PatTor.ZeiFlag, PatTor.PatCode,"
            " PatTor.Keiyaku FROM (PatTor LEFT JOIN Tor ON Tor.Code = PatTor.TorCode)"
            " LEFT JOIN Hin ON Hin.Code = PatTor.HinCode ORDER BY PatTor.TorCode, PatTor.TorNo"_qs);
        while (st.step()) {
            const QString product = NullToEmpty(st.column(3));
            if (!HasText(product))
                continue; // the placeholder of a customer without lines
            const QString code = QString::number(st.column(0).toInt64());
            // A new record starts whenever the customer code differs from the previous row's.
            if (all.empty() || all.back().code != code)
                all.push_back({code, NullToEmpty(st.column(1)).trimmed(), {}});
            const QString keiyaku = NullToEmpty(st.column(7));
            const long long pattern = st.column(6).toInt64();
            // A ZeiFlag of 1 is shown as "無" and every other value as "有". A pattern of 0 leaves
            // its cell empty, and the product code loses its leading zeros.
            all.back().rows.push_back({code, NullToEmpty(st.column(1)).trimmed(), PlainCell(st.column(2).toInt64()),
                                       StripLeadingZeros(product), NullToEmpty(st.column(4)).trimmed(),
                                       st.column(5).toInt() == 1 ? u"無"_qs : u"有"_qs,
                                       pattern == 0 ? QString() : QString::number(pattern),
                                       ContractPeriod::StartOf(keiyaku), periodEnd(keiyaku)});
        }
        return all;
    }

    QString codeOf(const ImportRow &row) const override
    {
        // A blank or non-numeric customer cell gives no code.
        const QString typed = row.trimmed(Customer);
        if (typed.isEmpty() || !NumberProblem(caption(Customer), typed).isEmpty())
            return QString();
        return QString::number(TypedCode(typed));
    }

    void importRow(Database &db, const ImportRow &row, ImportProblems &problems) override
    {
        // This is the problem count before this row; any increase marks the row as refused.
        const size_t before = problems.count();
        auto refuse = [&](int column, const QString &message) { problems.add(row.row(), caption(column), message); };

        // A refused customer code returns before customerOf, so no state is created for it.
        if (const std::optional<C::EntryProblem> p = C::CheckCustomer(db, row.trimmed(Customer))) {
            refuse(Customer, p->message);
            return;
        }
        const long long code = TypedCode(row.trimmed(Customer));
        CustomerLines &customer = customerOf(db, code);

        int line = 0;
        // NFKC turns full-width digits into ASCII ones before the number check.
        const QString typedLine = row.trimmed(Line).normalized(QString::NormalizationForm_KC);
        if (typedLine.isEmpty()) {
            line = customer.lastLine + 1;
        } else if (NumberProblem(caption(Line), typedLine).isEmpty()) {
            // A line that fails the number check stays 0 and is refused below.
            line = TypedCode(typedLine);
        }
        if (line < 1 || line > C::MaxLines) {
            refuse(Line, typedLine.isEmpty() ? u"戸配先の契約は５行までです。"_qs
                                             : u"行は 1 から 5 までの数字で入力してください。"_qs);
            customer.refused = true;
            return;
        }
        // lastLine and rows are updated even when the row is refused later, so a later row reusing
        // this line is still reported as a clash.
        customer.lastLine = std::max(customer.lastLine, line);
        const QString mark = CircledNumbers.mid(line - 1, 1);
        if (const auto same = customer.rows.find(line); same != customer.rows.end()) {
            // The message names the file row that first took this line.
            refuse(Line, mark + u"の行が %1 行目と重なっています。"_qs.arg(same->second));
            customer.refused = true;
            return;
        }
        customer.rows[line] = row.row();

        // The entry starts from the stored line, so a column the file lacks keeps the stored
        // value. A column that is present but blank replaces it.
        C::LineEntry entry = customer.stored[static_cast<size_t>(line - 1)];
        if (row.has(Product))
            entry.product = row.trimmed(Product);
        if (row.has(Tax)) {
            const std::optional<int> tax = FixedChoice(TaxChoices, row.text(Tax));
            if (!tax)
                refuse(Tax, FixedChoiceProblem(caption(Tax), TaxChoices));
            // A refused tax cell is still given 1, but the problem just added keeps the entry from
            // being used.
            entry.taxChoice = tax && *tax != 0 ? *tax : 1; // a blank cell: the screen's "有"
        }
        if (row.has(Pattern))
            entry.pattern = row.trimmed(Pattern);
        if (row.has(Start))
            entry.start = DateDigits(row.trimmed(Start));
        if (row.has(End))
            entry.end = DateDigits(row.trimmed(End));
        if (!HasText(entry.product))
            refuse(Product, mark + u"の商品コードを入力してください。"_qs);
        if (const QString p = NumberProblem(caption(Pattern), entry.pattern); !p.isEmpty())
            refuse(Pattern, p);
        // CheckEntries runs only on a row whose cells all passed, so its message never adds to a
        // cell's own.
        if (problems.count() == before) {
            // The line is checked alone, on its own screen line, as the save checks it.
            C::Entries alone;
            // The other lines of alone stay default, so only this line is judged.
            alone[static_cast<size_t>(line - 1)] = entry;
            if (const std::optional<C::EntryProblem> p = C::CheckEntries(db, alone))
                refuse(columnOf(p->field), p->message);
        }
        if (problems.count() != before) {
            customer.refused = true;
            return;
        }
        // Only a line without problems reaches entries. Lines the file does not give for this
        // customer remain default entries.
        customer.entries[static_cast<size_t>(line - 1)] = entry;
    }

    void finish(Database &db) override
    {
        // m_order gives the order in which customers first appeared. at() finds each of them,
        // because customerOf adds to both containers together.
        for (const long long code : m_order) {
            const CustomerLines &customer = m_customers.at(code);
            // A customer with any refused row keeps its stored lines untouched.
            if (!customer.refused)
                C::RewriteCustomerLines(db, code, C::LinesFromEntries(customer.entries));
        }
    }

private:
    // What the file gives for one customer: the line entries by screen line, and the row of
    // each line; the stored lines fill what the file's columns leave out.
    struct CustomerLines
    {
        // The entries the file gives, by screen line.
        C::Entries entries;
        // The lines as read from the store, the base each file row starts from.
        C::Entries stored;
        // Maps a screen line to the file row that gave it, for clash messages.
        std::map<int, int> rows;
        // The highest line seen, used to number rows whose line cell is blank.
        int lastLine = 0;
        // Set by any refused row of the customer; finish then skips it.
        bool refused = false;
    };

    // The first row naming a code reads its stored lines, and later rows reuse them, so the store
    // is read once per customer per import.
    CustomerLines &customerOf(Database &db, long long code)
    {
        auto found = m_customers.find(code);
        if (found != m_customers.end())
            return found->second;
        CustomerLines lines;
        for (const C::Line &l : C::ReadLines(db, code)) {
            // Stored lines outside 1..MaxLines, or without a product, are not carried into the
            // base.
            if (l.TorNo < 1 || l.TorNo > C::MaxLines || !HasText(l.HinCode))
                continue;
            C::LineEntry &e = lines.stored[static_cast<size_t>(l.TorNo - 1)];
            e.product = StripLeadingZeros(l.HinCode);
            // The stored values are put into the screen's form, the same form the typed cells
            // take.
            e.taxChoice = C::TaxChoiceOf(l.ZeiFlag);
            e.pattern = l.PatCode == 0 ? QString() : QString::number(l.PatCode);
            e.start = ContractPeriod::StartOf(l.Keiyaku);
            e.end = periodEnd(l.Keiyaku);
        }
        m_order.push_back(code);
        return m_customers.emplace(code, std::move(lines)).first->second;
    }

    std::map<long long, CustomerLines> m_customers;
    std::vector<long long> m_order;
};

} // namespace

// Each call gives a new format with empty per-customer state, so one import's state never reaches
// another.
std::unique_ptr<MasterFormat> MakeContractFormat()
{
    return std::make_unique<ContractFormat>();
}
