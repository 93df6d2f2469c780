#include "billing/InvoiceData.h"

#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "store/Normalisers.h"
#include "store/Statement.h"


BillingPeriod::BillingPeriod(const OperatingSettings &settings, int month, int closingDay)
{
    const int year = CalendarYearOfMonthKey(month, settings);
    PeriodFrom = BillingPeriodStart(year, month, closingDay);
    PeriodTo = BillingPeriodEnd(year, month, closingDay);
}

struct InvoiceReader::Statements
{
    explicit Statements(Database &db)
        : customer(db, QStringLiteral("SELECT Namae, RCode, Zeituuchi, HsuType, Hsu, CkuCode FROM Tor WHERE Code = ?"))
        , days(db, QStringLiteral("SELECT HinCode, ZeiFlag, COALESCE(Zeiritu, ?), Hizuke, SUM(Suu) FROM Dud "
                                  "WHERE TorCode = ? AND Hizuke >= ? AND Hizuke <= ? "
                                  "GROUP BY 1, 2, 3, 4 ORDER BY 1 NULLS FIRST, 2 NULLS FIRST, 3 DESC, 4"))
        , product(db, QStringLiteral("SELECT Namae, TniCode, Teika, Uri1, Uri2, Uri3, Uri4, Uri5 FROM Hin WHERE Code = ?"))
        , ledger(db, QStringLiteral("SELECT SUM(Zenkaigaku), SUM(Gaku), SUM(HGaku), SUM(NGaku), SUM(KGaku), "
                                    "SUM(Zeigaku), SUM(NTotal) FROM TtoD "
                                    "WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"))
        , opening(db, QStringLiteral("SELECT Getudo FROM SyokiZan WHERE TorCode = ?"))
        , issuer(db, QStringLiteral("SELECT Kaisya, TorokuNo FROM Com"))
    {
    }

    Statement customer, days, product, ledger, opening, issuer;
};

InvoiceReader::InvoiceReader(Context &ctx)
    : m_ctx(ctx)
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
{
}

InvoiceReader::~InvoiceReader() = default;

int InvoiceReader::openingMonth(int customer)
{
    Statement &q = m_st->opening;
    q.bind(1, customer);
    const int month = q.step() ? q.column(0).toInt() : 0;
    q.reset();
    return month;
}

namespace {

struct LedgerMonth
{
    Currency Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, NTotal;
};

LedgerMonth readLedgerMonth(Statement &q, int customer, int office, int monthKey)
{
    LedgerMonth m;
    q.bindAll({customer, office, monthKey});
    if (q.step()) {
        m.Zenkaigaku = q.column(0).toCurrency();
        m.Gaku = q.column(1).toCurrency();
        m.HGaku = q.column(2).toCurrency();
        m.NGaku = q.column(3).toCurrency();
        m.KGaku = q.column(4).toCurrency();
        m.Zeigaku = q.column(5).toCurrency();
        m.NTotal = q.column(6).toCurrency();
    }
    q.reset();
    return m;
}

} // namespace

bool InvoiceReader::Gather(InvoiceData &data, int customer, int month, int closingDay)
{
    const OperatingSettings &s = m_ctx.settings;
    Statements &st = *m_st;

    data = InvoiceData{};
    data.customer = customer;
    data.month = month;
    data.period = BillingPeriod(s, month, closingDay);
    data.openingMonth = openingMonth(customer);
    if (st.issuer.step()) {
        data.issuerName = NullToEmpty(st.issuer.column(0)).trimmed();
        data.registrationNumber = NullToEmpty(st.issuer.column(1)).trimmed();
    }
    st.issuer.reset();

    st.customer.bind(1, customer);
    if (st.customer.step()) {
        data.customerFound = true;
        data.customerName = NullToEmpty(st.customer.column(0));
        data.priceLevel = st.customer.column(1).toInt();
        data.taxNotice = st.customer.column(2).toInt();
        data.fractionUnit = st.customer.column(3).toInt();
        data.rounding = st.customer.column(4).toInt();
        data.district = st.customer.column(5).toInt();
    } else {
        data.customerName = QStringLiteral("該当得意先無");
    }
    st.customer.reset();

    // The month's quantities: one row per product, tax flag and day, pivoted into the days.
    const BillingPeriod &period = data.period;
    // Lines written before the rates were kept on them count at the standard rate.
    st.days.bindAll({s.TaxRate, customer, Value(period.PeriodFrom), Value(period.PeriodTo)});
    InvoiceRow *row = nullptr;
    QString rowCode;
    while (st.days.step()) {
        const QString code = NullToEmpty(st.days.column(0));
        const int flag = st.days.column(1).toInt();
        const Currency rate = st.days.column(2).toCurrency();
        if (!row || code != rowCode || flag != row->taxFlag || rate != row->taxRate) {
            data.rows.emplace_back();
            row = &data.rows.back();
            rowCode = code;
            row->productCode = ProductCodeKey(code);
            row->taxFlag = flag;
            row->taxRate = rate;
            for (int d = 0; d < InvoiceDays; ++d)
                row->days[d] = period.contains(d) ? 0 : NoInvoiceDay;
        }
        const int d = static_cast<int>(period.PeriodFrom.daysTo(st.days.column(3).toDate()));
        if (period.contains(d))
            row->days[d] += st.days.column(4).toInt64();
    }
    st.days.reset();

    for (InvoiceRow &r : data.rows) {
        st.product.bind(1, r.productCode);
        if (st.product.step()) {
            r.productName = NullToEmpty(st.product.column(0));
            if (r.productName.isEmpty())
                r.productName = QStringLiteral(" "); // a nameless product still holds its row
            r.unit = st.product.column(1).toInt();
            if (data.priceLevel >= 0 && data.priceLevel <= 5)
                r.unitPrice = st.product.column(2 + data.priceLevel).toCurrency();
        } else {
            r.productName = QStringLiteral("NoMatch");
        }
        st.product.reset();
    }

    // Previous balance and payment from the ledger.
    const int office = s.SalesOfficeCode;
    if (month == s.FiscalStartMonth || month == data.openingMonth) {
        data.previousBalance = readLedgerMonth(st.ledger, customer, office, month).Zenkaigaku;
        data.previousPayment = Currency();
        if (month == s.FiscalStartMonth) {
            const LedgerMonth opening = readLedgerMonth(st.ledger, customer, office, 0);
            data.previousBalance = opening.Zenkaigaku;
            data.previousPayment = opening.NTotal;
        }
    } else {
        const int toMonth = period.PeriodTo.isValid() ? period.PeriodTo.month() : month;
        const int before = toMonth == 1 ? 12 : toMonth - 1;
        const LedgerMonth p = readLedgerMonth(st.ledger, customer, office, before);
        // What the previous invoice billed: its brought-forward balance, its sales of every
        // line kind and its tax, as the ledger's own balance chain counts them.
        data.previousBalance = p.Zenkaigaku + p.Gaku + p.HGaku + p.NGaku + p.KGaku + p.Zeigaku;
        data.previousPayment = p.NTotal;
    }

    RecalcInvoice(data, s);
    return data.rows.empty() && data.billed.isZero();
}

bool GatherInvoiceData(Context &ctx, InvoiceData &data, int customer, int month, int closingDay)
{
    InvoiceReader reader(ctx);
    return reader.Gather(data, customer, month, closingDay);
}

bool ShowsTaxByRate(const InvoiceData &data)
{
    return !data.registrationNumber.isEmpty() || data.rateTotals.size() > 1;
}

QString RateCaption(Currency rate)
{
    return rate.toString() + QStringLiteral("%対象");
}

void RecalcInvoice(InvoiceData &data, const OperatingSettings &settings)
{
    data.sales = Currency();
    RateTotals totals;
    for (InvoiceRow &r : data.rows) {
        r.quantityTotal = 0;
        r.rowTax = Currency();
        for (int64_t q : r.days) {
            if (q == NoInvoiceDay)
                continue;
            r.quantityTotal += q;
            if (data.taxNotice == TaxPerLine && r.taxFlag == 0 && q > 0)
                r.rowTax += TaxOnAmount(LineAmount(q, r.unitPrice), data.fractionUnit, data.rounding, r.taxRate);
        }
        r.amount = LineAmount(r.quantityTotal, r.unitPrice);
        r.reducedRate = r.taxFlag == 0 && r.taxRate < settings.TaxRate;
        data.sales += r.amount;
        if (r.taxFlag == 0)
            totals.add(r.taxRate, r.amount, r.rowTax);
    }
    const Currency tax = totals.tax(data.taxNotice, data.fractionUnit, data.rounding);
    data.rateTotals = totals.rates();
    data.tax = tax.toWholeYen();
    data.carriedOver = data.previousBalance - data.previousPayment;
    data.billed = data.carriedOver + data.sales + Currency::fromYen(data.tax);
}

InvoiceCustomerHeader ReadInvoiceCustomerHeader(Context &ctx, int customer)
{
    InvoiceCustomerHeader h;
    Statement q(ctx.YearDatabase, QStringLiteral("SELECT Tor.Sime, Tor.TanCode, Cku.Namae, Tor.Tel, Tor.Shicode "
                                                 "FROM Tor LEFT JOIN Cku ON Cku.Code = Tor.CkuCode WHERE Tor.Code = ?"));
    q.bind(1, customer);
    if (!q.step())
        return h;
    static const QString kinds[] = {QStringLiteral("現金"), QStringLiteral("小切手"), QStringLiteral("振込"),
                                    QStringLiteral("手形"), QStringLiteral("相殺"), QStringLiteral("調整")};
    h.found = true;
    h.closingDay = q.column(0).toInt();
    h.staff = q.column(1).toInt();
    h.districtName = NullToEmpty(q.column(2)).trimmed();
    h.telephone = NullToEmpty(q.column(3)).trimmed();
    const int kind = q.column(4).toInt();
    if (kind >= 1 && kind <= 6)
        h.collectionKind = kinds[kind - 1];
    return h;
}
