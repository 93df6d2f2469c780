#include "billing/CustomerLedger.h"

#include "billing/PaymentKinds.h"
#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <stdexcept>

namespace {

const QString fieldList = QStringLiteral(
    "Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, "
    "NTotal, Point");

Value nullable(const CustomerLedger::MonthRow &row, int f)
{
    return (row.setFields & (1u << f)) ? Value(row.values[f]) : Value();
}

// The receipt field that takes a new ledger's opening payments for a payment kind: the six
// receipt fields stand in the order of the kinds.
CustomerLedger::Field receiptField(int paymentKind)
{
    return static_cast<CustomerLedger::Field>(CustomerLedger::Genkin + BookedPaymentKind(paymentKind).kind - 1);
}

} // namespace

void CustomerLedger::MonthRow::set(Field f, Currency v)
{
    const uint32_t bit = 1u << f;
    if ((setFields & bit) && values[f] == v)
        return;
    values[f] = v;
    setFields |= bit;
    dirty = true;
}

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

CustomerLedger::CustomerLedger(Context &ctx)
    : m_ctx(ctx)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
{
}

CustomerLedger::~CustomerLedger() = default;

void CustomerLedger::PostCustomerMonth(int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey,
                                       int office, int slipTaxFlag)
{
    if (monthKey < 0 || monthKey > 12)
        throw std::out_of_range("month key outside 0..12");
    const OperatingSettings &s = m_ctx.settings;
    Statements &st = *m_st;

    Header header;
    st.header.bindAll({customer, office});
    if (st.header.step()) {
        header.exists = true;
        header.Zan = st.header.column(0).toCurrency();
    }
    st.header.reset();

    // The customer's name, class, closing day and tax settings.
    QString customerName = QStringLiteral(" ");
    QString className = QStringLiteral(" ");
    int classCode = 0;
    int closingDay = 0;
    int taxNotice = 0;
    int fractionUnit = 0;
    int rounding = 0;
    // Read only when a header is added or the tax is recomputed: a payment into an
    // existing ledger needs neither.
    if (!header.exists || slipTaxFlag == 0) {
        st.customer.bind(1, customer);
        if (st.customer.step()) {
            customerName = EmptyToSpace(NullToEmpty(st.customer.column(0)));
            classCode = st.customer.column(1).toInt();
            className = EmptyToSpace(NullToEmpty(st.customer.column(2)));
            closingDay = st.customer.column(3).toInt();
            taxNotice = st.customer.column(4).toInt();
            fractionUnit = st.customer.column(5).toInt();
            rounding = st.customer.column(6).toInt();
        }
        st.customer.reset();
    }

    MonthRows rows;
    st.rows.bindAll({customer, office});
    while (st.rows.step()) {
        const int key = st.rows.column(0).toInt();
        if (key < 0 || key > 12)
            continue; // rows the annual update keeps outside the thirteen months
        MonthRow &row = rows[key];
        row.exists = row.stored = true;
        for (int f = 0; f < FieldCount; ++f) {
            const Value v = st.rows.column(f + 1);
            row.values[f] = v.toCurrency();
            if (!v.isNull())
                row.setFields |= 1u << f;
        }
    }
    st.rows.reset();

    // Missing month rows start with the month's opening payment: the highest-numbered
    // payment slip of that month, not the sum.
    bool anyMissing = false;
    for (const MonthRow &row : rows)
        anyMissing = anyMissing || !row.exists;
    if (anyMissing) {
        std::array<Currency, 13> opening{};
        std::array<bool, 13> seen{};
        st.payments.bind(1, customer);
        while (st.payments.step()) {
            const int key = st.payments.column(0).toInt();
            if (key < 0 || key > 12 || seen[key])
                continue;
            seen[key] = true;
            opening[key] = st.payments.column(1).toCurrency();
        }
        st.payments.reset();
        const Field receipt = receiptField(paymentKind);
        for (int key = 0; key <= 12; ++key) {
            MonthRow &row = rows[key];
            if (row.exists)
                continue;
            row.exists = true;
            row.set(receipt, opening[key]);
            row.set(NTotal, opening[key]);
        }
    }

    // The posting itself.
    MonthRow &row = rows[monthKey];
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
        if (!m_registeredDealer)
            m_registeredDealer = DealerRegistered(m_ctx.YearDatabase);
        st.slipTax.bindAll({customer, monthKey, office});
        RateTotals totals;
        while (st.slipTax.step())
            totals.add(st.slipTax.column(0).toCurrency(), st.slipTax.column(1).toCurrency(),
                       st.slipTax.column(2).toCurrency());
        st.slipTax.reset();
        const CustomerTaxRule rule{taxNotice, fractionUnit, rounding, *m_registeredDealer};
        row.set(Zeigaku, rule.monthTax(totals));
    }

    CarryForwardBalances(header, rows, customer);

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

    if (header.exists) {
        st.updateHeader.bindAll({header.Zan, customer, office});
        st.updateHeader.run();
        st.updateHeader.reset();
    } else {
        const int nendo = (monthKey != 0 && monthKey < s.FiscalStartMonth) ? s.FiscalYear + 1 : s.FiscalYear;
        st.insertHeader.bindAll({customer, customerName, classCode, className, nendo, header.Zan, closingDay, office});
        st.insertHeader.run();
        st.insertHeader.reset();
    }
}

void CustomerLedger::CarryForwardBalances(Header &header, MonthRows &rows, int customer)
{
    const OperatingSettings &s = m_ctx.settings;
    Statements &st = *m_st;
    // Start and end months come from the company record; anything else has no chain.
    if (s.FiscalStartMonth < 1 || s.FiscalStartMonth > 12 || s.FiscalEndMonth < 1 || s.FiscalEndMonth > 12)
        return;

    int start = s.FiscalStartMonth;
    Currency opening;
    st.openingBalance.bind(1, customer);
    if (st.openingBalance.step()) {
        start = st.openingBalance.column(0).toInt();
        opening = st.openingBalance.column(1).toCurrency();
        if (start < 0 || start > 12)
            start = s.FiscalStartMonth; // the ledger screen admits no other month
    }
    st.openingBalance.reset();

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
    for (int steps = 0; m != s.FiscalEndMonth && steps < 13; ++steps) {
        m = NextMonthKey(m, s);
        if (!rows[m].exists)
            continue;
        rows[m].set(Zenkaigaku, closing);
        closing = rows[m].closing();
    }
    if (m == s.FiscalEndMonth && rows[m].exists)
        header.Zan = closing;
}

void PostCustomerMonth(Context &ctx, int customer, int paymentKind, const LedgerAmounts &amounts, int monthKey,
                       int office, int slipTaxFlag)
{
    CustomerLedger ledger(ctx);
    ledger.PostCustomerMonth(customer, paymentKind, amounts, monthKey, office, slipTaxFlag);
}

void CompleteLedgerChain(Context &ctx, int customer, int office)
{
    // A posting of nothing into the fiscal start month: every posting ends with the chain.
    LedgerAmounts nothing;
    ClearLedgerAmounts(nothing);
    const int start = ctx.settings.FiscalStartMonth >= 1 && ctx.settings.FiscalStartMonth <= 12
                          ? ctx.settings.FiscalStartMonth
                          : 0;
    PostCustomerMonth(ctx, customer, 0, nothing, start, office, 1);
}
