/*
 * Lays out a self-contained A4 invoice as engine script, one engine run per page, and reads the
 * dealer's company record and customers' addresses for it. PrintPlainInvoice splits the product
 * rows into pages, sets the shared PlainInvoiceRules fields for each page, and builds the page
 * through PageScript with the heading, first-page blocks and grid. The engine's BKGRD then calls
 * the rules owner, which draws the lines from those same fields, so text and rules stay aligned.
 */
#include "reports/PlainInvoice.h"

#include "framework/Calendar.h"
#include "framework/ChoiceLists.h"
#include "framework/Era.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "reports/InvoicePrinting.h"
#include "print/PB.h"
#include "print/ReportOwner.h"
#include "print/ReportTarget.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <algorithm>

namespace {

// A4 portrait in twips, with a margin of half an inch on either side.
constexpr int PageWidth = 11906;
constexpr int PageHeight = 16838;
constexpr int Left = 720;
constexpr int Right = PageWidth - 720;

constexpr int TitleY = 600;
constexpr int PageMarkX = 9600;
constexpr int PageMarkY = 700;
constexpr int AddresseeY = 1400;
constexpr int NameRuleY = 2700;
constexpr int NameRuleRight = 5800;
constexpr int DealerX = 6600;
constexpr int DatesY = 3300;
constexpr int PeriodX = 4200;

// The totals: six boxes of caption over figure.
constexpr int TotalsTop = 3700;
constexpr int TotalsMiddle = 3980;
constexpr int TotalsBottom = 4340;
constexpr int TotalsColumns = 6;
// Integer division gives 10466 / 6 = 1744, so six columns end at 11184 rather than Right; the
// rules close the last box at Right itself.
constexpr int TotalsColumnWidth = (Right - Left) / TotalsColumns;

// The lines of tax by rate under the totals, then the product table.
constexpr int RatesY = 4460;
constexpr int LineStep = 240;
constexpr int GridAfterRates = 100;
constexpr int GridBottom = 11100;
constexpr int HeaderHeight = 900;
constexpr int HeaderStep = 225;
constexpr int RowHeight = 480;

// Columns of the product table: name, 16 days a band, quantity, unit price, amount.
constexpr int NameX = Left;
constexpr int DayX = 2920;
constexpr int DayWidth = 340;
constexpr int BandDays = 16;
constexpr int QuantityX = DayX + DayWidth * BandDays; // 8360
constexpr int PriceX = 9100;
constexpr int AmountX = 9960;
constexpr int CellPad = 70;

// The bank accounts and, below a tear-off line, the stub.
constexpr int BanksY = 11300;
constexpr int TearY = 13000;
constexpr int StubY = 13300;
constexpr int DashLength = 120;
constexpr int DashGap = 80;

QString freeLine(int x, int y, const QString &text)
{
    return QStringLiteral("<FREE>%1,%2,").arg(x).arg(y) + text;
}

QString sizeLine(int points)
{
    return QStringLiteral("<SIZE>%1").arg(points);
}

// The width of a text of half-width characters (digits, commas) at a size.
int halfWidth(int points, const QString &text)
{
    // Ten twips per point per character: "1,234" at 11 points is 5 × 110 = 550 twips wide.
    return points * 10 * static_cast<int>(text.size());
}

// The width of a text of full-width characters at a size.
int fullWidth(int points, const QString &text)
{
    return points * 20 * static_cast<int>(text.size());
}

QString money(Currency value)
{
    return FormatPicture(value, QStringLiteral("#,##0"));
}

QString dayQuantity(int64_t quantity)
{
    // Both a zero quantity and the NoInvoiceDay marker print as a blank cell.
    return quantity == 0 || quantity == NoInvoiceDay ? QString() : FormatPicture(static_cast<long long>(quantity), u"#0"_qs);
}

// A date as the office writes it: western years, or the era and era year with EraDisplay 1.
QString yearText(const QDate &date, const OperatingSettings &settings)
{
    const QString era = settings.EraDisplay == 1 ? EraOfDate(date).name : QString();
    return era + QString::number(YearOfDate(date, settings)) + u"年"_qs;
}

QString dateText(const QDate &date, const OperatingSettings &settings)
{
    return yearText(date, settings) + QString::number(date.month()) + u"月"_qs + QString::number(date.day())
           + u"日"_qs;
}

int rateLines(const InvoiceData &data)
{
    // Each rate line pushes the product grid down by one LineStep, so this count drives both
    // gridTop and the rows a page holds.
    return ShowsTaxByRate(data) ? static_cast<int>(data.rateTotals.size()) : 0;
}

int gridTop(int rates)
{
    // With two rate lines: 4460 + 2 × 240 + 100 = 5040.
    return RatesY + LineStep * rates + GridAfterRates;
}

// The rules of a page, drawn by the engine's BKGRD.
class PlainInvoiceRules : public ReportOwner
{
public:
    // PrintPlainInvoice sets these before each page's RunReport: only the first page gets the
    // totals boxes and the tear-off line, and the grid's rows end after rowsOnPage rows.
    bool first = true;
    int gridY = 0;
    int rowsOnPage = 0;

    void BKGRD(ReportTarget &target) override
    {
        target.drawLine(Left, NameRuleY, NameRuleRight, NameRuleY);
        if (first) {
            for (int y : {TotalsTop, TotalsMiddle, TotalsBottom})
                target.drawLine(Left, y, Right, y);
            for (int c = 0; c <= TotalsColumns; ++c) {
                // The last vertical uses Right because six integer column widths fall two twips
                // short of it.
                const int x = c == TotalsColumns ? Right : Left + TotalsColumnWidth * c;
                target.drawLine(x, TotalsTop, x, TotalsBottom);
            }
            // Dashes of 120 twips repeat every 200 twips; the last one is clipped at Right.
            for (int x = Left; x < Right; x += DashLength + DashGap)
                target.drawLine(x, TearY, std::min(x + DashLength, Right), TearY);
        }
        const int bottom = gridY + HeaderHeight + RowHeight * rowsOnPage;
        target.drawLine(Left, gridY, Right, gridY);
        // This draws the header's lower edge and one line under each row; with no rows on a page,
        // only the header box is drawn.
        for (int y = gridY + HeaderHeight; y <= bottom; y += RowHeight)
            target.drawLine(Left, y, Right, y);
        for (int x : {NameX, DayX, QuantityX, PriceX, AmountX, Right})
            target.drawLine(x, gridY, x, bottom);
    }
};

// Builds one page's script.
class PageScript
{
public:
    explicit PageScript(PB &engine) : m_engine(engine) {}

    void line(const QString &text) { m_engine.AddScriptLine(text); }
    void size(int points) { line(sizeLine(points)); }
    void at(int x, int y, const QString &text)
    {
        // Empty text writes no FREE line, so blank fields leave nothing on the page.
        if (!text.isEmpty())
            line(freeLine(x, y, text));
    }
    // Half-width text ending at `right`.
    void rightAt(int right, int y, int points, const QString &text) { at(right - halfWidth(points, text), y, text); }

private:
    PB &m_engine;
};

void addHeading(PageScript &s, const InvoiceData &data, const InvoiceAddressee &to, const InvoiceDealer &from,
                const OperatingSettings &settings, int page, int pages)
{
    s.size(20);
    s.line(u"<CENTER>"_qs);
    s.at(0, TitleY, u"請求書"_qs);
    s.line(u"<LEFT>"_qs);
    // The page mark appears only on invoices of more than one page: "1/2枚" on the first and "続き
    // 2/2枚" on later pages.
    if (pages > 1) {
        s.size(10);
        s.at(PageMarkX, PageMarkY,
             (page == 0 ? QString() : u"続き "_qs) + QStringLiteral("%1/%2枚").arg(page + 1).arg(pages));
    }

    // The customer, left.
    s.size(11);
    int y = AddresseeY;
    if (!to.postcode.isEmpty())
        s.at(Left, y, u"〒"_qs + to.postcode);
    // Each address line moves down 280 twips even when it is empty, so address2 keeps its place at
    // 1960.
    for (const QString &text : {to.address1, to.address2}) {
        y += 280;
        s.at(Left, y, text);
    }
    s.size(14);
    s.at(Left, NameRuleY - 320, data.customerName + u"　様"_qs);
    s.size(10);
    s.at(Left, NameRuleY + 100, u"お客様番号 "_qs + InvoiceCodeText(data.district, data.customer));

    // The dealer, right.
    s.size(12);
    y = AddresseeY;
    s.at(DealerX, y, data.issuerName);
    s.size(10);
    y += 320;
    QStringList lines;
    if (!from.shopName.isEmpty())
        lines << from.shopName;
    if (!from.postcode.isEmpty())
        lines << u"〒"_qs + from.postcode;
    lines << from.address1 << from.address2;
    if (!from.telephone.isEmpty())
        lines << u"TEL "_qs + from.telephone;
    if (!data.registrationNumber.isEmpty())
        lines << u"登録番号 "_qs + data.registrationNumber;
    for (const QString &text : std::as_const(lines)) {
        // Unlike the customer's address, empty dealer lines are skipped without moving y, so the
        // lines below close up.
        if (text.isEmpty())
            continue;
        s.at(DealerX, y, text);
        y += LineStep;
    }

    // The invoice date (the closing date) and the billing period.
    const BillingPeriod &p = data.period;
    // Without a valid closing date, neither the invoice date nor the period is printed.
    if (p.PeriodTo.isValid()) {
        s.at(Left, DatesY, u"請求日 "_qs + dateText(p.PeriodTo, settings));
        s.at(PeriodX, DatesY,
             u"ご請求期間 "_qs + dateText(p.PeriodFrom, settings) + u"～"_qs + dateText(p.PeriodTo, settings));
    }
}

void addTotals(PageScript &s, const InvoiceData &data)
{
    // The order of these six entries fixes the left-to-right order of the boxes that BKGRD draws.
    const struct
    {
        const char16_t *caption;
        Currency value;
    } totals[TotalsColumns] = {
        {u"前回ご請求額", data.previousBalance}, {u"ご入金額", data.previousPayment},
        {u"繰越額", data.carriedOver},           {u"今回お買上額", data.sales},
        {u"消費税額", Currency::fromYen(data.tax)}, {u"今回ご請求額", data.billed},
    };
    for (int c = 0; c < TotalsColumns; ++c) {
        const int left = Left + TotalsColumnWidth * c;
        const QString caption = QString::fromUtf16(totals[c].caption);
        s.size(9);
        // A six-character caption at 9 points is 1080 wide, so it starts (1744 − 1080) / 2 = 332
        // twips into its box.
        s.at(left + (TotalsColumnWidth - fullWidth(9, caption)) / 2, TotalsTop + 50, caption);
        s.size(11);
        s.rightAt(left + TotalsColumnWidth - 120, TotalsMiddle + 70, 11, money(totals[c].value));
    }
}

void addRates(PageScript &s, const InvoiceData &data)
{
    s.size(10);
    int y = RatesY;
    for (const RateTotal &rate : data.rateTotals) {
        s.at(Left, y, RateCaption(rate.rate));
        s.rightAt(Left + 2800, y, 10, money(rate.amount));
        s.at(Left + 3100, y, u"消費税"_qs);
        s.rightAt(Left + 5200, y, 10, money(rate.tax));
        y += LineStep;
    }
    // The reduced-rate legend depends on the rows, not on the rate lines, so it prints whenever
    // any row carries the mark.
    const bool reduced = std::any_of(data.rows.begin(), data.rows.end(), [](const InvoiceRow &r) { return r.reducedRate; });
    if (reduced)
        s.at(Left + 5800, RatesY, QString::fromUtf16(ReducedRateLegend));
}

void addGrid(PageScript &s, const InvoiceData &data, int gridY, int firstRow, int rowsOnPage)
{
    const BillingPeriod &p = data.period;
    // Days beyond InvoiceDays get no column. Days wrap every 16 into bands: day 17 (d = 16) starts
    // the second band, and d = 17 ends at 2920 + 340 × 2 − 70 = 3530.
    const int days = std::min(p.days(), InvoiceDays);
    const auto dayRight = [](int d) { return DayX + DayWidth * (d % BandDays + 1) - CellPad; };

    s.size(9);
    const int captionY = gridY + (HeaderHeight - 180) / 2;
    s.at(NameX + 120, captionY, u"商品名"_qs);
    s.at(QuantityX + (PriceX - QuantityX - fullWidth(9, u"数量"_qs)) / 2, captionY, u"数量"_qs);
    s.at(PriceX + (AmountX - PriceX - fullWidth(9, u"単価"_qs)) / 2, captionY, u"単価"_qs);
    s.at(AmountX + (Right - AmountX - fullWidth(9, u"金額"_qs)) / 2, captionY, u"金額"_qs);
    for (int d = 0; d < days; ++d) {
        const int band = d / BandDays;
        // Each band takes two header steps, its day numbers first and the weekday initials 225
        // twips lower.
        const int y = gridY + 20 + HeaderStep * 2 * band;
        const QDate date = p.date(d);
        s.rightAt(dayRight(d), y, 9, QString::number(date.day()));
        s.at(DayX + DayWidth * (d % BandDays) + (DayWidth - 180) / 2, y + HeaderStep, WeekdayName(date).left(1));
    }

    for (int i = 0; i < rowsOnPage; ++i) {
        // The caller keeps firstRow + rowsOnPage within the rows; there is no bounds check here.
        const InvoiceRow &row = data.rows[firstRow + i];
        const int upper = gridY + HeaderHeight + RowHeight * i + 30;
        const int lower = upper + RowHeight / 2;
        if (row.reducedRate)
            s.at(NameX + 40, upper, QString::fromUtf16(ReducedRateMark));
        s.at(NameX + 240, upper, row.productName);
        for (int d = 0; d < days; ++d)
            s.rightAt(dayRight(d), d < BandDays ? upper : lower, 9, dayQuantity(row.days[d]));
        s.rightAt(PriceX - CellPad, lower, 9, FormatPicture(static_cast<long long>(row.quantityTotal), u"#,##0"_qs));
        s.rightAt(AmountX - CellPad, lower, 9, money(row.unitPrice));
        s.rightAt(Right - CellPad, lower, 9, money(row.amount));
    }
}

void addBanks(PageScript &s, const InvoiceDealer &from)
{
    if (from.accounts.empty())
        return;
    s.size(10);
    s.at(Left, BanksY, u"お振込先"_qs);
    int y = BanksY + 260;
    for (const InvoiceBankAccount &a : from.accounts) {
        QStringList parts{a.bank, a.branch, a.kind, a.number};
        // Dropping empty parts keeps the joined line free of doubled spaces.
        parts.removeAll(QString());
        s.at(Left + 240, y, parts.join(u' '));
        y += LineStep;
    }
}

void addStub(PageScript &s, const InvoiceData &data, const InvoiceDealer &from, const OperatingSettings &settings)
{
    s.size(8);
    s.line(u"<CENTER>"_qs);
    s.at(0, TearY - 200, u"きりとり線"_qs);
    s.line(u"<LEFT>"_qs);
    s.size(10);
    s.at(Left, StubY, u"お客様番号 "_qs + InvoiceCodeText(data.district, data.customer));
    s.size(13);
    s.at(Left, StubY + 320, data.customerName + u"　様"_qs);
    s.size(11);
    const QDate to = data.period.PeriodTo;
    if (to.isValid())
        s.at(Left, StubY + 800, yearText(to, settings) + QString::number(to.month()) + u"月分"_qs);
    s.size(10);
    s.at(Left, StubY + 1240, u"今回ご請求額"_qs);
    s.size(14);
    s.at(Left + 1500, StubY + 1180, money(data.billed) + u"円"_qs);
    s.size(11);
    s.at(DealerX, StubY, data.issuerName);
    s.size(10);
    if (!from.telephone.isEmpty())
        s.at(DealerX, StubY + 320, u"TEL "_qs + from.telephone);
}

} // namespace

InvoiceDealer ReadInvoiceDealer(Database &db)
{
    InvoiceDealer dealer;
    Statement q(db, u"SELECT Tenmei, Yubin, Addr1, Addr2, Tel, Bank1, Mise1, shurui1, koza1, Bank2, Mise2, shurui2, koza2, "
                    "Bank3, Mise3, shurui3, koza3, Bank4, Mise4, shurui4, koza4 FROM Com"_qs);
    // Without a company record, the dealer stays blank and has no accounts.
    if (!q.step())
        return dealer;
    const auto text = [&q](int column) { return NullToEmpty(q.column(column)).trimmed(); };
    dealer.shopName = text(0);
    dealer.postcode = text(1);
    dealer.address1 = text(2);
    dealer.address2 = text(3);
    dealer.telephone = text(4);
    const ChoiceList kinds = ChoiceLists::DepositKindList();
    for (int a = 0; a < 4; ++a) {
        // Account a uses four columns from 5 + 4a (bank, branch, kind, number); account 2 uses
        // columns 9 to 12.
        const int c = 5 + 4 * a;
        InvoiceBankAccount account{text(c), text(c + 1), QString(), text(c + 3)};
        if (account.bank.isEmpty())
            continue;
        // The stored kind is matched against the deposit-kind choices. With no match the caption
        // stays empty; with duplicate values the last match wins.
        const int kind = q.column(c + 2).toInt();
        for (const ChoiceEntry &e : kinds)
            if (e.value == kind)
                account.kind = e.text;
        dealer.accounts.push_back(account);
    }
    return dealer;
}

InvoiceAddressReader::InvoiceAddressReader(Database &db)
    : m_st(std::make_unique<Statement>(db, u"SELECT Yubin, Addr1, Addr2 FROM Tor WHERE Code = ?"_qs))
{
}

InvoiceAddressReader::~InvoiceAddressReader() = default;

InvoiceAddressee InvoiceAddressReader::read(int customer)
{
    InvoiceAddressee to;
    m_st->bind(1, customer);
    if (m_st->step()) {
        to.postcode = NullToEmpty(m_st->column(0)).trimmed();
        to.address1 = NullToEmpty(m_st->column(1)).trimmed();
        to.address2 = NullToEmpty(m_st->column(2)).trimmed();
    }
    // Resetting after each read lets the one prepared statement serve the next customer. A missing
    // customer leaves the addressee blank.
    m_st->reset();
    return to;
}

int PlainInvoiceRowsPerPage(int rates)
{
    // With no rate lines: (11100 − 4560 − 900) / 480 = 11 rows; with two: (11100 − 5040 − 900) /
    // 480 = 10.
    return (GridBottom - gridTop(rates) - HeaderHeight) / RowHeight;
}

int PrintPlainInvoice(PB &engine, const InvoiceData &data, const InvoiceAddressee &to, const InvoiceDealer &from,
                      const OperatingSettings &settings)
{
    const int rates = rateLines(data);
    const int perPage = PlainInvoiceRowsPerPage(rates);
    const int rowCount = static_cast<int>(data.rows.size());
    // This is a ceiling division with at least one page: 23 rows at 11 a page give 3 pages, the
    // last holding 1 row; no rows give one page with an empty grid.
    const int pages = std::max(1, (rowCount + perPage - 1) / perPage);

    PlainInvoiceRules rules;
    rules.gridY = gridTop(rates);
    // The rules object is local, so the previous owner is saved here and put back after the last
    // page.
    ReportOwner *const owner = engine.reportOwner();
    engine.setReportOwner(&rules);
    for (int page = 0; page < pages; ++page) {
        const int firstRow = page * perPage;
        rules.first = page == 0;
        rules.rowsOnPage = std::min(perPage, rowCount - firstRow);

        // Each page starts a fresh script; the heading and grid are rebuilt for every run.
        engine.ResetReport();
        engine.ReportOptions.NoHeaderRule = true;
        engine.ReportOptions.NoTotals = true;
        PageScript s(engine);
        s.line(QStringLiteral("<AREA>%1,%2").arg(PageWidth).arg(PageHeight));
        s.line(u"<FONT>ＭＳ 明朝"_qs);
        s.line(u"<BKGRD>"_qs);
        addHeading(s, data, to, from, settings, page, pages);
        if (rules.first) {
            addTotals(s, data);
            if (rates > 0)
                addRates(s, data);
            addBanks(s, from);
            addStub(s, data, from, settings);
        } else {
            s.size(10);
            s.at(Left, TotalsTop + 100, u"（合計は1枚目）"_qs);
        }
        addGrid(s, data, rules.gridY, firstRow, rules.rowsOnPage);
        engine.RunReport();
    }
    engine.setReportOwner(owner);
    return pages;
}
