/*
 * Reads one customer's billing month from the year database into InvoiceData and derives its
 * totals. Gather resets the record, then fills it in order: the company's issuer fields, the
 * customer's settings, the month's slip lines pivoted into a product-by-day grid, the product
 * names, and the previous balance and payment from the customer ledger. It finishes with
 * RecalcInvoice. InvoiceReader prepares its statements once and resets each one after use, so one
 * reader can gather many customers in turn.
 */
#include "billing/InvoiceData.h"

#include "billing/CustomerMonth.h"
#include "billing/PaymentKinds.h"
#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/ProductCodes.h"
#include "store/Normalisers.h"
#include "store/Statement.h"


// The calendar year comes from the month key and the fiscal settings, so a month before the fiscal
// start falls in the following calendar year.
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
        , days(db, QStringLiteral("SELECT HinCode, ZeiFlag, Zeiritu, UTanka, Hizuke, SUM(Suu), SUM(UGaku), SUM(Zeigaku) "
                                  "FROM Dud WHERE TorCode = ? AND Getudo = ? "
                                  "GROUP BY HinCode, ZeiFlag, Zeiritu, UTanka, Hizuke "
                                  "ORDER BY HinCode NULLS FIRST, ZeiFlag NULLS FIRST, Zeiritu DESC NULLS LAST, UTanka NULLS FIRST, Hizuke"))
        , product(db, QStringLiteral("SELECT Namae, TniCode FROM Hin WHERE Code = ?"))
        , ledger(db)
        , opening(db, QStringLiteral("SELECT Getudo, Zan FROM SyokiZan WHERE TorCode = ?"))
        , issuer(db, QStringLiteral("SELECT Kaisya, TorokuNo FROM Com"))
    {
    }

    Statement customer, days, product;
    CustomerMonthReader ledger;
    Statement opening, issuer;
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
    // An opening balance of 0 starts no chain of its own (CarryForwardBalances).
    const int month = q.step() && !q.column(1).toCurrency().isZero() ? q.column(0).toInt() : 0;
    q.reset();
    return month;
}

bool InvoiceReader::Gather(InvoiceData &data, int customer, int month, int closingDay)
{
    const OperatingSettings &s = m_ctx.settings;
    Statements &st = *m_st;

    // Clearing first means a reused InvoiceData keeps no rows or totals from an earlier customer.
    data = InvoiceData{};
    data.customer = customer;
    data.month = month;
    data.closingDay = closingDay;
    data.period = BillingPeriod(s, month, closingDay);
    data.openingMonth = openingMonth(customer);
    if (st.issuer.step()) {
        data.issuerName = NullToEmpty(st.issuer.column(0)).trimmed();
        data.registrationNumber = NullToEmpty(st.issuer.column(1)).trimmed();
    }
    // The reset runs whether or not Com had a row, so the next Gather can step the statement
    // again.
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
        // A missing customer still yields an invoice: customerFound stays false and the price and
        // tax settings stay 0.
        data.customerName = QStringLiteral("該当得意先無");
    }
    st.customer.reset();

    // The month's lines: one row per product, tax flag, rate, price and day, pivoted into the
    // days of the period. A line dated outside the period counts in its row's totals only.
    const BillingPeriod &period = data.period;
    st.days.bindAll({customer, month});
    InvoiceRow *row = nullptr;
    QString rowCode;
    while (st.days.step()) {
        const QString code = NullToEmpty(st.days.column(0));
        const int flag = st.days.column(1).toInt();
        const Currency rate = st.days.column(2).toCurrency();
        const Currency price = st.days.column(3).toCurrency();
        // The query orders by the same keys it groups by, so lines sharing a product, flag, rate
        // and price arrive together. A change in any key starts a new row. For example, product A
        // at 10% and then at 8% gives two rows.
        if (!row || code != rowCode || flag != row->taxFlag || rate != row->taxRate || price != row->unitPrice) {
            data.rows.emplace_back();
            row = &data.rows.back();
            rowCode = code;
            row->productCode = ProductCodeKey(code);
            row->taxFlag = flag;
            row->taxRate = rate;
            row->unitPrice = price;
            // In a 30-day period, index 30 is set to NoInvoiceDay and indexes 0..29 start at 0.
            for (int d = 0; d < InvoiceDays; ++d)
                row->days[d] = period.contains(d) ? 0 : NoInvoiceDay;
        }
        const int64_t quantity = st.days.column(5).toInt64();
        // A line dated three days after PeriodFrom lands at d = 3. A line outside the period gets
        // a negative or too-large d and counts only in the row's totals.
        const int d = static_cast<int>(period.PeriodFrom.daysTo(st.days.column(4).toDate()));
        if (period.contains(d))
            row->days[d] += quantity;
        row->quantityTotal += quantity;
        row->amount += st.days.column(6).toCurrency();
        // Stored line taxes are summed only for the per-line tax notice on taxed rows; otherwise
        // rowTax stays zero.
        if (data.taxNotice == TaxPerLine && flag == 0)
            row->rowTax += st.days.column(7).toCurrency();
    }
    st.days.reset();

    for (InvoiceRow &r : data.rows) {
        st.product.bind(1, r.productCode);
        if (st.product.step()) {
            r.productName = NullToEmpty(st.product.column(0));
            if (r.productName.isEmpty())
                r.productName = QStringLiteral(" "); // a nameless product still holds its row
            r.unit = st.product.column(1).toInt();
        } else {
            r.productName = QStringLiteral("NoMatch");
        }
        st.product.reset();
    }

    // The previous invoice: what the month before billed and what was paid against it. In
    // the month the customer's opening balance was entered for, that balance stands alone, as
    // the ledger's balance chain starts from it.
    const int office = s.SalesOfficeCode;
    const CustomerMonth current = st.ledger.read(customer, office, month);
    // In the opening-balance month the chain starts from that balance, so there is no earlier
    // month to read and no payment against it.
    if (month == data.openingMonth) {
        data.previousBalance = current.Zenkaigaku;
        data.previousPayment = Currency();
    } else {
        const CustomerMonth previous = st.ledger.read(customer, office, current.previousMonthKey(s));
        data.previousBalance = previous.billed();
        data.previousPayment = previous.NTotal;
    }

    RecalcInvoice(data, s);
    // True only for an empty invoice: no slip lines and nothing billed, including nothing carried
    // over.
    return data.rows.empty() && data.billed.isZero();
}

bool GatherInvoiceData(Context &ctx, InvoiceData &data, int customer, int month, int closingDay)
{
    InvoiceReader reader(ctx);
    return reader.Gather(data, customer, month, closingDay);
}

bool ShowsTaxByRate(const InvoiceData &data)
{
    // A registration number alone is enough; otherwise the rate breakdown shows only when taxed
    // rows span two or more rates.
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
        // With a standard rate of 10, a taxed row at 8 is marked reduced. An untaxed row is never
        // marked.
        r.reducedRate = r.taxFlag == 0 && r.taxRate < settings.TaxRate;
        data.sales += r.amount;
        if (r.taxFlag == 0)
            totals.add(r.taxRate, r.amount, r.rowTax);
    }
    // Only taxed rows feed the rate totals, so untaxed sales add to sales but never to tax.
    const Currency tax = data.taxRule().monthTax(totals);
    data.rateTotals = totals.rates();
    data.tax = tax.toWholeYen();
    data.carriedOver = data.previousBalance - data.previousPayment;
    // For example, a previous balance of 5000, a payment of 5000, sales of 3000 and tax of 300
    // give carriedOver 0 and billed 3300.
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
    h.found = true;
    h.closingDay = q.column(0).toInt();
    h.staff = q.column(1).toInt();
    h.districtName = NullToEmpty(q.column(2)).trimmed();
    h.telephone = NullToEmpty(q.column(3)).trimmed();
    h.collectionKind = PaymentKindCaption(q.column(4).toInt());
    return h;
}
