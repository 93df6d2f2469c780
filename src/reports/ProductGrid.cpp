#include "reports/ProductGrid.h"

#include "billing/CustomerMonth.h"
#include "framework/Calendar.h"
#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ProductCodes.h"
#include "framework/ShiftJis.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "print/ReportOwner.h"
#include "print/ReportRows.h"
#include "print/ReportTarget.h"
#include "store/Statement.h"

#include <QHash>

namespace {

// The columns from the left, each starting after the widest text its neighbour may print
// (10 points: a half-width character is 100 twips): the customer's code ("0000") and name (20
// half-width characters), the product's name (30, the product master's width), the days, the
// total quantity and the amount. With the page's offset of 960 the amount ends at 19660.
constexpr int CodeX = 240;
constexpr int CustomerNameX = 840;
constexpr int CustomerNameWidth = 20;
constexpr int ProductNameX = 2960;
constexpr int ProductNameWidth = 30;
constexpr int DayX = 6080;
constexpr int DayStep = 360;
constexpr int QuantityX = 17360;
constexpr int AmountX = 18000;
// The page end: the ledger figures of the page's last customer, on a line of their own under
// the rows (the last row stands at 1680 + 27 × 480 = 14640).
constexpr int PageEndY = 15600;
constexpr int PageEndLastMonthX = 13560;
constexpr int PageEndThisMonthX = 16000;

// The column name of a date in the crosstab: the short date ("2010/12/01").
QString ShortDate(const QDate &d)
{
    return d.toString(u"yyyy/MM/dd"_qs);
}

// The print's crosstab, one row per customer and product, built from the slip lines grouped
// by customer, product and date as the rows are walked. Fields: TorCode, HinCode, tSuu,
// aUTanka (the first line's price), tUGaku (amounts plus tax) and one field per date with a
// quantity in the row; the row's amount without tax (its lines' amounts) and the first line's
// tax rate go with it to the print and the CSV.
class CrosstabRows : public ReportRows
{
public:
    CrosstabRows(Context &ctx, const ProductGridPrint &request)
        : m_period(request.period),
          m_statement(prepare(ctx, request))
    {
        setMoneyFields({u"aUTanka"_qs, u"tUGaku"_qs});
        for (int j = 0; j < m_period.days(); ++j)
            m_dayOfColumn.insert(ShortDate(m_period.start.addDays(j)), j);
        m_pending = m_statement.step();
        next();
    }

    bool atEnd() const override { return m_atEnd; }

    void next() override
    {
        if (!m_pending) {
            m_atEnd = true;
            return;
        }
        m_customer = m_statement.column(0).toInt64();
        m_product = m_statement.column(1).toString();
        m_days.assign(static_cast<size_t>(m_period.days()), 0);
        m_quantity = 0;
        m_firstPrice = m_statement.column(4).toCurrency();
        m_firstRate = m_statement.column(8).toInt() == 0 ? m_statement.column(7).toCurrency() : Currency();
        m_amount = Currency();
        m_sales = Currency();
        do {
            const long long quantity = m_statement.column(3).toInt64();
            const qint64 day = m_period.start.daysTo(m_statement.column(2).toDate());
            if (day >= 0 && day < static_cast<qint64>(m_days.size()))
                m_days[static_cast<size_t>(day)] += quantity;
            m_quantity += quantity;
            m_sales += m_statement.column(5).toCurrency();
            m_amount += m_statement.column(5).toCurrency() + m_statement.column(6).toCurrency();
            m_pending = m_statement.step();
        } while (m_pending && m_statement.column(0).toInt64() == m_customer &&
                 m_statement.column(1).toString() == m_product);
    }

    bool hasField(const QString &name) const override { return !field(name).isNull(); }

    Value field(const QString &name) const override
    {
        if (m_atEnd)
            return {};
        if (name.compare(u"TorCode"_qs, Qt::CaseInsensitive) == 0)
            return Value(m_customer);
        if (name.compare(u"HinCode"_qs, Qt::CaseInsensitive) == 0)
            return Value(m_product);
        if (name.compare(u"tSuu"_qs, Qt::CaseInsensitive) == 0)
            return Value(m_quantity);
        if (name.compare(u"aUTanka"_qs, Qt::CaseInsensitive) == 0)
            return Value(m_firstPrice);
        if (name.compare(u"tUGaku"_qs, Qt::CaseInsensitive) == 0)
            return Value(m_amount);
        const int day = m_dayOfColumn.value(name, -1);
        if (day < 0 || day >= static_cast<int>(m_days.size()) || m_days[static_cast<size_t>(day)] == 0)
            return {};   // a date without any quantity has no column
        return Value(m_days[static_cast<size_t>(day)]);
    }

    long long customer() const { return m_customer; }
    const QString &product() const { return m_product; }
    const std::vector<long long> &days() const { return m_days; }
    long long quantity() const { return m_quantity; }
    Currency sales() const { return m_sales; }          // the lines' amounts, without tax
    Currency firstRate() const { return m_firstRate; } // 0 for a line that is not taxed

private:
    // The period's lines; for a billing month of a closing day only those of the customers
    // closing on that day, whose days the period's columns are.
    static Statement prepare(Context &ctx, const ProductGridPrint &request)
    {
        std::vector<Value> params;
        QString sql = u"SELECT Dud.TorCode, Dud.HinCode, Dud.Hizuke, Dud.Suu, Dud.UTanka, Dud.UGaku, Dud.Zeigaku,"
                      " Dud.Zeiritu, Dud.ZeiFlag FROM Dud WHERE "_qs + PeriodLines(request.period, params);
        if (request.period.billingMonth() && request.closingDay >= 1 && request.closingDay <= 31) {
            sql += u" AND Dud.TorCode IN (SELECT Tor.Code FROM Tor WHERE Tor.Sime = ?)"_qs;
            params.emplace_back(request.closingDay);
        }
        sql += u" ORDER BY Dud.TorCode NULLS FIRST, Dud.HinCode NULLS FIRST, Dud.Hizuke, Dud.EigCode, Dud.Dno, Dud.Eda"_qs;
        Statement st = ctx.YearDatabase.prepare(sql);
        st.bindAll(params);
        return st;
    }

    ListPeriod m_period;
    QHash<QString, int> m_dayOfColumn;   // the short-date column name -> day of the period
    Statement m_statement;
    bool m_pending = false;
    bool m_atEnd = false;
    long long m_customer = 0;
    QString m_product;
    std::vector<long long> m_days;
    long long m_quantity = 0;
    Currency m_firstPrice;
    Currency m_firstRate;
    Currency m_amount;
    Currency m_sales;
};

// Names only where they change, the line's amount, and the ledger amounts at each page end.
class GridOwner : public RuledListOwner
{
public:
    GridOwner(Context &ctx, const CrosstabRows &rows, const ListPeriod &period)
        : RuledListOwner(936, 1464), m_ctx(ctx), m_rows(rows), m_period(period), m_months(ctx.YearDatabase)
    {
    }

    QString alpha(int n) override
    {
        switch (n) {
        case 0: {
            const long long code = m_rows.customer();
            m_pageCustomer = code;
            const bool same = m_hasCode && code == m_code;
            m_code = code;
            m_hasCode = true;
            return same ? u" "_qs : TrimStr(code);
        }
        case 1: {
            const QString name = CodeLookups::NameOf(m_ctx.YearDatabase, u"Tor"_qs, TrimStr(m_rows.customer()));
            if (name == m_name)
                return u" "_qs;
            m_name = name;
            return name;
        }
        case 2:
            return CodeLookups::NameOf(m_ctx.YearDatabase, u"Hin"_qs, ProductCodeKey(m_rows.product()));
        case 3:
            return m_rows.sales().toString();
        }
        return QString();
    }

    // At the page end, for the customer of the page's last line: last month's charges and
    // this month's billed total from the customer's ledger, each with its caption, on a line
    // under the rows that names the customer they belong to.
    void nototalaction(PB &engine) override
    {
        const OperatingSettings &s = m_ctx.settings;
        const int month = m_period.billingMonth() ? m_period.monthKey : m_period.end.month();
        const int office = s.SalesOfficeCode;
        const CustomerMonth current = m_months.read(static_cast<int>(m_pageCustomer), office, month);
        const CustomerMonth last = m_months.read(static_cast<int>(m_pageCustomer), office, current.previousMonthKey(s));
        const QString name = CodeLookups::NameOf(m_ctx.YearDatabase, u"Tor"_qs, TrimStr(m_pageCustomer));
        engine.SetFontSize(10);
        engine.SetCurrentY(PageEndY);
        engine.SetCurrentX(CodeX);
        engine.PrintText(u"得意先 "_qs + TrimStr(m_pageCustomer) + u' ' + CutToMaxLength(name.trimmed(), CustomerNameWidth));
        engine.SetCurrentX(PageEndLastMonthX);
        // A figure beside its caption: 0 prints as 0, not as blanks.
        engine.PrintText(u"前月売上 "_qs + FormatRight(last.charges(), u"###,###,##0"_qs));
        engine.SetCurrentX(PageEndThisMonthX);
        engine.PrintText(u"今月請求 "_qs + FormatRight(current.billed(), u"###,###,##0"_qs));
        engine.ClearPageTotals();
    }

private:
    Context &m_ctx;
    const CrosstabRows &m_rows;
    ListPeriod m_period;
    CustomerMonthReader m_months;
    long long m_code = 0;
    bool m_hasCode = false;
    QString m_name;
    long long m_pageCustomer = 0;
};

ColumnDef column(const QString &source, const QString &kind, const QString &format, int x, bool summed)
{
    ColumnDef d;
    d.ColSource = source;
    d.ColKind = kind;
    d.ColFormat = format;
    d.ColX = x;
    d.ColSummed = summed;
    return d;
}

void writeCsv(Context &ctx, const ListOutput &output, const ProductGridPrint &request)
{
    const ListPeriod &period = request.period;
    TableRow header{u"得意先コード"_qs, u"得意先名"_qs, u"商品コード"_qs, u"商品名"_qs};
    for (int j = 0; j < period.days(); ++j)
        header.push_back(period.start.addDays(j).toString(u"M/d"_qs));
    header.insert(header.end(), {u"数量"_qs, u"金額"_qs, u"税率"_qs});
    output.writeRow(header);
    for (CrosstabRows rows(ctx, request); !rows.atEnd(); rows.next()) {
        TableRow row{TrimStr(rows.customer()),
                     CodeLookups::NameOf(ctx.YearDatabase, u"Tor"_qs, TrimStr(rows.customer())),
                     StripLeadingZeros(rows.product()),
                     CodeLookups::NameOf(ctx.YearDatabase, u"Hin"_qs, ProductCodeKey(rows.product()))};
        for (long long q : rows.days())
            row.push_back(CountCell(q, true));
        row.insert(row.end(), {CountCell(rows.quantity()), YenCell(rows.sales()),
                               RateCell(rows.firstRate())});
        output.writeRow(row);
    }
}

} // namespace

ListPeriod ProductGridPeriod(const Context &ctx, int month, int closingDay)
{
    return BillingMonthPeriod(ctx.settings, month, closingDay);
}

ListPeriod ProductGridPrintPeriod(const Context &ctx, int month)
{
    return CalendarMonthPeriod(ctx.settings, month);
}

std::vector<ProductGridRow> CustomerProductGrid(Context &ctx, long long customer, const ListPeriod &period)
{
    std::vector<Value> params{customer};
    Statement st = ctx.YearDatabase.prepare(
        u"SELECT Dud.HinCode, Dud.ZeiFlag, Dud.Hizuke, SUM(Dud.Suu), Hin.Namae"
        " FROM Dud LEFT JOIN Hin ON Hin.Code = Dud.HinCode"
        " WHERE Dud.TorCode = ? AND "_qs + PeriodLines(period, params) +
        u" GROUP BY Dud.HinCode, Dud.ZeiFlag, Dud.Hizuke, Hin.Namae ORDER BY Dud.HinCode NULLS FIRST, Dud.ZeiFlag NULLS FIRST,"
        " Dud.Hizuke"_qs);
    st.bindAll(params);
    std::vector<ProductGridRow> rows;
    while (st.step()) {
        const QString code = st.column(0).toString();
        const int flag = st.column(1).toInt();
        if (rows.empty() || rows.back().code != code || rows.back().taxFlag != flag) {
            ProductGridRow r;
            r.code = code;
            r.taxFlag = flag;
            r.name = st.column(4).isNull() ? u" "_qs : st.column(4).toString();
            r.days.assign(static_cast<size_t>(period.days()), 0);
            rows.push_back(std::move(r));
        }
        const qint64 day = period.start.daysTo(st.column(2).toDate());
        const long long quantity = st.column(3).toInt64();
        if (day >= 0 && day < static_cast<qint64>(rows.back().days.size()))
            rows.back().days[static_cast<size_t>(day)] += quantity;
        rows.back().quantity += quantity;
    }
    return rows;
}

ListResult PrintProductGrid(Context &ctx, const ProductGridPrint &request, const ListOutput &output)
{
    const ListPeriod &period = request.period;
    CrosstabRows rows(ctx, request);
    if (rows.atEnd())
        return {};
    if (output.writesRows())
        writeCsv(ctx, output, request);

    GridOwner owner(ctx, rows, period);
    PB engine(ctx.settings);
    engine.setToday(output.today);
    engine.setReportOwner(&owner);
    engine.setReportSource(&rows);
    engine.ResetReport();
    engine.ReportOptions.NoHeaderRule = true;
    engine.ReportOptions.NoTotals = true;
    engine.AddScriptLine(u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting, ListPaperDefault)));
    for (const char16_t *line : {u"<XOFFSET>960", u"<FONT>ＭＳ 明朝", u"<SIZE>20", u"<LOCATE>7000,240", u"商  品  管  理  表",
                                 u"<LEFT>", u"<SIZE>9", u"<LOCATE>16800,120", u"<PAGE>", u"<LOCATE>16560,360",
                                 u"<DATE>1", u"<SIZE>10"})
        engine.AddScriptLine(QString::fromUtf16(line));
    engine.AddScriptLine(u"<FREE>%1,960,得意先名"_qs.arg(CustomerNameX));
    engine.AddScriptLine(u"<FREE>%1,960,商品名"_qs.arg(ProductNameX));
    const int days = period.days();
    for (int j = 0; j < days; ++j)
        engine.AddScriptLine(u"<FREE>%1,960,"_qs.arg(DayX + j * DayStep) +
                             FormatRight(period.start.addDays(j).day(), u"#00"_qs));
    for (int j = 0; j < days; ++j)
        engine.AddScriptLine(u"<FREE>%1,1200, "_qs.arg(DayX + j * DayStep) +
                             WeekdayName(period.start.addDays(j)).left(1));
    engine.AddScriptLine(u"<FREE>%1,960, 数量"_qs.arg(QuantityX));
    engine.AddScriptLine(u"<FREE>%1,960,金額"_qs.arg(AmountX));
    engine.AddScriptLine(u"<SIZE>10"_qs);
    engine.AddScriptLine(u"<FREE>240,720,"_qs + FormatRight(request.month, u"00"_qs) + u'月' +
                         FormatRight(request.closingDay, u"00"_qs) + u"日締分"_qs);
    for (const char16_t *line : {u"<SIZE>10", u"<LOCATE>240,1680", u"<DTPOS>", u"<ZOUBUN>480", u"<DTCNT>28", u"<BKGRD>"})
        engine.AddScriptLine(QString::fromUtf16(line));

    engine.AddColumn(column(u"@0"_qs, u"N"_qs, u"0000"_qs, CodeX, false));
    engine.AddColumn(column(u"@1"_qs, u"S"_qs, QString::number(CustomerNameWidth), CustomerNameX, false));
    engine.AddColumn(column(u"@2"_qs, u"S"_qs, QString::number(ProductNameWidth), ProductNameX, false));
    for (int j = 0; j < days; ++j)
        engine.AddColumn(column(ShortDate(period.start.addDays(j)), u"N"_qs, u"###"_qs, DayX + j * DayStep, true));
    engine.AddColumn(column(u"tSuu"_qs, u"N"_qs, u"#,###"_qs, QuantityX, true));
    engine.AddColumn(column(u"@3"_qs, u"N"_qs, u"###,##0"_qs, AmountX, true));

    int pages = 0;
    if (output.target) {
        engine.setReportTarget(output.target);
        engine.RunReport();
        pages = engine.state().PageNo - 1;
    }
    return {pages, 0};
}
