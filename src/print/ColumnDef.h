#pragma once

#include <QString>

// One column of a table report, left to right in the order the owner adds them.
struct ColumnDef
{
    QString ColCaption;    // header text on every page
    QString ColSource;     // a field of the rows, or "@n": the text comes from the owner's alpha(n)
    QString ColKind;       // "N": number, formatted with ColFormat, right-justified, may be summed;
                           // "S": text
    QString ColFormat;     // "N": the number picture, its length is the width in characters;
                           // "S": the width in half-width characters, as digits ("20")
    int ColGap = 0;        // twips of empty space after the column
    bool ColSummed = false;   // "N" only: add each cell to the page and running totals
    int ColWidth = 0;      // measured by the engine on every page; the owner leaves it 0
    QString ColFontName;   // font of the cells; empty keeps the current font
    int ColFontSize = 0;   // size of the cells; 0 keeps the current size
    int ColX = 0;          // ColX or ColY non-zero: the cell is placed absolutely at ColX and
    int ColY = 0;          // at ColY inside its row
};
