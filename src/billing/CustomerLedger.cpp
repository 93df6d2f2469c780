/*
 * Posts a customer's amounts for one month into the customer's ledger for an office: a header row
 * in Tto holding the balance and up to thirteen month rows in TtoD keyed 0..12. A posting reads
 * the header, the customer's settings and the month rows, fills in missing rows, adds the amounts,
 * may recompute the month's tax from the slips, carries balances forward along the fiscal months
 * and writes the result. LoadBook reads the ledgers of a run into memory in bulk through run
 * tables, and while a book is held the read and write steps use it for the keys it holds.
 * WriteBook then stores the posted ledgers in slices and drops the book, so later postings go
 * straight to the store.
 */
#include "billing/CustomerLedger.h"

#include "billing/PaymentKinds.h"
#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/WorkTables.h"

#include <map>
#include <set>
#include <stdexcept>

namespace {

// The fifteen month-row columns in the order of the Field values: readMonthRow, nullable and every
// insert and update bind values by position in this list.
const QString fieldList = QStringLiteral(
    "Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, "
    "NTotal, Point");

// A field whose bit is clear in setFields is written as NULL rather than as its value, so a column
// the store held as NULL stays NULL unless a posting set it.
Value nullable(const CustomerLedger::MonthRow &row, int f)
{
    return (row.setFields & (1u << f)) ? Value(row.values[f]) : Value();
}

// The receipt field that takes a new ledger's opening payments for a payment kind: the six
// receipt fields stand in the order of the kinds.
CustomerLedger::Field receiptField(int paymentKind)
{
    // For example, a kind of 1 gives Genkin and a kind of 3 gives Furikomi.
    return static_cast<CustomerLedger::Field>(CustomerLedger::Genkin + BookedPaymentKind(paymentKind).kind - 1);
}

} // namespace

// The row becomes dirty only when the value changes or the field was unset, so setting an equal
// value leaves an unchanged row out of the write.
void CustomerLedger::MonthRow::set(Field f, Currency v)
{
    const uint32_t bit = 1u << f;
    if ((setFields & bit) && values[f] == v)
        return;
    values[f] = v;
    setFields |= bit;
    dirty = true;
}

// Prepared once per CustomerLedger and reused with bind, step and reset; every ledger query is
// limited to NouCode = 0, and the payments query lists a customer's slips by descending slip
// number.
struct CustomerLedger::Statements
{
    explicit Statements(Database &db)
        : customer(db, QStringLiteral("SELECT Tor.Namae, Tor.TbnCode, Tbn.Namae, Tor.Sime, Tor.Zeituuchi, "
                                      "Tor.HsuType, Tor.Hsu FROM Tor LEFT JOIN Tbn ON Tbn.Code = Tor.TbnCode "
                                      "WHERE Tor.Code = ?"))
        , header(db, QStringLiteral("SELECT Zan FROM Tto WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"))
        , insertHeader(db, QStringLiteral("INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, "
                                          "Nendo, Zan, Sime, EigCode) VALUES (?, ?, ?, ?, 0, ' ', ?, ?, ?, ?)"))
        , updateHeader(db, QStringLiteral("UPDATE Tto SET Zan = ? WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"))
        , rows(db, QStringLiteral("SELECT Getudo, ") + fieldList
                       + QStringLiteral(" FROM TtoD WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? ORDER BY Getudo"))
        , insertRow(db, QStringLiteral("INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, ") + fieldList
                            + QStringLiteral(") VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        , updateRow(db, QStringLiteral("UPDATE TtoD SET Zenkaigaku = ?, Gaku = ?, HGaku = ?, NGaku = ?, KGaku = ?, "
                                       "Zeigaku = ?, KTotal = ?, Genkin = ?, Kogite = ?, Furikomi = ?, Tegata = ?, "
                                       "Sousai = ?, Chousei = ?, NTotal = ?, Point = ? "
                                       "WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"))
        , payments(db, QStringLiteral("SELECT Getudo, Ngaku FROM Dny WHERE TorCode = ? ORDER BY Dno DESC"))
        , slipTax(db, QStringLiteral("SELECT Dud.Zeiritu, SUM(Dud.UGaku), SUM(Dud.Zeigaku) FROM Dud INNER JOIN Dur "
                                     "ON Dur.Dno = Dud.Dno AND Dur.EigCode = Dud.EigCode "
                                     "WHERE Dud.TorCode = ? AND Dud.Getudo = ? AND Dud.EigCode = ? "
                                     "AND Dud.ZeiFlag = 0 AND Dur.Kubun = 0 GROUP BY Dud.Zeiritu"))
        , openingBalance(db, QStringLiteral("SELECT Getudo, Zan FROM SyokiZan WHERE TorCode = ?"))
    {
    }

    Statement customer, header, insertHeader, updateHeader, rows, insertRow, updateRow, payments, slipTax,
        openingBalance;
};

// The customer's name, class, closing day and tax settings as a posting needs them.
struct CustomerLedger::CustomerInfo
{
    // A single space, as customerInfo makes of an empty or null name, so an unknown customer
    // writes the same header text as a blank one.
    QString name = QStringLiteral(" ");
    QString className = QStringLiteral(" ");
    int classCode = 0;
    int closingDay = 0;
    int taxNotice = 0;
    int fractionUnit = 0;
    int rounding = 0;
};

// The ledgers of a run held in memory, with everything their postings read.
struct CustomerLedger::Book
{
    // A ledger held in the book: storedRows and headerStored record what the store had at load
    // time, which WriteBook uses to choose between update and insert.
    struct Ledger
    {
        Header header;
        MonthRows rows;
        bool headerStored = false; // the header was in the store when the book was read
        bool posted = false;
        int nendo = 0;             // of a header the book adds
        uint32_t storedRows = 0;   // bit per month key: the store held the row when the book was read
        uint32_t changedRows = 0;  // bit per month key: a posting changed the row
    };
    std::map<LedgerKey, Ledger> ledgers;
    std::map<int, CustomerInfo> customers;
    // Per customer, the opening payment of each month key, as takeOpeningPayment leaves it.
    std::map<int, std::array<std::optional<Currency>, 13>> openingPayments;
    std::map<int, std::pair<int, Currency>> openingBalances;
    std::map<TaxMonthKey, RateTotals> taxTotals;
    // The tax months loaded; a key here with no entry in taxTotals means the slips gave no lines,
    // not that the store must be asked.
    std::set<TaxMonthKey> taxMonths;

    // Null for a key the book was not loaded with; callers then fall through to the store.
    Ledger *find(int customer, int office)
    {
        auto it = ledgers.find({customer, office});
        return it == ledgers.end() ? nullptr : &it->second;
    }
};

CustomerLedger::CustomerLedger(Context &ctx)
    : m_ctx(ctx)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
{
}

CustomerLedger::~CustomerLedger() = default;

// With a book, a customer the book lacks gives the defaults without a query; without one, an
// unknown code also gives the defaults.
CustomerLedger::CustomerInfo CustomerLedger::readCustomer(int customer)
{
    if (m_book) {
        auto it = m_book->customers.find(customer);
        return it == m_book->customers.end() ? CustomerInfo{} : it->second;
    }
    Statement &q = m_st->customer;
    CustomerInfo info;
    q.bind(1, customer);
    if (q.step())
        info = customerInfo(q, 0);
    q.reset();
    return info;
}

// Without a stored header, exists stays false and Zan keeps its default, which makes write insert
// the header.
CustomerLedger::Header CustomerLedger::readHeader(int customer, int office)
{
    if (m_book)
        if (Book::Ledger *ledger = m_book->find(customer, office))
            return ledger->header;
    Header header;
    Statement &q = m_st->header;
    q.bindAll({customer, office});
    if (q.step()) {
        header.exists = true;
        header.Zan = q.column(0).toCurrency();
    }
    q.reset();
    return header;
}

// Rows with month keys outside 0..12 are skipped by readMonthRow.
CustomerLedger::MonthRows CustomerLedger::readRows(int customer, int office)
{
    if (m_book)
        if (Book::Ledger *ledger = m_book->find(customer, office))
            return ledger->rows;
    MonthRows rows;
    Statement &q = m_st->rows;
    q.bindAll({customer, office});
    while (q.step())
        readMonthRow(q, 0, rows);
    q.reset();
    return rows;
}

// Each month key holds the amount of its highest-numbered payment slip, or nothing when the month
// has none.
std::array<std::optional<Currency>, 13> CustomerLedger::readOpeningPayments(int customer)
{
    if (m_book) {
        auto it = m_book->openingPayments.find(customer);
        return it == m_book->openingPayments.end() ? std::array<std::optional<Currency>, 13>{} : it->second;
    }
    std::array<std::optional<Currency>, 13> opening{};
    Statement &q = m_st->payments;
    q.bind(1, customer);
    while (q.step())
        takeOpeningPayment(q, 0, opening);
    q.reset();
    return opening;
}

// The registered-dealer setting is read on the first call and kept for the life of this object;
// PostCustomerMonth dereferences it right after this call.
RateTotals CustomerLedger::readTaxTotals(int customer, int monthKey, int office)
{
    if (!m_registeredDealer)
        m_registeredDealer = DealerRegistered(m_ctx.YearDatabase);
    // The book answers only for months LoadBook was given; any other month reads the slips from
    // the store even while a book is held.
    if (m_book && m_book->taxMonths.count({customer, monthKey, office}) != 0) {
        auto it = m_book->taxTotals.find({customer, monthKey, office});
        return it == m_book->taxTotals.end() ? RateTotals{} : it->second;
    }
    Statement &q = m_st->slipTax;
    q.bindAll({customer, monthKey, office});
    RateTotals totals;
    while (q.step())
        totals.add(q.column(0).toCurrency(), q.column(1).toCurrency(), q.column(2).toCurrency());
    q.reset();
    return totals;
}

// The first SyokiZan row of the customer, as a month key and an amount, or nothing.
std::optional<std::pair<int, Currency>> CustomerLedger::readOpeningBalance(int customer)
{
    if (m_book) {
        auto it = m_book->openingBalances.find(customer);
        if (it == m_book->openingBalances.end())
            return std::nullopt;
        return it->second;
    }
    Statement &q = m_st->openingBalance;
    std::optional<std::pair<int, Currency>> balance;
    q.bind(1, customer);
    if (q.step())
        balance = std::make_pair(q.column(0).toInt(), q.column(1).toCurrency());
    q.reset();
    return balance;
}

void CustomerLedger::PostCustomerMonth(int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey,
                                       int office, int slipTaxFlag)
{
    // Checked before anything is read, since rows is indexed by the key.
    if (monthKey < 0 || monthKey > 12)
        throw std::out_of_range("month key outside 0..12");

    Header header = readHeader(customer, office);
    // Read only when a header is added or the tax is recomputed: a payment into an
    // existing ledger needs neither.
    CustomerInfo info;
    // Left at the defaults otherwise; write uses it only to insert a header, and the tax rule only
    // when slipTaxFlag is 0.
    if (!header.exists || slipTaxFlag == 0)
        info = readCustomer(customer);

    MonthRows rows = readRows(customer, office);

    // Missing month rows start with the month's opening payment: the highest-numbered
    // payment slip of that month, not the sum.
    bool anyMissing = false;
    for (const MonthRow &row : rows)
        anyMissing = anyMissing || !row.exists;
    // Every missing row is created and marked dirty, because set marks a field set and the row
    // dirty even for a zero, so after the first posting all thirteen rows exist. For example, with
    // kind 1 and month 4's highest-numbered slip at 5000, row 4 gets Genkin 5000 and NTotal 5000.
    if (anyMissing) {
        const std::array<std::optional<Currency>, 13> opening = readOpeningPayments(customer);
        const Field receipt = receiptField(paymentKind);
        for (int key = 0; key <= 12; ++key) {
            MonthRow &row = rows[key];
            if (row.exists)
                continue;
            row.exists = true;
            const Currency amount = opening[key].value_or(Currency());
            row.set(receipt, amount);
            row.set(NTotal, amount);
        }
    }

    // The posting itself.
    MonthRow &row = rows[monthKey];
    // The parts are added, but KTotal and NTotal are recomputed from their parts rather than
    // added, so they always equal the sums; Gaku 1000 and HGaku 200 give KTotal 1200 whatever it
    // held.
    row.set(Gaku, row.get(Gaku) + amounts.Gaku);
    row.set(HGaku, row.get(HGaku) + amounts.HGaku);
    row.set(NGaku, row.get(NGaku) + amounts.NGaku);
    row.set(KGaku, row.get(KGaku) + amounts.KGaku);
    row.set(Zeigaku, row.get(Zeigaku) + amounts.Zeigaku);
    row.set(KTotal, row.get(Gaku) + row.get(HGaku) + row.get(NGaku) + row.get(KGaku));
    row.set(Genkin, row.get(Genkin) + amounts.Genkin);
    row.set(Kogite, row.get(Kogite) + amounts.Kogite);
    row.set(Furikomi, row.get(Furikomi) + amounts.Furikomi);
    row.set(Tegata, row.get(Tegata) + amounts.Tegata);
    row.set(Sousai, row.get(Sousai) + amounts.Sousai);
    row.set(Chousei, row.get(Chousei) + amounts.Chousei);
    row.set(NTotal, row.get(Genkin) + row.get(Kogite) + row.get(Furikomi) + row.get(Tegata) + row.get(Sousai)
                        + row.get(Chousei));
    row.set(Point, row.get(Point) + amounts.Point);

    // Taxable slip lines: the month's tax comes from the slips, by the customer's tax rule.
    if (slipTaxFlag == 0) {
        // The slip tax replaces the Zeigaku the posting just added rather than adding to it.
        RateTotals totals = readTaxTotals(customer, monthKey, office);
        const CustomerTaxRule rule{info.taxNotice, info.fractionUnit, info.rounding, *m_registeredDealer};
        row.set(Zeigaku, rule.monthTax(totals));
    }

    // Every posting re-runs the chain, so a change in one month reaches the following months'
    // carried balances and the header's balance before the write.
    CarryForwardBalances(header, rows, customer);
    write(customer, office, monthKey, info, header, rows);
}

void CustomerLedger::write(int customer, int office, int monthKey, const CustomerInfo &info, const Header &header,
                           MonthRows &rows)
{
    const OperatingSettings &s = m_ctx.settings;
    // Months before the fiscal start month fall in the following year: with a start month of 4,
    // key 2 gives FiscalYear + 1 while keys 0 and 5 give FiscalYear.
    const int nendo = (monthKey != 0 && monthKey < s.FiscalStartMonth) ? s.FiscalYear + 1 : s.FiscalYear;
    // With a book, nothing is written: the changed bits are gathered, stored is set for existing
    // rows and dirty cleared, so later postings in the run see these rows as they are.
    if (m_book) {
        if (Book::Ledger *ledger = m_book->find(customer, office)) {
            if (!ledger->header.exists)
                ledger->nendo = nendo; // the header the book adds takes the year of its first posting
            ledger->header = header;
            // Marked as existing so a later posting in the run neither reads the customer again
            // for the header nor resets nendo.
            ledger->header.exists = true;
            for (int key = 0; key <= 12; ++key) {
                MonthRow &r = rows[key];
                if (r.dirty)
                    ledger->changedRows |= 1u << key;
                r.stored = r.stored || r.exists;
                r.dirty = false;
            }
            ledger->rows = rows;
            ledger->posted = true;
            return;
        }
    }
    // Only dirty rows are written. An update binds the fields and then the key, an insert the key
    // and then the fields, matching the placeholder order of each statement.
    Statements &st = *m_st;
    for (int key = 0; key <= 12; ++key) {
        MonthRow &r = rows[key];
        if (!r.dirty)
            continue;
        Statement &w = r.stored ? st.updateRow : st.insertRow;
        int i = 1;
        if (!r.stored) {
            w.bind(i++, customer);
            w.bind(i++, office);
            w.bind(i++, key);
        }
        for (int f = 0; f < FieldCount; ++f)
            w.bind(i++, nullable(r, f));
        if (r.stored) {
            w.bind(i++, customer);
            w.bind(i++, office);
            w.bind(i++, key);
        }
        w.run();
        w.reset();
    }

    // The insert relies on info having been read, which PostCustomerMonth does whenever the header
    // does not exist.
    if (header.exists) {
        st.updateHeader.bindAll({header.Zan, customer, office});
        st.updateHeader.run();
        st.updateHeader.reset();
    } else {
        st.insertHeader.bindAll(
            {customer, info.name, info.classCode, info.className, nendo, header.Zan, info.closingDay, office});
        st.insertHeader.run();
        st.insertHeader.reset();
    }
}

// Sets each existing month's Zenkaigaku to the closing of the previous existing month along
// NextMonthKey, from the chain's start to the fiscal end month, and sets the header's Zan to the
// end month's closing.
void CustomerLedger::CarryForwardBalances(Header &header, MonthRows &rows, int customer)
{
    const OperatingSettings &s = m_ctx.settings;
    // Start and end months come from the company record; anything else has no chain.
    if (s.FiscalStartMonth < 1 || s.FiscalStartMonth > 12 || s.FiscalEndMonth < 1 || s.FiscalEndMonth > 12)
        return;

    int start = s.FiscalStartMonth;
    Currency opening;
    // A zero opening balance is treated as absent: the start month it names is then ignored as
    // well.
    if (const auto balance = readOpeningBalance(customer)) {
        start = balance->first;
        opening = balance->second;
        if (start < 0 || start > 12)
            start = s.FiscalStartMonth; // the ledger screen admits no other month
    }

    int m = s.FiscalStartMonth;
    if (!opening.isZero()) {
        m = start;
        if (rows[m].exists)
            rows[m].set(Zenkaigaku, opening);
    } else if (rows[0].exists && rows[s.FiscalStartMonth].exists) {
        rows[s.FiscalStartMonth].set(Zenkaigaku, rows[0].closing());
    }

    // Thirteen steps walk the whole chain; the bound also stops a chain whose settings
    // never reach the end month.
    for (int steps = 0; !rows[m].exists && steps < 13; ++steps)
        m = NextMonthKey(m, s);
    if (!rows[m].exists)
        return;
    Currency closing = rows[m].closing();
    // Months without a row are skipped and the running closing passes over them to the next
    // existing row.
    for (int steps = 0; m != s.FiscalEndMonth && steps < 13; ++steps) {
        m = NextMonthKey(m, s);
        if (!rows[m].exists)
            continue;
        rows[m].set(Zenkaigaku, closing);
        closing = rows[m].closing();
    }
    // The header's balance changes only when the walk reached the end month and that month has a
    // row.
    if (m == s.FiscalEndMonth && rows[m].exists)
        header.Zan = closing;
}

// Reads seven columns from `first` on, in the order of the customer statement's select, so
// LoadBook's query with a leading Tor.Code can reuse it with `first` set to 1.
CustomerLedger::CustomerInfo CustomerLedger::customerInfo(const Statement &q, int first)
{
    CustomerInfo info;
    info.name = EmptyToSpace(NullToEmpty(q.column(first)));
    info.classCode = q.column(first + 1).toInt();
    info.className = EmptyToSpace(NullToEmpty(q.column(first + 2)));
    info.closingDay = q.column(first + 3).toInt();
    info.taxNotice = q.column(first + 4).toInt();
    info.fractionUnit = q.column(first + 5).toInt();
    info.rounding = q.column(first + 6).toInt();
    return info;
}

// The value is kept even for a NULL column, but only non-null columns set their bit, so nullable
// writes NULL back for them.
void CustomerLedger::readMonthRow(const Statement &q, int first, MonthRows &rows)
{
    const int key = q.column(first).toInt();
    if (key < 0 || key > 12)
        return; // rows the annual update keeps outside the thirteen months
    MonthRow &row = rows[key];
    row.exists = row.stored = true;
    for (int f = 0; f < FieldCount; ++f) {
        const Value v = q.column(first + 1 + f);
        row.values[f] = v.toCurrency();
        if (!v.isNull())
            row.setFields |= 1u << f;
    }
}

// Relies on the rows arriving by descending slip number, per customer, so the first amount seen
// for a month key wins.
void CustomerLedger::takeOpeningPayment(const Statement &q, int first, std::array<std::optional<Currency>, 13> &opening)
{
    const int key = q.column(first).toInt();
    if (key < 0 || key > 12 || opening[key])
        return; // the highest-numbered slip of the month came first
    opening[key] = q.column(first + 1).toCurrency();
}

namespace {

// %1 is the table whose TorCode and EigCode are looked up in BookLedgers.
const QString inBookLedgers = QStringLiteral(
    "EXISTS (SELECT 1 FROM BookLedgers B WHERE B.TorCode = %1.TorCode AND B.EigCode = %1.EigCode)");

} // namespace

// Only the keys in `ledgers` go into the book, and each gets an entry even without a stored
// header, so its postings stay in memory; postings for other keys go to the store. A second
// LoadBook replaces the book, so WriteBook must come first for its postings to reach the store.
void CustomerLedger::LoadBook(const std::vector<LedgerKey> &ledgers, const std::vector<TaxMonthKey> &taxMonths)
{
    Database &db = m_ctx.YearDatabase;
    m_book = std::make_unique<Book>();
    Book &book = *m_book;
    std::vector<Value> keys;
    for (const LedgerKey &k : ledgers) {
        if (book.ledgers.count(k) != 0)
            continue;
        // Creates the empty ledger for the key; duplicate keys are skipped above so each is
        // inserted into BookLedgers once.
        book.ledgers[k];
        keys.insert(keys.end(), {k.customer, k.office});
    }
    OpenRunTable(db, QStringLiteral("BookLedgers"), QStringLiteral("TorCode INTEGER, EigCode INTEGER, Zan BIGINT"));
    // Rows of the ledger tables and slips look their key up here: an index, or each of them
    // would read the whole table.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS BookLedgersKey ON BookLedgers (TorCode, EigCode)"));
    InsertRows(db, QStringLiteral("INSERT INTO BookLedgers (TorCode, EigCode)"), 2, keys);
    keys.clear();
    for (const TaxMonthKey &k : taxMonths)
        if (book.taxMonths.insert(k).second)
            keys.insert(keys.end(), {k.customer, k.monthKey, k.office});
    OpenRunTable(db, QStringLiteral("BookTaxMonths"),
                 QStringLiteral("TorCode INTEGER, Getudo INTEGER, EigCode INTEGER"));
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS BookTaxMonthsKey ON BookTaxMonths (TorCode, Getudo, EigCode)"));
    InsertRows(db, QStringLiteral("INSERT INTO BookTaxMonths (TorCode, Getudo, EigCode)"), 3, keys);
    // Done after the run tables are filled and before the queries that join them.
    RefreshPlannerStatistics(db, {u"BookLedgers"_qs, u"BookTaxMonths"_qs});

    // A customer with several offices appears once.
    const QString bookCustomers = QStringLiteral("(SELECT DISTINCT TorCode FROM BookLedgers)");
    {
        Statement q(db, QStringLiteral("SELECT Tor.Code, Tor.Namae, Tor.TbnCode, Tbn.Namae, Tor.Sime, Tor.Zeituuchi, "
                                       "Tor.HsuType, Tor.Hsu FROM Tor LEFT JOIN Tbn ON Tbn.Code = Tor.TbnCode "
                                       "WHERE Tor.Code IN ")
                            + bookCustomers);
        while (q.step())
            book.customers.try_emplace(q.column(0).toInt(), customerInfo(q, 1));
    }
    {
        Statement q(db, QStringLiteral("SELECT TorCode, EigCode, Zan FROM Tto WHERE NouCode = 0 AND ")
                            + inBookLedgers.arg(u"Tto"_qs));
        while (q.step()) {
            Book::Ledger &ledger = book.ledgers[{q.column(0).toInt(), q.column(1).toInt()}];
            ledger.header.exists = ledger.headerStored = true;
            ledger.header.Zan = q.column(2).toCurrency();
        }
    }
    {
        Statement q(db, QStringLiteral("SELECT TorCode, EigCode, Getudo, ") + fieldList
                            + QStringLiteral(" FROM TtoD WHERE NouCode = 0 AND ") + inBookLedgers.arg(u"TtoD"_qs)
                            + QStringLiteral(" ORDER BY TorCode, EigCode, Getudo"));
        while (q.step())
            readMonthRow(q, 2, book.ledgers[{q.column(0).toInt(), q.column(1).toInt()}].rows);
        // The stored bits are taken from the rows as read, before any posting can set stored on
        // rows it adds.
        for (auto &[key, ledger] : book.ledgers)
            for (int monthKey = 0; monthKey <= 12; ++monthKey)
                if (ledger.rows[monthKey].stored)
                    ledger.storedRows |= 1u << monthKey;
    }
    {
        Statement q(db, QStringLiteral("SELECT TorCode, Getudo, Ngaku FROM Dny WHERE TorCode IN ") + bookCustomers
                            + QStringLiteral(" ORDER BY TorCode, Dno DESC"));
        // Ordering by customer and then descending slip number keeps takeOpeningPayment's rule
        // that the highest-numbered slip of a month is taken.
        while (q.step())
            takeOpeningPayment(q, 1, book.openingPayments[q.column(0).toInt()]);
    }
    {
        Statement q(db, QStringLiteral("SELECT TorCode, Getudo, Zan FROM SyokiZan WHERE TorCode IN ") + bookCustomers);
        while (q.step())
            book.openingBalances.try_emplace(q.column(0).toInt(), q.column(1).toInt(), q.column(2).toCurrency());
    }
    if (!book.taxMonths.empty()) { // without months to tax (payments) the slips are not read
        Statement q(db, QStringLiteral(
                            "SELECT Dud.TorCode, Dud.Getudo, Dud.EigCode, Dud.Zeiritu, SUM(Dud.UGaku), SUM(Dud.Zeigaku) "
                            "FROM Dud INNER JOIN Dur ON Dur.Dno = Dud.Dno AND Dur.EigCode = Dud.EigCode "
                            "WHERE Dud.ZeiFlag = 0 AND Dur.Kubun = 0 AND EXISTS (SELECT 1 FROM BookTaxMonths T "
                            "WHERE T.TorCode = Dud.TorCode AND T.Getudo = Dud.Getudo AND T.EigCode = Dud.EigCode) "
                            "GROUP BY Dud.TorCode, Dud.Getudo, Dud.EigCode, Dud.Zeiritu"));
        while (q.step())
            book.taxTotals[{q.column(0).toInt(), q.column(1).toInt(), q.column(2).toInt()}].add(
                q.column(3).toCurrency(), q.column(4).toCurrency(), q.column(5).toCurrency());
    }
}

void CustomerLedger::WriteBook()
{
    if (!m_book)
        return;
    // Taken out first, so m_book is null from here on.
    const std::unique_ptr<Book> book = std::move(m_book); // postings from here on use the store
    Database &db = m_ctx.YearDatabase;
    // The BookRows columns and the SET list are built from fieldList, giving "Zenkaigaku =
    // B.Zenkaigaku, Gaku = B.Gaku" and so on.
    QString rowColumns = QStringLiteral("TorCode INTEGER, EigCode INTEGER, Getudo INTEGER");
    QString setRow;
    for (const QString &field : fieldList.split(u", "_qs)) {
        rowColumns += u", "_qs + field + u" BIGINT"_qs;
        setRow += (setRow.isEmpty() ? QString() : u", "_qs) + field + u" = B."_qs + field;
    }
    OpenRunTable(db, QStringLiteral("BookRows"), rowColumns);
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS BookRowsKey ON BookRows (TorCode, EigCode, Getudo)"));

    // The ledgers posted are written a slice at a time, so that a run over every customer
    // never holds all its rows twice (in the book and as values to write).
    constexpr int ledgersPerSlice = 1000;
    std::vector<Value> balances, headers, changedRows, addedRows;
    bool grew = false; // rows were added (a store's first postings)
    // Writes the collected values and clears them. BookLedgers now holds only this slice's posted
    // ledgers, so the header update touches only those whose header the store already had; the new
    // headers are inserted after it with their balance.
    const auto writeSlice = [&] {
        if (balances.empty())
            return;
        // The balances of the ledgers posted, the headers the store has taking theirs.
        db.execute(QStringLiteral("DELETE FROM BookLedgers"));
        InsertRows(db, QStringLiteral("INSERT INTO BookLedgers (TorCode, EigCode, Zan)"), 3, balances);
        RefreshPlannerStatistics(db, {u"BookLedgers"_qs});
        db.execute(QStringLiteral("UPDATE Tto SET Zan = (SELECT B.Zan FROM BookLedgers B WHERE B.TorCode = "
                                  "Tto.TorCode AND B.EigCode = Tto.EigCode) WHERE NouCode = 0 AND ")
                   + inBookLedgers.arg(u"Tto"_qs));
        InsertRows(db, QStringLiteral("INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, "
                                      "Nendo, Zan, Sime, EigCode)"),
                   10, headers);
        // Month rows the store had and a posting changed are updated in place (their keys
        // stay, so the indexes are not touched); rows a posting added are inserted.
        if (!changedRows.empty()) {
            db.execute(QStringLiteral("DELETE FROM BookRows"));
            // The values per row are the key of three columns followed by the fields, in BookRows'
            // column order.
            InsertRows(db, QStringLiteral("INSERT INTO BookRows (TorCode, EigCode, Getudo, ") + fieldList + u')',
                       3 + FieldCount, changedRows);
            RefreshPlannerStatistics(db, {u"BookRows"_qs});
            db.execute(u"UPDATE TtoD SET "_qs + setRow
                       + u" FROM BookRows B WHERE B.TorCode = TtoD.TorCode AND B.EigCode = TtoD.EigCode "
                         u"AND B.Getudo = TtoD.Getudo AND TtoD.NouCode = 0"_qs);
        }
        // Added rows carry NouCode as well, hence four key columns before the fields.
        InsertRows(db, QStringLiteral("INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, ") + fieldList + u')',
                   4 + FieldCount, addedRows);
        grew = grew || !addedRows.empty();
        balances.clear();
        headers.clear();
        changedRows.clear();
        addedRows.clear();
    };

    int inSlice = 0;
    // Ledgers the book loaded but no posting reached are left as they are.
    for (const auto &[key, ledger] : book->ledgers) {
        if (!ledger.posted)
            continue;
        balances.insert(balances.end(), {key.customer, key.office, ledger.header.Zan});
        if (!ledger.headerStored) {
            const auto found = book->customers.find(key.customer);
            const CustomerInfo info = found == book->customers.end() ? CustomerInfo{} : found->second;
            // The values follow insertHeader's column list, with NouCode 0 and NouNamae a space.
            headers.insert(headers.end(), {key.customer, info.name, info.classCode, info.className, 0, u" "_qs,
                                           ledger.nendo, ledger.header.Zan, info.closingDay, key.office});
        }
        for (int monthKey = 0; monthKey <= 12; ++monthKey) {
            const MonthRow &r = ledger.rows[monthKey];
            const uint32_t bit = 1u << monthKey;
            // Insert or update is chosen by what the store held at load time; a row that was
            // stored and that no posting changed is not written.
            const bool added = (ledger.storedRows & bit) == 0;
            if (!r.exists || (!added && (ledger.changedRows & bit) == 0))
                continue;
            std::vector<Value> &to = added ? addedRows : changedRows;
            to.emplace_back(key.customer);
            if (added)
                to.emplace_back(0); // NouCode
            to.insert(to.end(), {key.office, monthKey});
            for (int f = 0; f < FieldCount; ++f)
                to.push_back(nullable(r, f));
        }
        // Every thousand posted ledgers are written out; the last call below writes the rest, and
        // writeSlice does nothing when no ledger was posted.
        if (++inSlice == ledgersPerSlice) {
            writeSlice();
            inSlice = 0;
        }
    }
    writeSlice();
    if (grew) // the next run joins the ledger tables as they are now
        RefreshPlannerStatistics(db, {u"Tto"_qs, u"TtoD"_qs});
}

// A new CustomerLedger without a book, so the posting goes straight to the store and the
// statements are prepared again on each call.
void PostCustomerMonth(Context &ctx, int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey,
                       int office, int slipTaxFlag)
{
    CustomerLedger ledger(ctx);
    ledger.PostCustomerMonth(customer, paymentKind, amounts, monthKey, office, slipTaxFlag);
}

// The posting still creates the missing month rows, reruns the chain and writes, without changing
// any amount.
void CompleteLedgerChain(Context &ctx, int customer, int office)
{
    // A posting of nothing into the fiscal start month: every posting ends with the chain.
    LedgerAmounts nothing;
    ClearLedgerAmounts(nothing);
    const int start = ctx.settings.FiscalStartMonth >= 1 && ctx.settings.FiscalStartMonth <= 12
                          ? ctx.settings.FiscalStartMonth
                          : 0;
    // With slipTaxFlag 1 the tax is not recomputed, and a start month out of range falls back to
    // key 0 so the posting is not rejected.
    PostCustomerMonth(ctx, customer, 0, nothing, start, office, 1);
}
