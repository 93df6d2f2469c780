/*
 * Builds the month's grouped sales in TempUri and prints them. BuildGroupSales inserts the detail
 * rows (No 1) summed from Dud, fills in the names, then adds one subtotal row (No 9) per group and
 * a single grand-total row (No 99). PrintGroupSales reads TempUri back in ReadSql's order: once
 * for the CSV and once as the source of a PB table report. GroupOwner supplies the report's
 * computed columns @0 to @4. Both passes use a PurchaseAmounts, which depends on that order: it
 * gathers the detail purchases of a group until that group's No 9 row comes.
 */
#include "reports/GroupSalesList.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/PeriodSelection.h"
#include "print/PB.h"
#include "print/PaperHeight.h"
#include "print/ReportOwner.h"
#include "print/ReportTarget.h"
#include "print/StatementRows.h"
#include "store/WorkTables.h"

namespace {

const QString SubtotalName = u"<  小  計  >"_qs;
const QString TotalName = u"<  合  計  >"_qs;
// This is the HinCode of the subtotal and grand-total rows. ReadSql sorts by group and then
// HinCode, so these rows follow their group's details as long as product codes sort below it.
const QString TotalProduct = u"9999999999999"_qs;
// The grand-total row's group code. It sorts after every group with a lower code, and GroupOwner
// and the CSV print it blank.
constexpr int TotalGroup = 9999;

// No sorts ahead of TorCode, so a group's rows are ordered by product code first and by customer
// only within a product.
const QString ReadSql = u"SELECT TempUri.CkuCode, TempUri.HinCode, TempUri.No, TempUri.CkuNamae, TempUri.HinNamae,"
                        " TempUri.HinRyaku, TempUri.ZeiFlag, TempUri.ZeiGaku, TempUri.Suu, TempUri.Utanka,"
                        " TempUri.UGaku, TempUri.STeika, TempUri.Getudo, TempUri.TorCode, TempUri.TorNamae,"
                        " TempUri.Zeiritu"
                        " FROM TempUri ORDER BY TempUri.CkuCode NULLS FIRST, TempUri.HinCode NULLS FIRST, TempUri.No NULLS FIRST,"
                        " TempUri.TorCode NULLS FIRST, TempUri.ZeiFlag NULLS FIRST, TempUri.Utanka NULLS FIRST,"
                        " TempUri.Zeiritu DESC NULLS LAST"_qs;
const QStringList MoneyFields = {u"ZeiGaku"_qs, u"Utanka"_qs, u"UGaku"_qs, u"STeika"_qs, u"Zeiritu"_qs};

// Caption of column 2 is the group's ("地区名" / "担当者名").
constexpr ListColumn Columns[] = {
    {u"", u"@0", u"S", u"000", 720, false},
    {u"", u"@1", u"S", u"10", 240, false},
    {u"戸配先名", u"@2", u"S", u"20", 240, false},
    {u"商品名", u"HinNamae", u"S", u"30", 240, false},
    {u"商品名１", u"HinRyaku", u"S", u"20", 240, false},
    {u"本数", u"Suu", u"N", u"###,###", 240, true},
    {u"販売単価", u"UTanka", u"N", u"#,###,###", 240, false},
    {u"販売金額", u"UGaku", u"N", u"###,###,##0", 240, true},
    {u"仕入単価", u"STeika", u"N", u"#,###,###", 240, false},
    {u"仕入金額", u"@3", u"N", u"###,###,##0", 240, true},
    {u"粗利金額", u"@4", u"N", u"###,###,##0", 240, true},
};

// The purchase amount of each line as the list prints it: a detail line's standard purchase
// price × quantity in whole yen; a subtotal line's the sum of its group's detail lines, the
// grand total's the sum of all, so that purchase and gross profit add up like the quantity
// and the sales. The lines come in the listing's order (a group's subtotal after its details).
class PurchaseAmounts
{
public:
    // This must be called exactly once per row, in ReadSql's order. For example, details worth 100
    // and 200 make their subtotal row return 300 and clear the group, and the No 99 row returns
    // the sum of every detail.
    Currency next(const ReportRows &rows)
    {
        switch (rows.field(u"No"_qs).toInt()) {
        case 1: {
            const Currency amount =
                Currency::fromYen(rows.number(u"STeika"_qs).multipliedBy(rows.number(u"Suu"_qs)).toWholeYen());
            m_group += amount;
            m_total += amount;
            return amount;
        }
        case 9: {
            const Currency amount = m_group;
            m_group = Currency();
            return amount;
        }
        default:
            // Every No other than 1 and 9, which means the grand-total row, returns the running
            // total without changing it.
            return m_total;
        }
    }

private:
    Currency m_group;
    Currency m_total;
};

// Group code and name on a group's first line only, a customer's name where it changes, and
// the purchase figures.
class GroupOwner : public RuledListOwner
{
public:
    explicit GroupOwner(const ReportRows &rows) : RuledListOwner(936, 1224), m_rows(rows) {}

    QString alpha(int n) override
    {
        switch (n) {
        case 0: {
            // The first row always shows its code, and later rows of the same group show a blank.
            // For example, group 5 prints "005" and then blanks, including its subtotal row. The
            // 9999 group is always blank.
            const long long code = m_rows.field(u"CkuCode"_qs).toInt64();
            const bool same = m_hasCode && code == m_code;
            m_code = code;
            m_hasCode = true;
            return same || code == TotalGroup ? u" "_qs : FormatPicture(code, u"000"_qs);
        }
        case 1:
            // Subtotal rows carry no CkuNamae or TorNamae. Their Null clears the remembered name,
            // so the next group's or customer's name prints even if it repeats.
            return changed(u"CkuNamae"_qs, m_groupName);
        case 2:
            return changed(u"TorNamae"_qs, m_customerName);
        case 3:
            // Case 4 uses the m_purchase set here, so each row needs @3 asked before @4, as the
            // columns stand.
            m_purchase = m_purchases.next(m_rows);
            return m_purchase.toString();
        case 4:
            return (m_rows.number(u"UGaku"_qs) - m_purchase).toString();
        }
        // Any other column number gets an empty text.
        return QString();
    }

private:
    // The field's text unless it is Null or the same as the line before's; Null forgets.
    QString changed(const QString &field, QString &previous) const
    {
        const Value v = m_rows.field(field);
        if (v.isNull()) {
            previous.clear();
            return u" "_qs;
        }
        const QString text = v.toString();
        if (text == previous)
            return u" "_qs;
        previous = text;
        return text;
    }

    const ReportRows &m_rows;
    long long m_code = 0;
    bool m_hasCode = false;
    QString m_groupName;
    QString m_customerName;
    PurchaseAmounts m_purchases;
    Currency m_purchase; // of the current line, kept for its gross profit
};

// Makes its own pass over TempUri with a PurchaseAmounts of its own, separate from the printed
// report's.
void writeCsv(Database &db, const ListOutput &output, SalesGroup group)
{
    const bool district = group == SalesGroup::District;
    output.writeRow({district ? u"地区コード"_qs : u"担当者コード"_qs, district ? u"地区名"_qs : u"担当者名"_qs,
                     u"戸配先コード"_qs, u"戸配先名"_qs, u"商品コード"_qs, u"商品名"_qs, u"商品名１"_qs, u"本数"_qs,
                     u"販売単価"_qs, u"販売金額"_qs, u"仕入単価"_qs, u"仕入金額"_qs, u"粗利金額"_qs, u"税率"_qs});
    StatementRows rows(db.prepare(ReadSql), MoneyFields);
    PurchaseAmounts purchases;
    for (; !rows.atEnd(); rows.next()) {
        const int no = rows.field(u"No"_qs).toInt();
        const bool detail = no == 1;
        const Currency purchase = purchases.next(rows);
        const long long code = rows.field(u"CkuCode"_qs).toInt64();
        // Only the grand-total row loses its code. Customer, product, prices and tax rate appear
        // only on detail rows, and the rate only when ZeiFlag is 0.
        output.writeRow({code == TotalGroup && no == 99 ? QString() : TrimStr(code), rows.text(u"CkuNamae"_qs),
                         detail ? rows.text(u"TorCode"_qs) : QString(), rows.text(u"TorNamae"_qs),
                         detail ? rows.text(u"HinCode"_qs) : QString(), rows.text(u"HinNamae"_qs),
                         rows.text(u"HinRyaku"_qs), CountCell(rows.field(u"Suu"_qs).toInt64()),
                         detail ? YenCell(rows.number(u"Utanka"_qs)) : TableCell(), YenCell(rows.number(u"UGaku"_qs)),
                         detail ? YenCell(rows.number(u"STeika"_qs)) : TableCell(), YenCell(purchase),
                         YenCell(rows.number(u"UGaku"_qs) - purchase),
                         detail && rows.field(u"ZeiFlag"_qs).toInt() == 0 ? RateCell(rows.number(u"Zeiritu"_qs))
                                                                          : TableCell()});
    }
}

} // namespace

int BuildGroupSales(Context &ctx, const GroupSalesRequest &request)
{
    Database &db = ctx.YearDatabase;
    const bool district = request.group == SalesGroup::District;
    OpenWorkTable(db, u"TempUri"_qs);
    // Each detail row sums one customer's slip lines of the month per product, tax flag, selling
    // price and tax rate, with the district as the group.
    if (district)
        db.execute(u"INSERT INTO TempUri (CkuCode, TorCode, HinCode, ZeiFlag, Utanka, No, Suu, UGaku, Zeiritu)"
                   " SELECT Tor.CkuCode, Tor.Code, Dud.HinCode, Dud.ZeiFlag, Dud.UTanka, 1, SUM(Dud.Suu), SUM(Dud.UGaku),"
                   " Dud.Zeiritu"
                   " FROM Dud INNER JOIN Tor ON Dud.TorCode = Tor.Code WHERE Dud.Getudo = ?"
                   " GROUP BY Tor.CkuCode, Tor.Code, Dud.HinCode, Dud.ZeiFlag, Dud.UTanka, Dud.Zeiritu"_qs,
                   {request.month});
    else
        db.execute(u"INSERT INTO TempUri (CkuCode, TorCode, HinCode, ZeiFlag, Utanka, No, Suu, UGaku, Zeiritu)"
                   " SELECT Tan.Code, Tor.Code, Dud.HinCode, Dud.ZeiFlag, Dud.UTanka, 1, SUM(Dud.Suu), SUM(Dud.UGaku),"
                   " Dud.Zeiritu"
                   " FROM (Dud INNER JOIN Tor ON Dud.TorCode = Tor.Code) INNER JOIN Tan ON Tor.TanCode = Tan.Code"
                   " WHERE Dud.Getudo = ?"
                   " GROUP BY Tan.Code, Tor.Code, Dud.HinCode, Dud.ZeiFlag, Dud.UTanka, Dud.Zeiritu"_qs,
                   {request.month});
    // Names only where the group, the product and the customer all exist.
    const QString groupTable = district ? u"Cku"_qs : u"Tan"_qs;
    db.execute(u"UPDATE TempUri SET"
               " CkuNamae = (SELECT g.Namae FROM %1 g WHERE g.Code = TempUri.CkuCode),"
               " HinNamae = (SELECT Hin.Namae FROM Hin WHERE Hin.Code = TempUri.HinCode),"
               " HinRyaku = (SELECT Hin.Ryaku FROM Hin WHERE Hin.Code = TempUri.HinCode),"
               " STeika = (SELECT Hin.STeika FROM Hin WHERE Hin.Code = TempUri.HinCode),"
               " TorNamae = (SELECT Tor.Namae FROM Tor WHERE Tor.Code = TempUri.TorCode)"
               " WHERE EXISTS (SELECT 1 FROM %1 g WHERE g.Code = TempUri.CkuCode)"
               " AND EXISTS (SELECT 1 FROM Hin WHERE Hin.Code = TempUri.HinCode)"
               " AND EXISTS (SELECT 1 FROM Tor WHERE Tor.Code = TempUri.TorCode)"_qs.arg(groupTable));
    // Runs while only detail rows exist, so each subtotal sums just its group's details. It has to
    // come before the grand total.
    db.execute(u"INSERT INTO TempUri (CkuCode, HinNamae, No, ZeiFlag, Utanka, HinCode, Suu, UGaku)"
               " SELECT TempUri.CkuCode, ?, 9, 1, 0, ?, SUM(TempUri.Suu), SUM(TempUri.UGaku)"
               " FROM TempUri GROUP BY TempUri.CkuCode"_qs,
               {SubtotalName, TotalProduct});
    // Summing only No 1 keeps the subtotals from being counted twice. Without a GROUP BY, this
    // still inserts one row when there are no details, so the count is at least 1.
    db.execute(u"INSERT INTO TempUri (No, CkuCode, HinCode, ZeiFlag, Utanka, HinNamae, Suu, UGaku)"
               " SELECT 99, ?, ?, 1, 0, ?, SUM(TempUri.Suu), SUM(TempUri.UGaku)"
               " FROM TempUri WHERE TempUri.No = 1"_qs,
               {TotalGroup, TotalProduct, TotalName});
    // The count includes the subtotal rows and the grand-total row.
    return db.scalar(u"SELECT COUNT(*) FROM TempUri"_qs).toInt();
}

ListResult PrintGroupSales(Context &ctx, const GroupSalesRequest &request, const ListOutput &output)
{
    const int lines = BuildGroupSales(ctx, request);
    if (lines == 0)
        return {};
    Database &db = ctx.YearDatabase;
    if (output.writesRows())
        writeCsv(db, output, request.group);

    const bool district = request.group == SalesGroup::District;
    // An empty year box falls back to ListYearText for the month.
    const QString yearText = request.yearText.isEmpty() ? ListYearText(ctx.settings, request.month) : request.yearText;
    StatementRows rows(db.prepare(ReadSql), MoneyFields);
    GroupOwner owner(rows);
    PB engine(ctx.settings);
    engine.setToday(output.today);
    engine.setReportOwner(&owner);
    engine.setReportSource(&rows);
    engine.ResetReport();
    engine.ReportOptions.NoHeaderRule = true;
    engine.ReportOptions.NoTotals = true;
    // Only the district list takes the paper height setting; the staff list always uses 16080.
    const QString area = district ? u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(db, ListPaperSetting, ListPaperDefault)) : u"<AREA>20640,16080"_qs;
    const QStringList script = {area,
                                u"<FONT>ＭＳ 明朝"_qs,
                                u"<SIZE>10"_qs,
                                u"<XOFFSET>720"_qs,
                                u"<FONT>ＭＳ 明朝"_qs,
                                u"<SIZE>20"_qs,
                                u"<CENTER>"_qs,
                                district ? u"地区別売上集計"_qs : u"担当者別売上集計"_qs,
                                u"<LEFT>"_qs,
                                u"<SIZE>10"_qs,
                                u"<FREE>240,720,"_qs + ListMonthLabel(yearText, request.month, u"月分"_qs),
                                u"<SIZE>9"_qs,
                                u"<LOCATE>16800,120"_qs,
                                u"<PAGE>"_qs,
                                u"<LOCATE>16560,360"_qs,
                                u"<DATE>1"_qs,
                                u"<SIZE>11"_qs,
                                u"<LOCATE>240,960"_qs,
                                u"<DTPOS>"_qs,
                                u"<ZOUBUN>480"_qs,
                                u"<DTCNT>28"_qs,
                                u"<BKGRD>"_qs};
    for (const QString &line : script)
        engine.AddScriptLine(line);
    for (const ListColumn &c : Columns) {
        ColumnDef d = c.def();
        // Comparing addresses picks out the second column entry, whose caption depends on the
        // grouping.
        if (&c == &Columns[1])
            d.ColCaption = district ? u"地区名"_qs : u"担当者名"_qs;
        engine.AddColumn(d);
    }
    // Without a target the report is not run, yet the page and row counts are still returned.
    if (output.target) {
        engine.setReportTarget(output.target);
        engine.RunReport();
    }
    // Rounds up at 28 lines a page, so 57 lines make (57 + 27) / 28 = 3 pages.
    return {(lines + 27) / 28, lines};
}
