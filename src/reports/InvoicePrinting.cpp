/*
 * Prints the monthly invoices. PrintInvoices checks the selection, lists customers with
 * SelectInvoiceCustomers and, for each one InvoicePrinter::Qualifies accepts, has Publish gather
 * its InvoiceData and lay it out, on the form through PrintOneInvoice or on plain paper through
 * PrintPlainInvoice. PrintOneInvoice writes positioned text lines for the PB engine, one engine
 * run per page of five product rows, with the tax-by-rate additions drawn last. The printer keeps
 * one engine, one prepared statement and the last published invoice for the whole run, and the
 * callbacks can switch its target before each customer.
 */
#include "reports/InvoicePrinting.h"

#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "print/PaperHeight.h"
#include "print/PB.h"
#include "reports/PlainInvoice.h"
#include "store/Statement.h"
#include "store/WorkTables.h"

#include <stdexcept>

namespace {

constexpr int PageWidth = 17280;
constexpr int OffsetX = -720;

// The day table: days 0..14 on the upper band from X 9000, days 15..30 on the lower band from
// X 6120, 288 twips a day.
constexpr int BandDays = 15;
constexpr int UpperDayX = 9000;
constexpr int LowerDayX = 6120;
constexpr int DayStep = 288;
// Row r of a page stands RowStep below the row before it in both bands: row 0 at Y 1680 above and
// 3360 below, row 4 at 2640 and 4320.
constexpr int UpperRowY = 1680;
constexpr int LowerRowY = 3360;
constexpr int RowStep = 240;
// Weekday initials stand one RowStep above each band's first row (1680 - 240 = 1440, 3360 - 240 =
// 3120).
constexpr int UpperWeekdayY = 1440;
constexpr int LowerWeekdayY = 3120;
// Used for figures on the first page only; a continuation page puts its note on the same Y.
constexpr int TotalsY = 5400;

// What a qualified invoice adds in the form's free space: the dealer's name and registration
// number right of the heading, the amount and tax of each rate in lines under the totals line
// (in its columns), and the reduced-rate mark left of each such product's name.
constexpr int IssuerX = 12240;
constexpr int IssuerY = 480;
constexpr int RegistrationY = 720;
// RateLinesY is 360 twips under TotalsY, and each further rate goes RowStep lower, so two rates
// take Y 5760 and 6000.
constexpr int RateLinesY = 5760;
// The rate lines reuse the totals line's columns: caption at the previous-balance X 6120, amount
// at the previous-payment X 7320, tax at the sales X 9672.
constexpr int RateCaptionX = 6120;
constexpr int RateAmountX = 7320;
constexpr int RateTaxCaptionX = 8736;
constexpr int RateTaxX = 9672;
// The mark stands 216 twips left of the product name at X 6120, on its row's upper Y.
constexpr int MarkX = 5904;
// The legend of the mark stands on the first rate line, right of its tax, so that it needs no
// line of its own below the rates (where the form's paper may end).
constexpr int LegendX = 11040;
// An invoice of more than one page: its page number right of the heading's month, "続き" on the
// pages after the first, whose totals line says where the totals are.
constexpr int PageMarkX = 10080;
// Y 1 is the heading's own line, which also carries the year at X 7680 and the month at 8880.
constexpr int PageMarkY = 1;

// Picture shared by every money figure: balance, payment, carried over, sales, amounts and the
// billed total.
const QString Amount = QStringLiteral("###,###,##0");

// Each script line is positioned text: freeLine(6120, 720, name) gives "<FREE>6120,720," followed
// by the name.
QString freeLine(int x, int y, const QString &text)
{
    return QStringLiteral("<FREE>%1,%2,").arg(x).arg(y) + text;
}

// Day index d counts from 0: d = 3 gives 9000 + 3 * 288 = 9864 on the upper band, d = 16 gives
// 6120 + 1 * 288 = 6408 on the lower band.
int dayX(int d)
{
    return d < BandDays ? UpperDayX + DayStep * d : LowerDayX + DayStep * (d - BandDays);
}

// The additions of an invoice that shows its tax by rate (ShowsTaxByRate), drawn after
// everything the form always carries so that none of it moves: the marks of the page's
// reduced-rate rows, and on the first page the dealer and the lines per rate.
void addTaxByRate(PB &engine, const InvoiceData &data, int firstRow, bool first)
{
    // Sets size 10 itself so its lines do not depend on the size the caller's last section left.
    engine.AddScriptLine(QStringLiteral("<SIZE>10"));
    bool reduced = false;
    const int rowCount = static_cast<int>(data.rows.size());
    // Same page window as the caller's row loop, so each mark lands on its own row: row 7 on the
    // second page is page row 2, Y 1680 + 480 = 2160.
    for (int r = firstRow; r < rowCount && r < firstRow + InvoiceRowsPerPage; ++r)
        if (data.rows[r].reducedRate)
            engine.AddScriptLine(freeLine(MarkX, UpperRowY + RowStep * (r - firstRow), QString::fromUtf16(ReducedRateMark)));
    // Continuation pages get only their marks; the dealer, the rate lines and the legend appear
    // once, on the first page.
    if (!first)
        return;
    engine.AddScriptLine(freeLine(IssuerX, IssuerY, data.issuerName));
    // The registration line is left out when the number is empty; the issuer name is printed
    // either way.
    if (!data.registrationNumber.isEmpty())
        engine.AddScriptLine(freeLine(IssuerX, RegistrationY, QStringLiteral("登録番号 ") + data.registrationNumber));
    int y = RateLinesY;
    // One line per entry of rateTotals, in their stored order, each RowStep under the last.
    for (const RateTotal &rate : data.rateTotals) {
        engine.AddScriptLine(freeLine(RateCaptionX, y, RateCaption(rate.rate)));
        engine.AddScriptLine(freeLine(RateAmountX, y, FormatRight(rate.amount, Amount)));
        engine.AddScriptLine(freeLine(RateTaxCaptionX, y, QStringLiteral("消費税")));
        engine.AddScriptLine(freeLine(RateTaxX, y, FormatRight(rate.tax, Amount)));
        y += RowStep;
    }
    // Looks at every row of the invoice, not only this page's, so the first page's legend also
    // covers marks printed on later pages.
    for (const InvoiceRow &row : data.rows)
        reduced = reduced || row.reducedRate;
    if (reduced)
        engine.AddScriptLine(freeLine(LegendX, RateLinesY, QString::fromUtf16(ReducedRateLegend)));
}

} // namespace

// Example: district 3 and customer 123 give "03-000123".
QString InvoiceCodeText(int district, int customer)
{
    return FormatPicture(static_cast<long long>(district), QStringLiteral("00")) + QStringLiteral("-")
           + FormatPicture(static_cast<long long>(customer), QStringLiteral("000000"));
}

int PrintOneInvoice(PB &engine, const InvoiceData &data, const OperatingSettings &settings, int paperHeight)
{
    const BillingPeriod &period = data.period;
    // Clamped to InvoiceDays, so a longer period prints only its first InvoiceDays days and
    // row.days is read no further here.
    const int days = std::min(period.days(), InvoiceDays);
    const int rowCount = static_cast<int>(data.rows.size());
    // Ceiling division with a floor of one page: 0 rows give 1 page (heading and totals only), 5
    // rows 1, 6 rows 2, 11 rows 3.
    const int pages = std::max(1, (rowCount + InvoiceRowsPerPage - 1) / InvoiceRowsPerPage);

    // Without a valid period end the year prints as 0 and the month falls back to data.month.
    const QString year = period.PeriodTo.isValid()
                             ? FormatRight(YearOfDate(period.PeriodTo, settings), QStringLiteral("####"))
                             : FormatRight(0, QStringLiteral("####"));
    const QString month = FormatRight(period.PeriodTo.isValid() ? period.PeriodTo.month() : data.month,
                                      QStringLiteral("##"));
    const QString code = InvoiceCodeText(data.district, data.customer);
    const QString billed = FormatRight(data.billed, Amount);
    // Computed once and reused on every page: weekdays[d] is the first character of the weekday
    // name of day d of the period.
    QStringList weekdays;
    for (int d = 0; d < days; ++d)
        weekdays << WeekdayName(period.date(d)).left(1);

    for (int page = 0; page < pages; ++page) {
        const bool first = page == 0;
        // Each page is its own engine run: the report is reset, the options and the area, font,
        // size and offset lines are given again, and RunReport at the end emits the page.
        engine.ResetReport();
        engine.ReportOptions.NoHeaderRule = true;
        engine.ReportOptions.NoTotals = true;
        // The area is the full form width by the paper height read once in the constructor.
        engine.AddScriptLine(QStringLiteral("<AREA>%1,%2").arg(PageWidth).arg(paperHeight));
        engine.AddScriptLine(QStringLiteral("<FONT>ＭＳ 明朝"));
        engine.AddScriptLine(QStringLiteral("<SIZE>10"));
        engine.AddScriptLine(QStringLiteral("<XOFFSET>%1").arg(OffsetX));

        engine.AddScriptLine(QStringLiteral("<SIZE>10"));
        // Index of the page's first product: the second page (page = 1) starts at row 5.
        const int firstRow = page * InvoiceRowsPerPage;
        for (int r = firstRow; r < rowCount && r < firstRow + InvoiceRowsPerPage; ++r) {
            const InvoiceRow &row = data.rows[r];
            // Y comes from the row's place on this page, so every page fills the form's five row
            // slots from the top.
            const int upperY = UpperRowY + RowStep * (r - firstRow);
            const int lowerY = LowerRowY + RowStep * (r - firstRow);
            // Days below BandDays go on the slot's upper line, the rest on its lower line.
            for (int d = 0; d < days; ++d)
                engine.AddScriptLine(freeLine(dayX(d), d < BandDays ? upperY : lowerY,
                                              FormatRight(static_cast<long long>(row.days[d]), QStringLiteral("#0"))));
            // The name goes on the slot's upper line; unit price, quantity total and amount on its
            // lower line.
            engine.AddScriptLine(freeLine(6120, upperY, row.productName));
            engine.AddScriptLine(freeLine(11160, lowerY, FormatRight(row.unitPrice, QStringLiteral("##,##0"))));
            engine.AddScriptLine(
                freeLine(10728, lowerY, FormatRight(static_cast<long long>(row.quantityTotal), QStringLiteral("##0"))));
            engine.AddScriptLine(freeLine(11880, lowerY, FormatRight(row.amount, Amount)));
        }

        // A single-page invoice gets no page mark at all.
        if (pages > 1) {
            engine.AddScriptLine(freeLine(PageMarkX, PageMarkY,
                                          (first ? QString() : QStringLiteral("続き "))
                                              + QStringLiteral("%1/%2枚").arg(page + 1).arg(pages)));
            if (!first)
                engine.AddScriptLine(freeLine(6120, TotalsY, QStringLiteral("（合計は1枚目）")));
        }
        // Figures of the whole invoice, printed once; continuation pages carry none of them.
        if (first) {
            engine.AddScriptLine(freeLine(6120, TotalsY, FormatRight(data.previousBalance, Amount)));
            engine.AddScriptLine(freeLine(7320, TotalsY, FormatRight(data.previousPayment, Amount)));
            engine.AddScriptLine(freeLine(8496, TotalsY, FormatRight(data.carriedOver, Amount)));
            engine.AddScriptLine(freeLine(9672, TotalsY, FormatRight(data.sales, Amount)));
            // Tax has its own picture, one digit group shorter than Amount.
            engine.AddScriptLine(
                freeLine(10824, TotalsY, FormatRight(static_cast<long long>(data.tax), QStringLiteral("###,##0"))));
            engine.AddScriptLine(freeLine(11856, TotalsY, billed));
        }

        // Heading of the invoice proper.
        engine.AddScriptLine(QStringLiteral("<SIZE>13"));
        // The heading goes on every page, so a continuation page still names the month, the
        // customer and the code.
        engine.AddScriptLine(freeLine(7680, 1, year));
        engine.AddScriptLine(freeLine(8880, 1, month));
        engine.AddScriptLine(freeLine(6120, 720, data.customerName));
        engine.AddScriptLine(QStringLiteral("<SIZE>11"));
        engine.AddScriptLine(freeLine(6120, 480, code));

        // Both stubs get the same text: year and month at X 1080/1872 and 3720/4512, name and code
        // at 840 and 3312, billed at 1080 and 3480.
        if (first) {
            // The two stubs.
            engine.AddScriptLine(QStringLiteral("<SIZE>10"));
            const QString yearText = year + QStringLiteral("年");
            const QString monthText = month + QStringLiteral("月分");
            engine.AddScriptLine(freeLine(1080, 1200, yearText));
            engine.AddScriptLine(freeLine(1872, 1200, monthText));
            engine.AddScriptLine(freeLine(3720, 1200, yearText));
            engine.AddScriptLine(freeLine(4512, 1200, monthText));
            engine.AddScriptLine(QStringLiteral("<SIZE>13"));
            // Only the first 8 characters go on the stubs; the invoice proper prints the full
            // name.
            const QString shortName = data.customerName.left(8);
            engine.AddScriptLine(freeLine(840, 720, shortName));
            engine.AddScriptLine(freeLine(3312, 720, shortName));
            engine.AddScriptLine(QStringLiteral("<SIZE>11"));
            engine.AddScriptLine(freeLine(840, 480, code));
            engine.AddScriptLine(freeLine(3312, 480, code));
            engine.AddScriptLine(QStringLiteral("<SIZE>10"));
            engine.AddScriptLine(freeLine(1080, 2280, billed));
            engine.AddScriptLine(freeLine(3480, 2280, billed));
        }

        // Weekday initials over the day table.
        engine.AddScriptLine(QStringLiteral("<SIZE>10"));
        // Each initial stands over the X of that day's quantities, in the band of its day.
        for (int d = 0; d < days; ++d)
            engine.AddScriptLine(freeLine(dayX(d), d < BandDays ? UpperWeekdayY : LowerWeekdayY, weekdays[d]));

        // Drawn last, before RunReport, so these lines are part of this page's run and nothing
        // earlier is shifted.
        if (ShowsTaxByRate(data))
            addTaxByRate(engine, data, firstRow, first);
        engine.RunReport();
    }
    // PrintInvoices adds this to its page count.
    return pages;
}

// Prepared once per printer and reused for every customer through bind, step and reset.
struct InvoicePrinter::Statements
{
    // Counts the month's TtoD row of the customer at NouCode 0 in the office, kept only when a Tto
    // row with the same keys exists and either Dud lines match its customer, month and office or
    // any listed TtoD amount is not 0; the three parameters are TorCode, EigCode and Getudo, in
    // that order.
    explicit Statements(Database &db)
        : qualifies(db, QStringLiteral(
                            "SELECT COUNT(*) FROM TtoD WHERE TtoD.TorCode = ? AND TtoD.NouCode = 0 AND TtoD.EigCode = ? "
                            "AND TtoD.Getudo = ? "
                            "AND EXISTS (SELECT 1 FROM Tto WHERE Tto.TorCode = TtoD.TorCode AND Tto.NouCode = 0 "
                            "AND Tto.EigCode = TtoD.EigCode) "
                            "AND (EXISTS (SELECT 1 FROM Dud WHERE Dud.TorCode = TtoD.TorCode "
                            "AND Dud.Getudo = TtoD.Getudo AND Dud.EigCode = TtoD.EigCode) "
                            "OR TtoD.HGaku <> 0 OR TtoD.NGaku <> 0 OR TtoD.KGaku <> 0 OR TtoD.Zeigaku <> 0 "
                            "OR TtoD.Genkin <> 0 OR TtoD.Kogite <> 0 OR TtoD.Furikomi <> 0 OR TtoD.Tegata <> 0 "
                            "OR TtoD.Sousai <> 0 OR TtoD.Chousei <> 0 OR TtoD.NTotal <> 0)"))
    {
    }

    Statement qualifies;
};

// Built only for the Plain layout: the dealer is read once for the run, the addresses per customer
// in Publish.
struct InvoicePrinter::Plain
{
    explicit Plain(Database &db)
        : dealer(ReadInvoiceDealer(db))
        , addresses(db)
    {
    }

    InvoiceDealer dealer;
    InvoiceAddressReader addresses;
};

// The layout is fixed here: Form leaves m_plain null, so every Publish takes the form path.
InvoicePrinter::InvoicePrinter(Context &ctx, ReportTarget &target, int month, int closingDay, InvoiceLayout layout)
    : m_ctx(ctx)
    , m_engine(std::make_unique<PB>(ctx.settings))
    , m_reader(ctx)
    , m_month(month)
    , m_closingDay(closingDay)
    , m_paperHeight(ReportPaperHeight(ctx.YearDatabase, InvoicePaperSetting, InvoicePaperDefault))
    , m_st(std::make_unique<Statements>(ctx.YearDatabase))
    , m_plain(layout == InvoiceLayout::Plain ? std::make_unique<Plain>(ctx.YearDatabase) : nullptr)
{
    // The engine starts on the run's shared target; setTarget can replace it before any customer.
    m_engine->setReportTarget(&target);
}

InvoicePrinter::~InvoicePrinter() = default;

void InvoicePrinter::setTarget(ReportTarget &target)
{
    m_engine->setReportTarget(&target);
}

int InvoicePrinter::Publish(int atorcode, int aNouCode)
{
    Q_UNUSED(aNouCode); // one invoice per customer: destinations are billed with it
    // Refills m_data for this customer, so invoice() returns this customer's figures until the
    // next Publish.
    m_reader.Gather(m_data, atorcode, m_month, m_closingDay);
    if (m_plain)
        return PrintPlainInvoice(*m_engine, m_data, m_plain->addresses.read(atorcode), m_plain->dealer, m_ctx.settings);
    return PrintOneInvoice(*m_engine, m_data, m_ctx.settings, m_paperHeight);
}

bool InvoicePrinter::Qualifies(int customer)
{
    Statement &q = m_st->qualifies;
    // Order matches the placeholders: customer for TorCode, the sales office for EigCode, the
    // month for Getudo.
    q.bindAll({customer, m_ctx.settings.SalesOfficeCode, m_month});
    // No row and a count of 0 both mean no invoice.
    const bool yes = q.step() && q.column(0).toInt() > 0;
    // Reset so the next customer can bind the same statement again.
    q.reset();
    return yes;
}

std::optional<RequestProblem> CheckInvoiceSelection(const InvoiceSelection &selection)
{
    if (auto problem = CheckRequestMonth(selection.month))
        return problem;
    if (auto problem = CheckRequestClosingDay(selection.closingDay))
        return problem;
    // A range is given when from is not 0: from below 0 is always refused, from 0 never, and a
    // given range needs to >= from. Example: from 3, to 0 is refused; from 0, to 5 passes and the
    // range is ignored.
    const auto backwards = [](int from, int to) { return from < 0 || (from != 0 && to < from); };
    if (backwards(selection.districtFrom, selection.districtTo))
        return RequestProblem{RequestProblem::District,
                              u"地区の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての地区)"_qs};
    if (backwards(selection.customerFrom, selection.customerTo))
        return RequestProblem{RequestProblem::Customer,
                              u"得意先の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての得意先)"_qs};
    return std::nullopt;
}

std::vector<int> SelectInvoiceCustomers(Context &ctx, const InvoiceSelection &selection)
{
    Database &db = ctx.YearDatabase;
    // Only the lower bound decides whether a range is given.
    const bool districts = selection.districtFrom != 0;
    const bool customers = selection.customerFrom != 0;
    std::vector<int> codes;
    auto collect = [&codes](Statement &q) {
        while (q.step())
            codes.push_back(q.column(0).toInt());
    };

    // Only class CustomerClass; NULLS FIRST puts customers without a district or collection order
    // ahead of the rest.
    if (!districts && !customers) {
        Statement q(db, QStringLiteral("SELECT Code FROM Tor WHERE Sime = ? AND TbnCode = ? "
                                       "ORDER BY CkuCode NULLS FIRST, Seikyu NULLS FIRST, Code"));
        q.bindAll({selection.closingDay, ctx.settings.CustomerClass});
        collect(q);
    } else if (districts && !customers) {
        // No class filter here; CkuCode >= ? already drops customers without a district.
        Statement q(db, QStringLiteral("SELECT Code FROM Tor WHERE Sime = ? AND CkuCode >= ? AND CkuCode <= ? "
                                       "ORDER BY CkuCode, Seikyu NULLS FIRST, Code"));
        q.bindAll({selection.closingDay, selection.districtFrom, selection.districtTo});
        collect(q);
    } else if (!districts && customers) {
        // Ordered by code alone, the customer range's own order.
        Statement q(db, QStringLiteral("SELECT Code FROM Tor WHERE Sime = ? AND TbnCode = ? AND Code >= ? AND Code <= ? "
                                       "ORDER BY Code"));
        q.bindAll({selection.closingDay, ctx.settings.CustomerClass, selection.customerFrom, selection.customerTo});
        collect(q);
    } else {
        // Both ranges: the district range's customers go through the work table, as the lists
        // of the office do, and only those in the customer range are kept.
        OpenWorkTable(db, QStringLiteral("Temp"));
        // Copies the district range's customers with their fields into Temp; the customer range is
        // applied in the loop below, and neither step filters by class.
        db.execute(QStringLiteral("INSERT INTO Temp (CkuCode, Seikyu, Code, TbnCode, Namae, Yubin, KeishoCode, Addr1, "
                                  "Addr2, TanCode, Zeituuchi, Hsu, HsuType, Sime) "
                                  "SELECT CkuCode, Seikyu, Code, TbnCode, Namae, Yubin, KeishoCode, Addr1, Addr2, "
                                  "TanCode, Zeituuchi, Hsu, HsuType, Sime FROM Tor "
                                  "WHERE Sime = ? AND CkuCode >= ? AND CkuCode <= ?"),
                   {selection.closingDay, selection.districtFrom, selection.districtTo});
        Statement q(db, QStringLiteral("SELECT Code FROM Temp ORDER BY CkuCode, Seikyu NULLS FIRST, Code"));
        while (q.step()) {
            const int code = q.column(0).toInt();
            // Both bounds inclusive; a customerTo below customerFrom keeps nothing.
            if (code >= selection.customerFrom && code <= selection.customerTo)
                codes.push_back(code);
        }
    }
    return codes;
}

InvoicePrintResult PrintInvoices(Context &ctx, const InvoiceSelection &selection, ReportTarget &target,
                                 const InvoicePrintProgress &progress, std::optional<InvoiceLayout> layout)
{
    // Refused before any query or printing, so a bad selection leaves the target untouched.
    if (const std::optional<RequestProblem> problem = CheckInvoiceSelection(selection))
        throw std::invalid_argument(problem->message.toStdString());
    InvoicePrintResult result;
    const std::vector<int> codes = SelectInvoiceCustomers(ctx, selection);
    // Every selected customer ends up counted in printed or passedOver when the run completes.
    result.selected = static_cast<int>(codes.size());
    // The layout setting is read only when no layout is passed.
    InvoicePrinter printer(ctx, target, selection.month, selection.closingDay,
                           layout ? *layout : ReadInvoiceLayout(ctx.YearDatabase));
    int done = 0;
    for (int code : codes) {
        if (printer.Qualifies(code)) {
            // Runs before Publish, so the engine already points at the customer's own target when
            // the invoice is laid out; with InvoiceFiles this opens the file.
            if (progress.targetFor)
                printer.setTarget(progress.targetFor(code));
            result.pages += printer.Publish(code, 0);
            ++result.printed;
            // Receives the invoice just gathered; with InvoiceFiles this ends and counts the file.
            if (progress.printed)
                progress.printed(printer.invoice());
        } else {
            ++result.passedOver;
        }
        // Counts every selected customer, printed or passed over.
        ++done;
        if (progress.progress)
            progress.progress(done, result.selected);
    }
    return result;
}
