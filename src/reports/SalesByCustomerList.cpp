/*
 * Lists each customer's slip lines of a period as one customer line followed by a line for each
 * product, flag, rate and unit price, with each day's quantity in its own column. The same lines
 * are written as CSV when the output takes rows. SalesList reads every line in one ordered query
 * and builds one CustomerSales at a time. When the customer code changes, printCustomer works out
 * the totals, places the lines through FreeTextPages and writes the CSV rows. finishPage adds a
 * page's headings after its body, when the page is closed, and all of these steps share the line
 * counter m_line.
 */
#include "reports/SalesByCustomerList.h"

#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ShiftJis.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "print/ReportTarget.h"
#include "store/Statement.h"

#include <vector>

namespace {

constexpr int XOffset = 720;
// y() is the line counter times this step, so the first body line, counter 7, lands at 1680, below
// the heading rows at 960 and 1200.
constexpr int LineStep = 240;
constexpr int FirstLine = 6;        // the counter before the page's first line
constexpr int BreakAfterLine = 55;  // a page ends after the customer that passes this line
constexpr int LastLine = 61;        // the lowest line a page holds
constexpr int DayX = 4080;
// Day j stands at 4080 + 360·j. The 31st day of a 31-day period sits at 14880, short of the price
// column at 15360.
constexpr int DayStep = 360;
// A product's name stands left of the first day, at X 240: at most 37 half-width characters
// (CP932 bytes, 100 twips each), so it keeps a blank before the day's quantity.
constexpr int ProductNameBytes = 37;
constexpr int PriceX = 15360;
constexpr int QuantityX = 16320;
constexpr int AmountX = 17040;
constexpr int TaxX = 17760;

// The lines of one product at one tax flag, rate and unit price.
struct ProductLine
{
    QString code;
    QString name;
    std::vector<long long> days;   // quantity per day of the period
    Currency unitPrice;            // the lines' price
    long long quantity = 0;
    Currency amount;               // the lines' amounts, without tax
    Currency tax;                  // per-line customers: the lines' tax
    int taxFlag = 0;               // the lines' ZeiFlag: 1 not taxed
    Currency rate;                 // the rate the lines were taxed at, percent
};

struct CustomerSales
{
    long long code = 0;
    QString name;
    CustomerTaxRule rule;
    std::vector<ProductLine> products;
    Currency amount;
    Currency tax;
};

class SalesList
{
public:
    // m_period and m_pages are built from m_engine and the request, and members are initialised in
    // declaration order, so they must stay declared after m_request and m_engine.
    SalesList(Context &ctx, const SalesByCustomerRequest &request, const ListOutput &output)
        : m_ctx(ctx), m_request(request), m_output(output), m_engine(ctx.settings),
          m_period(SalesByCustomerPeriod(ctx, request)),
          m_pages(m_engine, {u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting, ListPaperDefault)), u"<FONT>ＭＳ 明朝"_qs,
                             u"<SIZE>10"_qs, u"<XOFFSET>%1"_qs.arg(XOffset)},
                  936, 1464),
          m_registeredDealer(DealerRegistered(ctx.YearDatabase))
    {
        m_engine.setToday(output.today);
        m_engine.setReportTarget(output.target);
        if (m_request.yearText.isEmpty())
            m_request.yearText = ListYearText(ctx.settings, request.month);
    }

    ListResult run()
    {
        // Values are bound in the order their placeholders are written: customer class, then
        // PeriodLines's values, then the closing day when one is given.
        std::vector<Value> params{m_ctx.settings.CustomerClass};
        QString sql = u"SELECT Tor.Code, Tor.Namae, Tor.Zeituuchi, Tor.HsuType, Tor.Hsu, Dud.HinCode, Hin.Namae,"
                      " Dud.Hizuke, Dud.Suu, Dud.UTanka, Dud.UGaku, Dud.Zeigaku, Dud.ZeiFlag, Dud.Zeiritu"
                      " FROM (Tor INNER JOIN Dud ON Tor.Code = Dud.TorCode) LEFT JOIN Hin ON Hin.Code = Dud.HinCode"
                      " WHERE Tor.TbnCode = ? AND "_qs + PeriodLines(m_period, params);
        // A closing day of 0 takes every customer of the class; any other value keeps only the
        // customers whose Sime equals it.
        if (m_request.closingDay != 0) {
            sql += u" AND Tor.Sime = ?"_qs;
            params.push_back(m_request.closingDay);
        }
        // This order keeps each customer's rows together, and within a customer each product,
        // flag, rate and price together. The grouping below relies on it, because it compares each
        // row only with the last ProductLine.
        sql += u" ORDER BY Tor.CkuCode NULLS FIRST, Tor.Seikyu NULLS FIRST, Tor.Code, Dud.HinCode NULLS FIRST, Dud.ZeiFlag NULLS FIRST,"
               " Dud.Zeiritu DESC NULLS LAST, Dud.UTanka NULLS FIRST,"
               " Dud.Hizuke, Dud.EigCode, Dud.Dno, Dud.Eda"_qs;
        Statement st = m_ctx.YearDatabase.prepare(sql);
        st.bindAll(params);

        if (m_output.writesRows())
            writeCsvHeader();
        m_line = FirstLine;
        CustomerSales customer;
        bool any = false;
        while (st.step()) {
            const long long code = st.column(0).toInt64();
            // The any flag keeps the empty CustomerSales, whose code is 0, from being printed or
            // matched on the first row.
            if (!any || code != customer.code) {
                if (any)
                    printCustomer(customer);
                any = true;
                customer = CustomerSales{};
                customer.code = code;
                customer.name = st.column(1).toString();
                customer.rule = {st.column(2).toInt(), st.column(3).toInt(), st.column(4).toInt(), m_registeredDealer};
            }
            const QString product = st.column(5).toString();
            const Currency price = st.column(9).toCurrency();
            const int flag = st.column(12).toInt();
            const Currency rate = st.column(13).toCurrency();
            // A new ProductLine starts whenever the product, flag, rate or unit price differs from
            // the last one, so a product sold at two prices gets two lines. Its name comes from
            // the first row of the group.
            if (customer.products.empty() || customer.products.back().code != product
                || customer.products.back().taxFlag != flag || customer.products.back().rate != rate
                || customer.products.back().unitPrice != price) {
                ProductLine line;
                line.code = product;
                line.taxFlag = flag;
                line.rate = rate;
                line.unitPrice = price;
                line.name = st.column(6).toString();
                line.days.assign(static_cast<size_t>(m_period.days()), 0);
                customer.products.push_back(std::move(line));
            }
            ProductLine &line = customer.products.back();
            const long long quantity = st.column(8).toInt64();
            // A date outside the period still adds to the quantity, amount and tax, but to no day
            // column.
            const qint64 day = m_period.start.daysTo(st.column(7).toDate());
            if (day >= 0 && day < static_cast<qint64>(line.days.size()))
                line.days[static_cast<size_t>(day)] += quantity;
            line.quantity += quantity;
            line.amount += st.column(10).toCurrency();
            line.tax += st.column(11).toCurrency();
        }
        if (!any)
            return {};
        printCustomer(customer);
        // The last page is closed only when it holds lines, and true selects the last-page form of
        // the amount heading.
        if (m_line > FirstLine)
            finishPage(true);
        return {m_pages.pages(), m_rows};
    }

private:
    // Amounts are the lines' as stored, without tax; a per-line customer's product lines show
    // the lines' own tax, and the customer's tax is its month's tax by its tax rule.
    static void figure(CustomerSales &c)
    {
        RateTotals taxed;
        for (ProductLine &p : c.products) {
            // Only taxed lines (flag 0) of a per-line customer keep their own tax. A flag-1 line's
            // tax becomes 0 and its amount stays out of taxed, but it still counts in the
            // customer's amount.
            if (p.taxFlag != 0 || c.rule.notice != TaxPerLine)
                p.tax = Currency();
            c.amount += p.amount;
            if (p.taxFlag == 0)
                taxed.add(p.rate, p.amount, p.tax);
        }
        // The rule works out the customer's tax from the per-rate totals gathered in taxed.
        c.tax = c.rule.monthTax(taxed);
    }

    int y() const { return m_line * LineStep; }

    void printCustomer(CustomerSales &c)
    {
        figure(c);
        const int lines = 1 + static_cast<int>(c.products.size());
        // Never split a customer that fits on a page: start a new page when it does not fit here.
        if (m_line > FirstLine && m_line + lines > LastLine)
            finishPage(false);

        ++m_line;
        m_pages.free(240, y(), FormatRight(c.code, u"00000"_qs));
        m_pages.free(1680, y(), c.name);
        m_pages.free(AmountX, y(), FormatRight(c.amount, u"##,###"_qs));
        // The customer's amount is always printed, but its tax only when it is not zero.
        if (!c.tax.isZero())
            m_pages.free(TaxX, y(), FormatRight(c.tax, u"##,###"_qs));
        writeCsv(c, nullptr);

        for (const ProductLine &p : c.products) {
            if (m_line >= LastLine)   // more products than a whole page holds
                finishPage(false);
            ++m_line;
            m_pages.free(240, y(), CutToMaxLength(p.name, ProductNameBytes));
            for (size_t j = 0; j < p.days.size(); ++j)
                if (p.days[j] != 0)
                    m_pages.free(DayX + static_cast<int>(j) * DayStep, y(), FormatRight(p.days[j], u"###"_qs));
            m_pages.free(PriceX, y(), FormatRight(p.unitPrice, u"#,###"_qs));
            m_pages.free(QuantityX, y(), FormatRight(p.quantity, u"###"_qs));
            if (!p.amount.isZero())
                m_pages.free(AmountX, y(), FormatRight(p.amount, u"##,###"_qs));
            if (!p.tax.isZero())
                m_pages.free(TaxX, y(), FormatRight(p.tax, u"##,###"_qs));
            writeCsv(c, &p);
        }
        if (m_line > BreakAfterLine)
            finishPage(false);
    }

    // Places the title, page number, date, month label and column headings after the body lines
    // already on the page, then closes the page and resets the counter. pages() + 1 numbers the
    // page being closed.
    void finishPage(bool last)
    {
        m_pages.add(u"<FONT>ＭＳ 明朝"_qs);
        m_pages.add(u"<SIZE>20"_qs);
        m_pages.add(u"<LOCATE>7000,240"_qs);
        m_pages.add(u"得 意 先 別 売 上 一 覧"_qs);
        m_pages.add(u"<LEFT>"_qs);
        m_pages.add(u"<SIZE>9"_qs);
        m_pages.free(16800, 120, u" ページ "_qs + TrimStr(m_pages.pages() + 1));
        m_pages.add(u"<LOCATE>16560,360"_qs);
        m_pages.add(u"<DATE>1"_qs);
        m_pages.add(u"<SIZE>10"_qs);
        // A calendar-month list, with closing day 0, prints "00日締分".
        m_pages.free(240, 720, ListMonthLabel(m_request.yearText, m_request.month,
                                              u"月"_qs + FormatRight(m_request.closingDay, u"00"_qs) + u"日締分"_qs));
        m_pages.free(240, 960, u"戸配先ｺｰﾄﾞ"_qs);
        m_pages.free(1680, 960, u"戸配先名"_qs);
        const int days = m_period.days();
        for (int j = 0; j < days; ++j)
            m_pages.free(DayX + j * DayStep, 960, FormatRight(m_period.start.addDays(j).day(), u"#00"_qs));
        m_pages.free(240, 1200, u"商品名"_qs);
        for (int j = 0; j < days; ++j)
            m_pages.free(DayX + j * DayStep, 1200, u' ' + WeekdayName(m_period.start.addDays(j)).left(1));
        m_pages.free(PriceX, 1200, u"単 価"_qs);
        m_pages.free(QuantityX, 1200, u"数 量"_qs);
        m_pages.free(AmountX, 960, u"税抜"_qs); // the amounts of product and customer lines alike
        m_pages.free(AmountX, 1200, last ? u"合  計"_qs : u"合 計"_qs);
        m_pages.free(TaxX, 1200, u"消費税"_qs);
        m_pages.add(u"<BKGRD>"_qs);
        m_pages.finishPage();
        m_line = FirstLine;
    }

    void writeCsvHeader()
    {
        TableRow header{u"戸配先ｺｰﾄﾞ"_qs, u"戸配先名"_qs, u"商品名"_qs};
        for (int j = 0; j < m_period.days(); ++j)
            header.push_back(m_period.start.addDays(j).toString(u"M/d"_qs));
        header.insert(header.end(), {u"単価"_qs, u"数量"_qs, u"金額（税抜）"_qs, u"消費税"_qs, u"税率"_qs});
        m_output.writeRow(header);
    }

    // A customer line (product nullptr) or a product line.
    void writeCsv(const CustomerSales &c, const ProductLine *p)
    {
        // m_rows is counted even when no CSV is written, because it is the row count run returns:
        // customer lines plus product lines.
        ++m_rows;
        if (!m_output.writesRows())
            return;
        TableRow row{TrimStr(c.code), c.name, p ? p->name : QString()};
        for (int j = 0; j < m_period.days(); ++j)
            row.push_back(p ? CountCell(p->days[static_cast<size_t>(j)], true) : TableCell());
        if (p)
            row.insert(row.end(), {YenCell(p->unitPrice), CountCell(p->quantity), YenCell(p->amount), YenCell(p->tax),
                                   RateCell(p->taxFlag != 0 ? Currency() : p->rate)});
        else
            row.insert(row.end(), {TableCell(), TableCell(), YenCell(c.amount), YenCell(c.tax), TableCell()});
        m_output.writeRow(row);
    }

    Context &m_ctx;
    SalesByCustomerRequest m_request;
    const ListOutput &m_output;
    PB m_engine;
    ListPeriod m_period;
    FreeTextPages m_pages;
    bool m_registeredDealer;
    int m_line = FirstLine;
    int m_rows = 0;
};

} // namespace

ListPeriod SalesByCustomerPeriod(const Context &ctx, const SalesByCustomerRequest &request)
{
    if (request.closingDay == 0)
        return CalendarMonthPeriod(ctx.settings, request.month);
    return BillingMonthPeriod(ctx.settings, request.month, request.closingDay);
}

ListResult PrintSalesByCustomer(Context &ctx, const SalesByCustomerRequest &request, const ListOutput &output)
{
    return SalesList(ctx, request, output).run();
}
