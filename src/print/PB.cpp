/*
 * The report engine runs a script of "<KEYWORD>argument" lines once per page through
 * RunScriptLine, which moves the position kept in m_state and draws on the ReportTarget. When
 * columns were added, each page then re-measures the columns, prints a header row, up to
 * RowsPerPage rows taken from ReportRows through PrintRow and CellText, and the totals. Each
 * column slot adds into m_pageTotals, which is cleared after the built-in totals of each page, and
 * into m_runningTotals, which is kept across pages until ResetReport. Positions are worked out in
 * 64 bits and clamped by position().
 */
#include "print/PB.h"

#include "framework/Calendar.h"
#include "framework/Era.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"
#include "print/ReportOwner.h"
#include "print/ReportRows.h"
#include "print/ReportTarget.h"

#include <algorithm>
#include <cmath>

namespace {

// A position worked out in 64 bits, brought within the engine's limit.
int position(long long twips)
{
    // Example: 2,500,000 becomes 1,000,000 and -3,000,000 becomes -1,000,000.
    return static_cast<int>(std::clamp<long long>(twips, -PB::PositionLimit, PB::PositionLimit));
}

// Splits "x,y" or "x,y,rest" at its commas: the first two parts and everything after the
// second comma (which may hold commas of its own). A part that is missing is empty and
// reads as 0.
struct Arguments
{
    QString first, second, rest;
};

// Example: "100,200,a,b" gives "100", "200" and "a,b"; "100" gives only first; "100,200" leaves
// rest empty.
Arguments splitArguments(const QString &argument)
{
    Arguments a;
    const qsizetype c1 = argument.indexOf(u',');
    if (c1 < 0) {
        a.first = argument;
        return a;
    }
    a.first = argument.left(c1);
    const qsizetype c2 = argument.indexOf(u',', c1 + 1);
    if (c2 < 0) {
        a.second = argument.mid(c1 + 1);
        return a;
    }
    a.second = argument.mid(c1 + 1, c2 - c1 - 1);
    a.rest = argument.mid(c2 + 1);
    return a;
}

} // namespace

PB::PB()
{
    // Both lists are sized up front, so the first TotalSlots columns can be added into and read
    // without growing them.
    m_pageTotals.resize(TotalSlots);
    m_runningTotals.resize(TotalSlots);
}

PB::PB(const OperatingSettings &settings) : PB()
{
    m_eraDisplay = settings.EraDisplay;
}

void PB::ResetReport()
{
    m_script.clear();
    m_columns.clear();
    m_hasColumns = false;
    m_state.CurX = m_state.CurY = 0;
    m_state.OffsetX = m_state.OffsetY = 0;
    m_state.DataX = m_state.DataY = 0;
    m_state.RowOnPage = 0;
    m_state.PageNo = 1;
    m_state.Align = AlignLeft;
    ReportOptions = Options();
    m_pageTotals = QList<Currency>(TotalSlots);
    m_runningTotals = QList<Currency>(TotalSlots);
}

void PB::AddScriptLine(const QString &line)
{
    m_script << line;
}

void PB::AddColumn(const ColumnDef &column)
{
    ColumnDef slot = column;
    // Any width the owner passed is dropped; MeasureColumns sets it again on every page with that
    // page's fonts.
    slot.ColWidth = 0;
    m_columns << slot;
    // Both lists grow together, so every column's slot is a valid index in AddToTotals even beyond
    // TotalSlots.
    if (m_pageTotals.size() < m_columns.size()) {
        m_pageTotals.resize(m_columns.size());
        m_runningTotals.resize(m_columns.size());
    }
    m_hasColumns = true;
}

Currency PB::PageTotal(int slot) const
{
    // A slot outside the list gives a default Currency instead of failing.
    return slot >= 0 && slot < m_pageTotals.size() ? m_pageTotals[slot] : Currency();
}

Currency PB::RunningTotal(int slot) const
{
    return slot >= 0 && slot < m_runningTotals.size() ? m_runningTotals[slot] : Currency();
}

void PB::ClearPageTotals()
{
    for (int i = 0; i < TotalSlots && i < m_pageTotals.size(); ++i)
        m_pageTotals[i] = Currency();
}

void PB::SetFontSize(int size)
{
    if (m_target)
        m_target->setFontSize(size);
}

void PB::RunReport()
{
    if (!m_target)
        return;
    // The script runs again on every page, so titles and headers repeat. Columns are measured anew
    // each time because the script may change fonts. Without columns the loop ends after one page,
    // and every page gets its endPage.
    m_state.RowOnPage = 0;
    bool more = true;
    while (more) {
        RunScript();
        MeasureColumns();
        more = m_hasColumns && PrintPageRows();
        m_target->endPage();
        // The next page's script starts from the top-left corner rather than from where this page
        // stopped.
        m_state.CurX = 0;
        m_state.CurY = 0;
    }
}

void PB::RunScript()
{
    for (const QString &line : std::as_const(m_script))
        RunScriptLine(line);
}

void PB::RunScriptLine(const QString &line)
{
    QString keyword;
    QString argument;
    // Example: "<SIZE>10" gives keyword "SIZE" and argument "10". A line with no ">" gets keyword
    // "*", which no branch matches, so the whole line prints as text.
    const qsizetype close = line.indexOf(u'>');
    if (close < 0) {
        keyword = u"*"_qs;
        argument = line;
    } else {
        // The first character is taken to be "<" without looking at it.
        keyword = close > 0 ? line.mid(1, close - 1) : QString();
        argument = line.mid(close + 1);
    }

    State &s = m_state;
    if (keyword == u"AREA") {
        const Arguments a = splitArguments(argument);
        s.AreaWidth = NumToInt(a.first);
        s.AreaHeight = NumToInt(a.second);
        // The page size goes to the target before anything on the page is drawn.
        m_target->setPageSize(s.AreaWidth, s.AreaHeight);
    } else if (keyword == u"FONT") {
        m_target->setFontName(argument);
    } else if (keyword == u"SIZE") {
        m_target->setFontSize(NumToInt(argument));
    } else if (keyword == u"LOCATE") {
        const Arguments a = splitArguments(argument);
        s.CurX = NumToInt(a.first);
        s.CurY = NumToInt(a.second);
    } else if (keyword == u"XOFFSET") {
        s.OffsetX = NumToInt(argument);
    } else if (keyword == u"YOFFSET") {
        s.OffsetY = NumToInt(argument);
    } else if (keyword == u"LEFT") {
        s.Align = AlignLeft;
        // Only LEFT resets CurX; CENTER and RIGHT leave it alone because PrintText works CurX out
        // again from the text width.
        s.CurX = 0;
    } else if (keyword == u"CENTER") {
        s.Align = AlignCenter;
    } else if (keyword == u"RIGHT") {
        s.Align = AlignRight;
    } else if (keyword == u"CL") {
        NewLine();
    } else if (keyword == u"LINE") {
        Rule();
    } else if (keyword == u"FREE" || keyword == u"FREETOP") {
        // FREETOP prints only on the first page; FREE prints on every page.
        if (keyword == u"FREETOP" && s.PageNo != 1)
            return;
        const Arguments a = splitArguments(argument);
        s.CurX = NumToInt(a.first);
        s.CurY = NumToInt(a.second);
        PrintText(a.rest);
    } else if (keyword == u"PAGE") {
        PrintText(u"ページ "_qs + QString::number(s.PageNo));
    } else if (keyword == u"DATE") {
        PrintText(DateText(NumToInt(argument)));
    } else if (keyword == u"DTPOS") {
        // Remembers the current position as the corner of the header row and column block.
        s.DataX = s.CurX;
        s.DataY = s.CurY;
    } else if (keyword == u"ZOUBUN") {
        s.LineHeight = NumToInt(argument);
    } else if (keyword == u"DTCNT") {
        s.RowsPerPage = NumToInt(argument);
    } else if (keyword == u"FOOTER") {
        // Example: AreaHeight 16080, argument 3 and LineHeight 0 give 16080 - 3 × 285 = 15225.
        const int pitch = s.LineHeight != 0 ? s.LineHeight : DefaultLineHeight;
        s.CurY = position(s.AreaHeight - static_cast<long long>(NumToInt(argument)) * pitch);
    } else if (keyword == u"BKGRD") {
        if (m_owner)
            m_owner->BKGRD(*m_target);
    } else {
        // A plain line prints itself; an unknown tag prints what follows its ">".
        PrintText(argument);
    }
}

QDate PB::today() const
{
    return m_today.isValid() ? m_today : QDate::currentDate();
}

QString PB::DateText(int kind) const
{
    // Kind 1 is the year with an era name, but only when EraDisplay is 1. Kind 2 is year.month.day
    // and kind 3 is month.day; month 3, day 5 gives "3.5". The numbers have no leading zeros.
    const QDate d = today();
    // Only EraDisplay is set from the engine, so YearOfDate sees the engine's era choice.
    OperatingSettings settings;
    settings.EraDisplay = m_eraDisplay;
    const QString year = QString::number(YearOfDate(d, settings));
    const QString month = QString::number(d.month());
    const QString day = QString::number(d.day());
    switch (kind) {
    case 1: {
        const QString era = m_eraDisplay == 1 ? EraOfDate(d).name : QString();
        return era + year + u"年"_qs + month + u"月"_qs + day + u"日 "_qs + WeekdayName(d);
    }
    case 2:
        return year + u'.' + month + u'.' + day;
    case 3:
        return month + u'.' + day;
    default:
        return QString();
    }
}

void PB::PrintText(const QString &text)
{
    if (!m_target)
        return;
    State &s = m_state;
    const int width = m_target->textWidth(text);
    if (s.Align == AlignCenter)
        s.CurX = position(static_cast<long long>(std::nearbyint((static_cast<double>(s.AreaWidth) - width) / 2.0)));   // a half to even
    else if (s.Align == AlignRight)
        s.CurX = position(static_cast<long long>(s.AreaWidth) - width);
    // Empty text is not drawn, but it still moves CurX by its measured width.
    if (!text.isEmpty())
        m_target->drawText(s.CurX + s.OffsetX, s.CurY + s.OffsetY, text);
    s.CurX = position(static_cast<long long>(s.CurX) + width);
    // LineHeight only grows with each text; NewLine puts it back to 0, so a line advances by the
    // height of its tallest text.
    s.LineHeight = std::max(s.LineHeight, m_target->textHeight(text));
}

void PB::NewLine()
{
    State &s = m_state;
    // Example: with LineHeight 0 the line moves down 285 twips; after a 300-twip text it moves
    // down 300.
    s.CurY = position(static_cast<long long>(s.CurY) + (s.LineHeight != 0 ? s.LineHeight : DefaultLineHeight));
    s.CurX = 0;
    s.LineHeight = 0;
}

void PB::Rule()
{
    State &s = m_state;
    // The rule runs from OffsetX to AreaWidth at the current Y plus OffsetY, and the position then
    // moves 100 twips down.
    m_target->drawLine(s.OffsetX, s.CurY + s.OffsetY, s.AreaWidth, s.CurY + s.OffsetY);
    s.CurY = position(static_cast<long long>(s.CurY) + 100);
}

void PB::MeasureColumns()
{
    for (ColumnDef &column : m_columns) {
        // A column's font stays set for the columns after it and for the header row printed next.
        if (!column.ColFontName.isEmpty())
            m_target->setFontName(column.ColFontName);
        if (column.ColFontSize != 0)
            m_target->setFontSize(column.ColFontSize);
        // A number column is as wide as its picture. A text column is its digit count times the
        // width of a space; "20" with a 60-twip space gives 1200.
        if (column.ColKind == u"N")
            column.ColWidth = m_target->textWidth(column.ColFormat);
        else
            column.ColWidth = position(static_cast<long long>(NumToInt(column.ColFormat)) * m_target->textWidth(u" "_qs));
    }
}

bool PB::PrintPageRows()
{
    State &s = m_state;
    s.CurY = s.DataY;
    s.CurX = 0;
    s.Align = AlignLeft;

    // The header row: captions of "N" columns stand right-aligned over their numbers.
    s.CurX = s.DataX;
    for (const ColumnDef &column : std::as_const(m_columns)) {
        const int left = s.CurX;
        if (column.ColKind == u"N")
            s.CurX = position(static_cast<long long>(left) + column.ColWidth - m_target->textWidth(column.ColCaption));
        PrintText(column.ColCaption);
        s.CurX = position(static_cast<long long>(left) + column.ColWidth + column.ColGap);
    }
    // Moves down by LineHeight, which the header captions may have raised.
    s.CurY = position(static_cast<long long>(s.CurY) + s.LineHeight);
    if (!ReportOptions.NoHeaderRule)
        Rule();

    // At least one row once the rows are not at their end.
    if (m_source && !m_source->atEnd()) {
        // Because of the do-while, a RowsPerPage of 0 still prints one row per page.
        do {
            PrintRow();
        } while (s.RowOnPage < s.RowsPerPage && !m_source->atEnd());
    }

    // Rows that ended exactly on a full page leave no empty page behind.
    const bool more = m_source && !m_source->atEnd();
    s.RowOnPage = 0;
    PrintPageTotals();
    s.PageNo += 1;
    return more;
}

void PB::PrintRow()
{
    State &s = m_state;
    s.CurX = s.DataX;
    for (int slot = 0; slot < m_columns.size(); ++slot) {
        const ColumnDef &column = m_columns[slot];
        // Every cell starts from the remembered X and Y, so an absolutely placed cell does not
        // move the columns that follow it.
        const int rememberedX = s.CurX;
        const int rememberedY = s.CurY;
        const QString text = CellText(slot);
        if (column.ColX != 0 || column.ColY != 0) {
            // Placed absolutely: the header row does not count, so the first row stands at DataY.
            s.CurX = column.ColX;
            // Example: ColY 0, RowOnPage 2, LineHeight 285 and DataY 3000 give Y 3570.
            s.CurY = position(column.ColY + static_cast<long long>(s.RowOnPage) * s.LineHeight + s.DataY);
        }
        if (!column.ColFontName.isEmpty())
            m_target->setFontName(column.ColFontName);
        if (column.ColFontSize != 0)
            m_target->setFontSize(column.ColFontSize);
        PrintText(text);
        s.CurX = position(static_cast<long long>(rememberedX) + column.ColWidth + column.ColGap);
        s.CurY = rememberedY;
    }
    // The row advance uses LineHeight as raised by the tallest cell in the row.
    s.CurY = position(static_cast<long long>(s.CurY) + s.LineHeight);
    s.RowOnPage += 1;
    // The cursor moves only after the row is printed; the loop in PrintPageRows then checks atEnd
    // for the next row.
    m_source->next();
}

QString PB::CellText(int slot)
{
    const ColumnDef &column = m_columns[slot];
    const bool numeric = column.ColKind == u"N";
    // A text column is as wide as its format says, in half-width characters (CP932 bytes): a
    // longer text is cut there, between characters, so it never runs into the next column.
    const auto fitted = [&column](const QString &text) {
        const int bytes = NumToInt(column.ColFormat);
        // A format of 0 or less leaves the text whole.
        return bytes > 0 ? CutToMaxLength(text, bytes) : text;
    };
    const qsizetype at = column.ColSource.indexOf(u'@');
    if (at >= 0) {
        // The digits after "@" choose the owner's alpha(n); without an owner the answer is empty.
        const QString answer = m_owner ? m_owner->alpha(NumToInt(column.ColSource.mid(at + 1))) : QString();
        if (!numeric)
            return fitted(answer);
        if (!HasText(answer))
            return QString();   // an empty answer stays empty and adds nothing
        // An answer beyond money's range is printed as it was given and adds nothing.
        const std::optional<Currency> value = NumValCurrency(answer);
        if (!value)
            return answer.trimmed();
        const QString cell = FormatRight(*value, column.ColFormat);
        if (column.ColSummed)
            AddToTotals(slot, NumValCurrency(cell).value_or(Currency()));   // what was printed
        return cell;
    }
    if (!numeric)
        return fitted(m_source->text(column.ColSource));
    // A field the rows lack (a pivot's date without deliveries) or that holds no number is 0.
    const Currency value = m_source->number(column.ColSource);
    if (column.ColSummed)
        AddToTotals(slot, value);
    return FormatRight(value, column.ColFormat);
}

void PB::AddToTotals(int slot, Currency value)
{
    // Adds to both lists at once; only summed columns call this.
    m_pageTotals[slot] += value;
    m_runningTotals[slot] += value;
}

void PB::PrintPageTotals()
{
    // With NoTotals the owner's nototalaction prints instead, and this path does not clear the
    // page totals; ClearPageTotals is public so the owner can.
    if (ReportOptions.NoTotals) {
        if (m_owner)
            m_owner->nototalaction(*this);
        return;
    }
    State &s = m_state;
    Rule();
    s.Align = AlignLeft;
    s.CurX = s.DataX;
    PrintText(u"頁計："_qs);
    // The page totals are printed before ClearPageTotals, and the running totals are never cleared
    // here.
    PrintTotalsRow(m_pageTotals);
    NewLine();
    s.CurX = s.DataX;
    PrintText(u"累計："_qs);
    PrintTotalsRow(m_runningTotals);
    ClearPageTotals();
    NewLine();
    Rule();
}

void PB::PrintTotalsRow(const QList<Currency> &totals)
{
    State &s = m_state;
    s.CurX = s.DataX;
    // Only the first TotalSlots columns get totals. Columns that are not summed stay blank but
    // still move X, so the totals stand under their columns.
    const int used = std::min<int>(TotalSlots, static_cast<int>(m_columns.size()));
    for (int slot = 0; slot < used; ++slot) {
        const ColumnDef &column = m_columns[slot];
        const int remembered = s.CurX;
        if (column.ColSummed && column.ColKind == u"N")
            PrintText(FormatRight(totals[slot], column.ColFormat));
        s.CurX = position(static_cast<long long>(remembered) + column.ColWidth + column.ColGap);
    }
}
