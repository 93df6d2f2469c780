#pragma once

#include "print/ReportOwner.h"
#include "print/TableCell.h"
#include "store/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct ColumnDef;
class PB;
class ReportTarget;
class TableWriter;

// Where one run of a printed list goes: its pages onto a report target, its rows into a CSV
// file, an Excel file, or any of them together. The lists print the same rows and totals
// into each.
struct ListOutput
{
    ReportTarget *target = nullptr;   // the pages; nullptr: no pages. The caller ends the document.
    TableWriter *csv = nullptr;       // the rows as CSV; nullptr: no file. The caller commits it.
    TableWriter *xlsx = nullptr;      // the rows as an Excel file; nullptr: none. The caller commits it.
    QDate today;                      // the date printed by the pages; invalid: the system's today

    // True when the rows go into a file.
    bool writesRows() const { return csv || xlsx; }
    // The row into each file given.
    void writeRow(const TableRow &row) const;
};

// What a run produced. pages 0: the selection was empty and nothing was output.
struct ListResult
{
    int pages = 0;
    int rows = 0;      // printed lines of data (customers, products, totals), as in the CSV
};

// The owner of a list whose page background is two rules across the page, from X = 240 to
// X = 20640, above and below the column captions.
class RuledListOwner : public ReportOwner
{
public:
    RuledListOwner(int upperRuleY, int lowerRuleY) : m_upper(upperRuleY), m_lower(lowerRuleY) {}
    void BKGRD(ReportTarget &target) override;

private:
    int m_upper;
    int m_lower;
};

// The pages of a list whose owner places every text itself with FREE lines and runs the engine
// once per page (the ledger list, the sales list by customer): collects a page's script, runs
// it and starts the next page with the same set-up lines.
class FreeTextPages
{
public:
    // The engine must have its target set (or none, then the pages are only counted). The
    // owner draws the rules of "<BKGRD>".
    FreeTextPages(PB &engine, QStringList setupLines, int upperRuleY, int lowerRuleY);

    void add(const QString &scriptLine);
    // "<FREE>x,y,text": the text at (x, y).
    void free(int x, int y, const QString &text);
    // Runs the engine on the page collected so far, then starts the next page.
    void finishPage();
    int pages() const { return m_pages; }

private:
    void startPage();

    PB &m_engine;
    RuledListOwner m_owner;
    QStringList m_setup;
    int m_pages = 0;
};

// A column of a table-report list as the list declares it in a constant table.
struct ListColumn
{
    const char16_t *caption, *source, *kind, *format;
    int gap;
    bool summed;

    // The engine's column with these caption, source, kind, format, gap and summing.
    ColumnDef def() const;
};
