/*
 * Totals the current sales office's slip lines of a period per product and tax rate, then writes
 * them as CSV when the output takes rows and prints them as a table report. ProductSalesRows reads
 * the grouped lines into ProductSalesRow values. PrintProductSales copies those rows into a
 * TableRows source and hands it to the PB engine with a layout script and the Columns;
 * SummaryOwner fills the name and purchase columns row by row. The CSV works out purchase and
 * profit itself, so the print and the CSV must be kept in step when a column changes.
 */
#include "reports/ProductSalesSummary.h"

#include "framework/CodeLookups.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/TypedNumbers.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "print/ReportOwner.h"
#include "print/TableRows.h"
#include "store/Statement.h"

namespace {

// The "@0".."@4" keys line up with the cases of SummaryOwner::alpha, and writeCsv takes its header
// captions in this order, so a column added here needs a matching cell in writeCsv's rows.
constexpr ListColumn Columns[] = {
    {u"商品コード", u"HinCode", u"S", u"13", 960, false},
    {u"商品名", u"@0", u"S", u"30", 960, false},
    {u"商品名（略）", u"@1", u"S", u"20", 960, false},
    {u"本数", u"tSuu", u"N", u"###,##0", 480, true},
    {u"平均単価", u"hUTanka", u"N", u"#,###,##0.00", 480, false},
    {u"販売金額", u"tUGaku", u"N", u"###,###,##0", 480, true},
    {u"仕入単価", u"@2", u"N", u"#,###,##0.00", 480, false},
    {u"仕入金額", u"@3", u"N", u"###,###,##0", 480, true},
    {u"粗利金額", u"@4", u"N", u"##,###,##0", 480, true},
};

// The screen's part of the report: names, and the purchase price kept from column 7 for the
// purchase amount and gross profit of columns 8 and 9.
class SummaryOwner : public ReportOwner
{
public:
    explicit SummaryOwner(const TableRows &rows) : m_rows(rows) {}

    // Case 2 keeps the row's STeika in m_kept, and cases 3 and 4 multiply that kept price by the
    // row's quantity. On each row, column 7 must therefore be asked for before columns 8 and 9, or
    // they use the previous row's price. Example: STeika 120.50 and tSuu 10 give a purchase amount
    // of 1205.00, and with tUGaku 1500 a gross profit of 295.00. Any other n gives an empty
    // string.
    QString alpha(int n) override
    {
        const Currency quantity = m_rows.number(u"tSuu"_qs);
        switch (n) {
        case 0:
            return m_rows.text(u"Namae"_qs);
        case 1:
            return m_rows.text(u"Ryaku"_qs);
        case 2:
            m_kept = m_rows.number(u"STeika"_qs);
            return m_kept.toString();
        case 3:
            return m_kept.multipliedBy(quantity).toString();
        case 4:
            return (m_rows.number(u"tUGaku"_qs) - m_kept.multipliedBy(quantity)).toString();
        }
        return QString();
    }

private:
    const TableRows &m_rows;
    Currency m_kept;
};

void writeCsv(const ListOutput &output, const std::vector<ProductSalesRow> &rows)
{
    TableRow header;
    for (const ListColumn &c : Columns)
        header.push_back(QString::fromUtf16(c.caption));
    header.push_back(u"税率"_qs);
    output.writeRow(header);
    long long quantity = 0;
    long long sales = 0, purchase = 0, profit = 0;
    // Each amount is formatted with the whole-number picture "0" and read back as truncated yen,
    // so a total adds whole-yen figures rather than the four-place values.
    const auto yen = [](Currency v) { return NumValCurrency(FormatPicture(v, u"0"_qs))->truncatedYen(); };
    for (const ProductSalesRow &r : rows) {
        const Currency purchaseAmount = r.purchasePrice.multipliedBy(Currency::fromYen(r.quantity));
        const Currency profitAmount = r.sales - purchaseAmount;
        output.writeRow({r.code, r.name, r.shortName, CountCell(r.quantity), YenCell(r.averagePrice, 2),
                         YenCell(r.sales), YenCell(r.purchasePrice, 2), YenCell(purchaseAmount),
                         YenCell(profitAmount), RateCell(r.rate)});
        // The totals add the amounts as printed, as the list's totals do.
        quantity += r.quantity;
        sales += yen(r.sales);
        purchase += yen(purchaseAmount);
        profit += yen(profitAmount);
    }
    output.writeRow({u"合計"_qs, QString(), QString(), CountCell(quantity), TableCell(), YenCell(sales), TableCell(),
                     YenCell(purchase), YenCell(profit), TableCell()});
}

} // namespace

ListPeriod ProductSalesPeriod(const Context &ctx, const ProductSalesRequest &request)
{
    if (request.kind == ProductPeriodKind::CalendarMonth)
        return CalendarMonthPeriod(ctx.settings, request.month);
    return BillingMonthPeriod(ctx.settings, request.month, ctx.settings.ClosingDay);
}

std::vector<ProductSalesRow> ProductSalesRows(Context &ctx, const ProductSalesRequest &request)
{
    const ListPeriod period = ProductSalesPeriod(ctx, request);
    // The office code is bound first because its placeholder comes before the condition
    // PeriodLines writes, and PeriodLines is given params to add its own values after it.
    std::vector<Value> params{ctx.settings.SalesOfficeCode};
    // Grouping on product and rate gives one row for each rate a product was sold at. The LEFT
    // JOIN keeps codes missing from Hin, whose Hin.Code is then NULL. The order puts a NULL
    // product code first and, within a product, the higher rate first.
    Statement st = ctx.YearDatabase.prepare(
        u"SELECT g.HinCode, g.tSuu, g.tUGaku, Hin.Code, Hin.Namae, Hin.Ryaku, Hin.STeika, g.rate"
        " FROM (SELECT Dud.HinCode AS HinCode, SUM(Dud.Suu) AS tSuu, SUM(Dud.UGaku) AS tUGaku, Dud.Zeiritu AS rate"
        " FROM Dud WHERE Dud.EigCode = ? AND "_qs + PeriodLines(period, params) +
        u" GROUP BY Dud.HinCode, Dud.Zeiritu) g"
        " LEFT JOIN Hin ON Hin.Code = g.HinCode ORDER BY g.HinCode NULLS FIRST, g.rate DESC NULLS LAST"_qs);
    st.bindAll(params);
    std::vector<ProductSalesRow> rows;
    while (st.step()) {
        ProductSalesRow r;
        r.code = st.column(0).toString();
        r.quantity = st.column(1).toInt64();
        r.sales = st.column(2).toCurrency();
        // The average price is sales ÷ quantity, exact to four places: SQL's AVG would be a
        // floating-point number, and an average of the lines' prices would not weigh them.
        r.averagePrice = r.quantity != 0 ? Currency::fromRaw(divideHalfEven(r.sales.raw(), r.quantity)) : Currency();
        // A missing product is told by Hin.Code, not by the name, so a known product with an empty
        // name keeps that empty name.
        const bool known = !st.column(3).isNull();
        r.name = known ? st.column(4).toString() : CodeLookups::NoMatch;
        r.shortName = known ? st.column(5).toString() : CodeLookups::NoMatch;
        r.purchasePrice = st.column(6).toCurrency();
        r.rate = st.column(7).toCurrency();
        rows.push_back(std::move(r));
    }
    return rows;
}

ListResult PrintProductSales(Context &ctx, const ProductSalesRequest &request, const ListOutput &output)
{
    const std::vector<ProductSalesRow> products = ProductSalesRows(ctx, request);
    // With no slip lines, no CSV is written and no report is run.
    if (products.empty())
        return {};
    if (output.writesRows())
        writeCsv(output, products);

    TableRows rows({u"HinCode"_qs, u"Namae"_qs, u"Ryaku"_qs, u"STeika"_qs, u"tSuu"_qs, u"hUTanka"_qs, u"tUGaku"_qs},
                   {u"STeika"_qs, u"hUTanka"_qs, u"tUGaku"_qs});
    for (const ProductSalesRow &r : products)
        rows.addRow({Value(r.code), Value(r.name), Value(r.shortName), Value(r.purchasePrice), Value(r.quantity),
                     Value(r.averagePrice), Value(r.sales)});

    const QString yearText = request.yearText.isEmpty() ? ListYearText(ctx.settings, request.month) : request.yearText;
    SummaryOwner owner(rows);
    PB engine(ctx.settings);
    engine.setToday(output.today);
    engine.setReportOwner(&owner);
    engine.setReportSource(&rows);
    engine.ResetReport();
    engine.ReportOptions.NoHeaderRule = false;
    engine.ReportOptions.NoTotals = false;
    // The 50 in <DTCNT> and the 50 in the page count below both match the fifty products a page;
    // change them together.
    const QStringList script = {u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting, ListPaperDefault)), u"<FONT>ＭＳ 明朝"_qs,
                                u"<SIZE>20"_qs, u"<CENTER>"_qs, u"商品別売上集計"_qs, u"<LEFT>"_qs, u"<SIZE>10"_qs,
                                u"<FREE>240,240,"_qs + ListMonthLabel(yearText, request.month, u"月分"_qs),
                                u"<LEFT>"_qs, u"<SIZE>9"_qs, u"<LOCATE>16800,120"_qs, u"<PAGE>"_qs,
                                u"<LOCATE>16560,360"_qs, u"<DATE>1"_qs, u"<SIZE>11"_qs, u"<LOCATE>240,720"_qs,
                                u"<DTPOS>"_qs, u"<ZOUBUN>240"_qs, u"<DTCNT>50"_qs};
    for (const QString &line : script)
        engine.AddScriptLine(line);
    for (const ListColumn &c : Columns)
        engine.AddColumn(c.def());
    // Rounds up: 50 products give 1 page, and 51 give 2. The count is returned even without a
    // print target, when only the CSV is written.
    const int pages = (static_cast<int>(products.size()) + 49) / 50;
    if (output.target) {
        engine.setReportTarget(output.target);
        engine.RunReport();
    }
    return {pages, static_cast<int>(products.size())};
}
