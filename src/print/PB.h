#pragma once

#include "print/ColumnDef.h"
#include "store/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct OperatingSettings;
class ReportOwner;
class ReportRows;
class ReportTarget;

// The report engine. An owner (a report screen, or rondo-batch) makes one, hands it a script
// of page-template lines, optionally columns and rows for a table, and runs it onto a target:
//
//   PB engine(settings);
//   engine.setReportTarget(&target);
//   engine.setReportOwner(this);
//   engine.setReportSource(&rows);            // a table report; its rows must not be empty
//   engine.ResetReport();
//   engine.ReportOptions.NoTotals = true;
//   engine.AddScriptLine(u"<AREA>20640,16080"_qs);  ...  engine.AddColumn(column);  ...
//   engine.RunReport();
//
// The script runs once per page; a table report fills each page with up to DTCNT rows under
// a header row and ends each page with its totals. A text ("S") column prints at most as many
// half-width characters (CP932 bytes) as its format gives. Everything is in twips. One engine serves
// one report at a time; it keeps no reference to anything after the owner drops it.
class PB
{
public:
    enum AlignKind { AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };

    // Set by the owner after ResetReport.
    struct Options
    {
        bool NoHeaderRule = false;   // no rule under the header row
        bool NoTotals = false;       // the owner's nototalaction instead of the built-in totals
    };

    // The engine's position and page state, all in twips.
    struct State
    {
        int CurX = 0, CurY = 0;            // top-left corner of the next text
        int OffsetX = 0, OffsetY = 0;      // added to every placed X and Y
        int AreaWidth = 0, AreaHeight = 0; // page size
        int LineHeight = 0;                // line advance
        int RowsPerPage = 0;
        int DataX = 0, DataY = 0;          // top-left corner of the column block
        int RowOnPage = 0;                 // data rows already printed on this page
        int PageNo = 1;
        int Align = AlignLeft;
    };

    // The built-in total rows, ResetReport and ClearPageTotals deal with this many columns.
    static constexpr int TotalSlots = 20;
    // CL and FOOTER take this line advance while LineHeight is 0.
    static constexpr int DefaultLineHeight = 285;
    // Sizes in a script are read as 16-bit numbers (NumToInt); what the engine works out from
    // them (FOOTER's lines up from the bottom, each CL, LINE, text, column and row) is clamped
    // to -PositionLimit..PositionLimit twips (about 17 m of paper), so no script, however large
    // its sizes or long its text, overflows a position.
    static constexpr int PositionLimit = 1000000;

    PB();
    // Takes EraDisplay (the year shown by DATE) from the settings.
    explicit PB(const OperatingSettings &settings);

    void setEraDisplay(int eraDisplay) { m_eraDisplay = eraDisplay; }
    // The day DATE prints; an invalid date (the default) means the system clock's today.
    void setToday(const QDate &today) { m_today = today; }

    // Not owned. The target must be set before RunReport; the rows and the owner are optional
    // (no rows: the table has no rows; no owner: every callback does nothing).
    void setReportTarget(ReportTarget *target) { m_target = target; }
    void setReportOwner(ReportOwner *owner) { m_owner = owner; }
    void setReportSource(ReportRows *rows) { m_source = rows; }
    ReportTarget *reportTarget() const { return m_target; }
    ReportOwner *reportOwner() const { return m_owner; }
    ReportRows *reportSource() const { return m_source; }

    Options ReportOptions;

    // Starts a new report: no script, no columns, position and offsets 0, page 1, left
    // alignment, options off, totals 0. LineHeight, RowsPerPage and the page size stay as
    // they were; every script sets them again.
    void ResetReport();
    void AddScriptLine(const QString &line);
    // Takes every field but ColWidth, which the engine measures.
    void AddColumn(const ColumnDef &column);
    // Produces all pages on the target, each ended with its endPage(). Does nothing without
    // a target.
    void RunReport();

    // Places the text at the current position with the current alignment and moves on.
    void PrintText(const QString &text);
    void SetFontSize(int size);
    void SetCurrentX(int x) { m_state.CurX = x; }
    void SetCurrentY(int y) { m_state.CurY = y; }
    // Page totals of the first TotalSlots columns back to 0.
    void ClearPageTotals();

    const State &state() const { return m_state; }
    const QStringList &Script() const { return m_script; }
    const QList<ColumnDef> &columns() const { return m_columns; }
    bool hasColumns() const { return m_hasColumns; }
    Currency PageTotal(int slot) const;
    Currency RunningTotal(int slot) const;

    // The text DATE prints for a kind (1, 2 or 3; any other kind gives "").
    QString DateText(int kind) const;

private:
    void RunScript();
    void RunScriptLine(const QString &line);
    void MeasureColumns();
    bool PrintPageRows();
    void PrintRow();
    QString CellText(int slot);
    void PrintPageTotals();
    void PrintTotalsRow(const QList<Currency> &totals);
    void NewLine();
    void Rule();
    void AddToTotals(int slot, Currency value);
    QDate today() const;

    State m_state;
    QStringList m_script;
    QList<ColumnDef> m_columns;
    bool m_hasColumns = false;
    QList<Currency> m_pageTotals;
    QList<Currency> m_runningTotals;

    ReportTarget *m_target = nullptr;
    ReportOwner *m_owner = nullptr;
    ReportRows *m_source = nullptr;

    int m_eraDisplay = 0;
    QDate m_today;
};
