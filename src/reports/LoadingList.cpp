/*
 * Builds the loading list: LoadingListLines sums delivered quantities per day, staff member and
 * product in that order, and PrintLoadingList feeds the lines to LoadingPages, which lays them out
 * on DayListPages, and also writes each as a row when the output takes rows. LoadingPages keeps
 * the current day and staff member between calls: a change of staff first prints the previous
 * one's total, a change of day also ends the page, and finish closes the last group.
 */
#include "reports/LoadingList.h"

#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "reports/DayListPages.h"
#include "store/Normalisers.h"
#include "store/Statement.h"

namespace {

constexpr int StaffX = 240;
constexpr int CodeX = 1200;
constexpr int NameX = 3000;
constexpr int NameBytes = 50; // up to the quantity at 8160
constexpr int QuantityX = 8160;
const QString QuantityPicture = u"###,##0"_qs;

class LoadingPages
{
public:
    // Column headings for every page; the quantity heading stands at QuantityX + 300.
    LoadingPages(Context &ctx, const ListOutput &output)
        : m_pages(ctx, output, u"積 込 表"_qs,
                  {{StaffX, u"担当者"_qs}, {CodeX, u"商品コード"_qs}, {NameX, u"商品名"_qs}, {QuantityX + 300, u"数量"_qs}})
    {
    }

    void line(const LoadingListLine &l)
    {
        // The first line never starts a new day but always starts a staff group.
        const bool newDay = m_lines > 0 && l.date != m_date;
        const bool newStaff = m_lines == 0 || newDay || l.staff != m_staff;
        // Closes the previous staff group before anything of the new one, so its total lands on
        // the old day's page.
        if (m_lines > 0 && newStaff)
            staffTotal();
        // finishPage gets the previous day's date, as m_date moves on only after it.
        if (newDay)
            m_pages.finishPage(m_date);
        m_date = l.date;
        if (newStaff) {
            m_staff = l.staff;
            // A staff member's heading never stands alone at a page's foot.
            if (m_pages.line() > DayListPages::FirstLine && m_pages.line() + 1 > DayListPages::LastLine)
                m_pages.finishPage(m_date);
            m_pages.text(StaffX, FormatPicture(static_cast<long long>(l.staff), u"000"_qs) + u' ' + l.staffName.trimmed());
            next();
        }
        // A product line that no longer fits goes onto a fresh page of the same day.
        if (m_pages.full())
            m_pages.finishPage(m_date);
        m_pages.text(CodeX, l.product.trimmed());
        m_pages.text(NameX, l.productName, NameBytes);
        m_pages.text(QuantityX, FormatRight(l.quantity, QuantityPicture));
        // Sums per staff member within a day; staffTotal sets it back to 0.
        m_staffTotal += l.quantity;
        next();
        ++m_lines;
    }

    ListResult finish()
    {
        // No lines: no page is finished and the result is empty.
        if (m_lines == 0)
            return {};
        // The last group's total and page are written here, as no later line triggers them.
        staffTotal();
        m_pages.finishPage(m_date);
        return {m_pages.pages(), m_lines};
    }

private:
    void next() { m_pages.setLine(m_pages.line() + 1); }

    // The staff member's total, and a blank line before the next one.
    void staffTotal()
    {
        // The total line may itself start a new page.
        if (m_pages.full())
            m_pages.finishPage(m_date);
        m_pages.text(NameX, u"計"_qs);
        m_pages.text(QuantityX, FormatRight(m_staffTotal, QuantityPicture));
        m_pages.setLine(m_pages.line() + 2);
        m_staffTotal = 0;
    }

    DayListPages m_pages;
    QDate m_date;
    int m_staff = 0;
    int m_lines = 0;
    long long m_staffTotal = 0;
};

} // namespace

std::vector<LoadingListLine> LoadingListLines(Context &ctx, const DeliveryDays &days)
{
    // Called first for the requested days; the query's FROM part comes from DeliveredFrom.
    OpenDayDeliveries(ctx, days);
    Statement q(ctx.YearDatabase,
                QStringLiteral("SELECT R.Hizuke, R.TanCode, MAX(Tan.Namae), R.HinCode, MAX(R.HinNamae), SUM(R.Suu) ")
                    + DeliveredFrom()
                    + QStringLiteral(" GROUP BY R.Hizuke, R.TanCode, R.HinCode ORDER BY R.Hizuke, R.TanCode, R.HinCode"));
    std::vector<LoadingListLine> lines;
    // NULL text columns read as empty strings.
    while (q.step())
        lines.push_back({q.column(0).toDate(), q.column(1).toInt(), NullToEmpty(q.column(2)),
                         NullToEmpty(q.column(3)), NullToEmpty(q.column(4)), q.column(5).toInt64()});
    return lines;
}

ListResult PrintLoadingList(Context &ctx, const DeliveryDays &days, const ListOutput &output)
{
    const std::vector<LoadingListLine> lines = LoadingListLines(ctx, days);
    // Header row first, then one row per line in the printed order.
    if (output.writesRows())
        output.writeRow({u"日付"_qs, u"担当者コード"_qs, u"担当者名"_qs, u"商品コード"_qs, u"商品名"_qs, u"数量"_qs});
    LoadingPages pages(ctx, output);
    for (const LoadingListLine &l : lines) {
        pages.line(l);
        if (output.writesRows())
            output.writeRow({l.date.toString(u"yyyy/MM/dd"_qs), PlainCell(l.staff), l.staffName.trimmed(),
                             l.product.trimmed(), l.productName.trimmed(), CountCell(l.quantity)});
    }
    return pages.finish();
}
