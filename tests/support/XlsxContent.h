#pragma once

#include <QString>
#include <vector>

// What an Excel file (.xlsx) holds in its first sheet, read back the way a spreadsheet reads
// it: the file is a zip of XML parts, unpacked with the `unzip` command into a temporary
// folder; the sheet's cells are read with their type, their value (a shared string looked
// up) and the number format of their style.
struct XlsxCell
{
    enum class Type { Blank, Text, Number, Formula };
    Type type = Type::Blank;
    QString value;        // the text, or the number as the file writes it
    QString numberFormat; // the format code of the cell's style ("" for General)

    bool isText() const { return type == Type::Text; }
    bool isNumber() const { return type == Type::Number; }
};

struct XlsxContent
{
    QString problem;   // "" when the file was read
    QString sheetName;
    std::vector<std::vector<XlsxCell>> rows; // row by row, each as wide as its last cell

    // The cell at (row, column), 0-based; a blank cell beyond the written ones.
    XlsxCell cell(size_t row, size_t column) const;
    // The values of a row, blank cells as "".
    std::vector<QString> values(size_t row) const;
};

XlsxContent ReadXlsx(const QString &path);
