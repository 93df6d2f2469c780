/*
 * Gathers one day's delivery lines and prints them as the delivery sheet. DeliverySheetLines fills
 * the day rule with OpenDayDeliveries, reads the delivering rows through DeliveredFrom in the
 * sheet's order, and adds 備考 marks from the contract dates, from the Rusu stops and from the day
 * changes. PrintDeliverySheet cuts those lines into runs of one customer and hands each run to
 * SheetPages, which writes it over DayListPages. SheetPages tracks the current staff member and
 * prints that member's foot when the staff changes and at the end. The grouping relies on the
 * query's order, which keeps a customer's lines and a staff member's customers together.
 */
#include "reports/DeliverySheet.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "reports/DayDeliveries.h"
#include "reports/DayListPages.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

#include <algorithm>
#include <map>
#include <span>

namespace {

// The day's lines in the sheet's order, with what the marks are made of: whether the line's
// contract period starts or ends that day and whether a day change set its quantity (with
// the change's note).
const QString linesSql = QStringLiteral(
    "SELECT R.Hizuke, R.TanCode, Tan.Namae, Tor.Seikyu, R.TorCode, Tor.Namae, Tor.Addr1, Tor.Addr2, R.HinCode, "
    "R.HinNamae, R.Suu, CASE WHEN R.SDate = R.Hizuke THEN 1 ELSE 0 END, "
    "CASE WHEN R.EDate = R.Hizuke THEN 1 ELSE 0 END, R.Changed, "
    "CASE WHEN R.Changed = 1 THEN (SELECT Rinji.Biko FROM Rinji WHERE Rinji.TorCode = R.TorCode "
    "AND Rinji.Hizuke = R.Hizuke AND Rinji.HinCode = R.Product) END ");

// Ordering by day and staff first keeps each staff member's customers together, which SheetPages
// needs to give each one its own pages. R.TorNo and R.HinCode order a customer's own lines.
const QString linesOrder = QStringLiteral(
    " ORDER BY R.Hizuke, R.TanCode, Tor.CkuCode NULLS FIRST, Tor.Seikyu NULLS FIRST, R.TorCode, R.TorNo NULLS LAST, R.HinCode");

// The customers with a stop that starts on the day or ended the day before.
struct StopMarks
{
    bool starts = false;
    bool ended = false;
};

// One query finds stops that start on the date or whose end is the day before. When a customer has
// several stops, the flags are OR-ed, so both marks can stand together.
std::map<int, StopMarks> stopMarks(Database &db, const QDate &date)
{
    std::map<int, StopMarks> marks;
    Statement q(db, QStringLiteral("SELECT TorCode, SDate, EDate FROM Rusu WHERE SDate = ? OR EDate = ?"));
    // The second parameter is compared with EDate, so a stop that ended yesterday counts as 留守止め明け
    // today.
    q.bindAll({Value(date), Value(date.addDays(-1))});
    while (q.step()) {
        StopMarks &m = marks[q.column(0).toInt()];
        m.starts = m.starts || q.column(1).toDate() == date;
        m.ended = m.ended || q.column(2).toDate() == date.addDays(-1);
    }
    return marks;
}

// Where a text stands and the half-width characters (CP932 bytes, 100 twips each at 10
// points) it may take before its neighbour.
struct Field
{
    int x;
    int bytes;
};
constexpr Field RouteField{240, 6};
constexpr Field CodeField{960, 6};
constexpr Field NameField{1680, 30};     // up to the address at 4920
constexpr Field AddressField{4920, 56};  // up to the product at 10560
constexpr Field ProductField{10560, 38}; // up to the quantity at 14400
constexpr int QuantityX = 14400;         // six places, right-aligned
constexpr Field RemarksField{15360, 52}; // up to the page's edge at 20640
const QString QuantityPicture = u"##,##0"_qs;

class SheetPages
{
public:
    // The quantity caption stands 200 twips right of QuantityX, above the right-aligned figures.
    SheetPages(Context &ctx, const ListOutput &output, const QDate &date)
        : m_date(date),
          m_pages(ctx, output, u"配 達 表"_qs,
                  {{RouteField.x, u"順路"_qs}, {CodeField.x, u"得意先"_qs}, {NameField.x, u"得意先名"_qs},
                   {AddressField.x, u"住所"_qs}, {ProductField.x, u"商品名"_qs}, {QuantityX + 200, u"数量"_qs},
                   {RemarksField.x, u"備考"_qs}})
    {
    }

    // The lines of one customer; a new staff member's customer first ends the last one's pages.
    void customer(std::span<const DeliverySheetLine> lines)
    {
        const DeliverySheetLine &first = lines.front();
        // A change of staff after at least one customer prints the previous member's foot. That
        // foot ends the page, so every staff member starts on a fresh page.
        if (m_customers > 0 && first.staff != m_staff)
            staffFoot();
        m_staff = first.staff;
        m_staffName = first.staffName;
        const bool secondAddress = !first.address2.trimmed().isEmpty();
        // The customer's block is as tall as its product lines or its address lines, whichever is
        // more. For example, one product with a second address line needs 2 lines.
        const int needed = std::max<int>(static_cast<int>(lines.size()), secondAddress ? 2 : 1);
        // A customer moves to a new page only when it is not already at the top. A block taller
        // than a page starts at the top and breaks inside the product loop instead.
        if (m_pages.line() > DayListPages::FirstLine && m_pages.line() + needed - 1 > DayListPages::LastLine)
            finishPage();
        const int top = m_pages.line();
        fit(RouteField, FormatPicture(static_cast<long long>(first.route), u"#####"_qs));
        fit(CodeField, FormatPicture(static_cast<long long>(first.customer), u"00000"_qs));
        fit(NameField, first.customerName);
        fit(AddressField, first.address1);
        if (secondAddress) {
            // The second address line is written one line down, then the line goes back to top so
            // that the products start beside the name.
            m_pages.setLine(top + 1);
            fit(AddressField, first.address2);
            m_pages.setLine(top);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                m_pages.setLine(m_pages.line() + 1);
            // A break inside a customer carries on with its products at FirstLine, without the
            // name and address again.
            if (m_pages.full()) // more products than a page holds
                finishPage();
            const DeliverySheetLine &l = lines[i];
            fit(ProductField, l.productName);
            // Quantities are given no byte limit; FormatRight's picture sets their width.
            m_pages.text(QuantityX, FormatRight(l.quantity, QuantityPicture));
            fit(RemarksField, l.remarks.join(u' '));
            m_bottles += l.quantity;
        }
        // The next customer starts below whichever ran lower, products or address. For example,
        // with top 10, one product and two address lines the line becomes max(10, 11) + 1 = 12.
        m_pages.setLine(std::max(m_pages.line(), top + needed - 1) + 1);
        ++m_customers;
        ++m_staffCustomers;
    }

    // The last staff member's foot; `rows` is the number of lines printed.
    ListResult finish(int rows)
    {
        // With no customers, neither a foot nor any page is made, and the result is pages 0.
        if (m_customers == 0)
            return {};
        staffFoot();
        return {m_pages.pages(), rows};
    }

private:
    void fit(const Field &field, const QString &text) { m_pages.text(field.x, text, field.bytes); }

    // The staff member's count of customers and bottles, and the end of its pages.
    void staffFoot()
    {
        // After customer() the line is already free, so this leaves one blank line above the foot.
        m_pages.setLine(m_pages.line() + 1);
        if (m_pages.full())
            finishPage();
        m_pages.text(NameField.x, u"担当者計　%1 件"_qs.arg(m_staffCustomers));
        m_pages.text(QuantityX, FormatRight(m_bottles, QuantityPicture));
        m_pages.text(RemarksField.x, u"本"_qs);
        // The foot always ends the page, and the counters are then cleared for the next staff
        // member.
        finishPage();
        m_staffCustomers = 0;
        m_bottles = 0;
    }

    void finishPage()
    {
        m_pages.finishPage(m_date, u"担当者　"_qs + FormatPicture(static_cast<long long>(m_staff), u"000"_qs) + u' '
                                       + m_staffName.trimmed());
    }

    QDate m_date;
    DayListPages m_pages;
    int m_customers = 0;
    int m_staff = 0;
    QString m_staffName;
    int m_staffCustomers = 0;
    long long m_bottles = 0;
};

// The CSV address joins the two lines with a space, and only when the second is not blank.
void writeRow(const ListOutput &output, const DeliverySheetLine &l)
{
    QString address = l.address1.trimmed();
    if (!l.address2.trimmed().isEmpty())
        address += u' ' + l.address2.trimmed();
    output.writeRow({l.date.toString(u"yyyy/MM/dd"_qs), PlainCell(l.staff), l.staffName.trimmed(), PlainCell(l.route),
                     PlainCell(l.customer), l.customerName.trimmed(), address, l.product.trimmed(),
                     l.productName.trimmed(), CountCell(l.quantity), l.remarks.join(u' ')});
}

} // namespace

std::vector<DeliverySheetLine> DeliverySheetLines(Context &ctx, const DeliverySheetRequest &request)
{
    Database &db = ctx.YearDatabase;
    // The day rule must be filled for this single day and staff filter before DeliveredFrom's rows
    // are read below.
    OpenDayDeliveries(ctx, {request.date, request.date, request.staff});
    const std::map<int, StopMarks> stops = stopMarks(db, request.date);
    std::vector<DeliverySheetLine> lines;
    Statement q(db, linesSql + DeliveredFrom() + linesOrder);
    // Starting at 0 makes the first row count as a new customer, unless its customer code is 0.
    int previous = 0;
    while (q.step()) {
        DeliverySheetLine l;
        l.date = q.column(0).toDate();
        l.staff = q.column(1).toInt();
        l.staffName = NullToEmpty(q.column(2));
        l.route = q.column(3).toInt();
        l.customer = q.column(4).toInt();
        l.customerName = NullToEmpty(q.column(5));
        l.address1 = NullToEmpty(q.column(6));
        l.address2 = NullToEmpty(q.column(7));
        l.product = NullToEmpty(q.column(8));
        l.productName = NullToEmpty(q.column(9));
        l.quantity = q.column(10).toInt();
        // Columns 11 and 12 are 1 when the contract's start or end date equals the row's day.
        if (q.column(11).toInt() != 0)
            l.remarks << u"契約開始"_qs;
        if (q.column(12).toInt() != 0)
            l.remarks << u"契約終了"_qs;
        // The customer's marks stand on its first line.
        if (l.customer != previous) {
            if (const auto s = stops.find(l.customer); s != stops.end()) {
                if (s->second.starts)
                    l.remarks << u"留守止め開始"_qs;
                if (s->second.ended)
                    l.remarks << u"留守止め明け"_qs;
            }
        }
        // Column 14 is the Rinji note, asked for only when Changed is 1. A blank note leaves the
        // plain 臨時変更 mark.
        if (q.column(13).toInt() != 0) {
            const QString note = NullToEmpty(q.column(14)).trimmed();
            l.remarks << (note.isEmpty() ? u"臨時変更"_qs : u"臨時変更 "_qs + note);
        }
        previous = l.customer;
        lines.push_back(std::move(l));
    }
    return lines;
}

ListResult PrintDeliverySheet(Context &ctx, const DeliverySheetRequest &request, const ListOutput &output)
{
    const std::vector<DeliverySheetLine> lines = DeliverySheetLines(ctx, request);
    // The CSV header is written only when the output takes rows, even when no lines follow.
    if (output.writesRows())
        output.writeRow({u"日付"_qs, u"担当者コード"_qs, u"担当者名"_qs, u"順路"_qs, u"得意先コード"_qs, u"得意先名"_qs,
                         u"住所"_qs, u"商品コード"_qs, u"商品名"_qs, u"数量"_qs, u"備考"_qs});
    SheetPages pages(ctx, output, request.date);
    // end runs forward over the lines with the same customer code. The inner loop then moves i to
    // end, so each customer is passed once.
    for (size_t i = 0; i < lines.size();) {
        size_t end = i + 1;
        while (end < lines.size() && lines[end].customer == lines[i].customer)
            ++end;
        pages.customer(std::span(lines).subspan(i, end - i));
        for (; i < end; ++i)
            if (output.writesRows())
                writeRow(output, lines[i]);
    }
    // The rows reported are every line read, not the customers.
    return pages.finish(static_cast<int>(lines.size()));
}
