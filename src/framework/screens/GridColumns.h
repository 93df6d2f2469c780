#pragma once

class QString;
class QTableWidget;

// Column widths of the screens' grids.

// The width in pixels a column needs to show `widest` whole in the grid's font with the cell's
// margins, and never less than `atLeast`. Set the grid's font first.
int ColumnWidthFor(const QTableWidget *grid, const QString &widest, int atLeast);

// A product code column: every one of a code's 13 digits shows.
int CodeColumnWidth(const QTableWidget *grid, int atLeast);
