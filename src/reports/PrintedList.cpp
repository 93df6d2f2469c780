/*
 * Shared pieces of the printed lists: an owner that draws two horizontal rules, a page collector
 * that replays set-up lines and runs the engine once per page, fan-out of a row to the CSV and
 * Excel writers, and conversion of constant column tables into engine columns.
 */
#include "reports/PrintedList.h"

#include "print/PB.h"
#include "print/ReportTarget.h"
#include "print/TableWriter.h"

void RuledListOwner::BKGRD(ReportTarget &target)
{
    target.drawLine(240, m_upper, 20640, m_upper);
    target.drawLine(240, m_lower, 20640, m_lower);
}

FreeTextPages::FreeTextPages(PB &engine, QStringList setupLines, int upperRuleY, int lowerRuleY)
    : m_engine(engine), m_owner(upperRuleY, lowerRuleY), m_setup(std::move(setupLines))
{
    // The constructor installs the owner, clears the options and opens the first page, so add and
    // free write into it straight away.
    m_engine.setReportOwner(&m_owner);
    m_engine.ReportOptions = {};
    startPage();
}

void FreeTextPages::startPage()
{
    m_engine.ResetReport();
    m_engine.ReportOptions.NoHeaderRule = true;
    m_engine.ReportOptions.NoTotals = true;
    for (const QString &line : m_setup)
        m_engine.AddScriptLine(line);
}

void FreeTextPages::add(const QString &scriptLine)
{
    m_engine.AddScriptLine(scriptLine);
}

void FreeTextPages::free(int x, int y, const QString &text)
{
    m_engine.AddScriptLine(u"<FREE>%1,%2,"_qs.arg(x).arg(y) + text);
}

void FreeTextPages::finishPage()
{
    // Without a target, the page is counted but not run.
    if (m_engine.reportTarget())
        m_engine.RunReport();
    ++m_pages;
    // The next page is opened at once, so the one after the last finished page is never run.
    startPage();
}

void ListOutput::writeRow(const TableRow &row) const
{
    if (csv)
        csv->writeRow(row);
    if (xlsx)
        xlsx->writeRow(row);
}

ColumnDef ListColumn::def() const
{
    ColumnDef d;
    d.ColCaption = QString::fromUtf16(caption);
    d.ColSource = QString::fromUtf16(source);
    d.ColKind = QString::fromUtf16(kind);
    d.ColFormat = QString::fromUtf16(format);
    d.ColGap = gap;
    d.ColSummed = summed;
    return d;
}
