#pragma once

#include <QString>

class PB;
class ReportTarget;

// The screen a report belongs to. The engine calls back for what only the screen knows; each
// call has a do-nothing default, so an owner answers only the calls its report causes.
class ReportOwner
{
public:
    virtual ~ReportOwner();

    // The script line "<BKGRD>" was reached (once per page): draw the page's fixed rules on
    // the target, in raw twips (the script's XOFFSET and YOFFSET do not apply).
    virtual void BKGRD(ReportTarget &target);

    // The text of a cell whose column source is "@n", asked for each row, column by column
    // from left to right, while the rows stand on that row.
    virtual QString alpha(int n);

    // The end of a page (the last one too) when the owner turned the built-in totals off. The
    // owner may print through the engine (SetCurrentX/Y, SetFontSize, PrintText) and call
    // ClearPageTotals.
    virtual void nototalaction(PB &engine);
};
