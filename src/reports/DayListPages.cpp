/*
 * Keeps the page frame that the morning's lists share. The constructor sets up a PB engine with
 * the output's print date and target, and a FreeTextPages over it with the paper area, font and
 * size. Callers place text on the current line with text() and move the line themselves with
 * setLine(). When a page is done they call finishPage(), which draws the page's heading after its
 * body and puts the line back at FirstLine.
 */
#include "reports/DayListPages.h"

#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "framework/ShiftJis.h"
#include "print/PaperHeight.h"

namespace {

// A text's Y is its line × 240, so FirstLine 7 stands at Y 1680.
constexpr int LineStep = 240;

} // namespace

DayListPages::DayListPages(Context &ctx, const ListOutput &output, QString title, std::vector<Caption> captions)
    : m_engine(ctx.settings),
      m_pages(m_engine,
              {u"<AREA>20640,%1"_qs.arg(ReportPaperHeight(ctx.YearDatabase, ListPaperSetting, ListPaperDefault)),
               u"<FONT>ＭＳ 明朝"_qs, u"<SIZE>10"_qs},
              1140, 1440),
      m_title(std::move(title)), m_captions(std::move(captions))
{
    m_engine.setToday(output.today);
    m_engine.setReportTarget(output.target);
}

void DayListPages::text(int x, const QString &text, int maxBytes)
{
    // A maxBytes of 0 or less places the text uncut.
    m_pages.free(x, m_line * LineStep, maxBytes > 0 ? CutToMaxLength(text, maxBytes) : text);
}

void DayListPages::finishPage(const QDate &day, const QString &heading)
{
    m_pages.add(u"<SIZE>20"_qs);
    m_pages.free(8400, 240, m_title);
    m_pages.add(u"<SIZE>9"_qs);
    // The number printed is one more than the pages m_pages has already counted.
    m_pages.free(16800, 120, u"ページ "_qs + TrimStr(m_pages.pages() + 1));
    m_pages.add(u"<LOCATE>16560,360"_qs);
    m_pages.add(u"<DATE>1"_qs);
    m_pages.add(u"<SIZE>11"_qs);
    m_pages.free(240, 720, u"配達日　"_qs + day.toString(u"yyyy/MM/dd"_qs) + u" ("_qs + WeekdayName(day) + u')');
    if (!heading.isEmpty())
        m_pages.free(6000, 720, heading);
    m_pages.add(u"<SIZE>10"_qs);
    for (const Caption &c : m_captions)
        m_pages.free(c.x, 1200, c.text);
    m_pages.add(u"<BKGRD>"_qs);
    m_pages.finishPage();
    // Without this reset, the next page's text would continue below the last line.
    m_line = FirstLine;
}
