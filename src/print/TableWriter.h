#pragma once

#include "print/TableCell.h"

#include <QString>

// A file of rows (a CSV or an Excel file) written by a list or a master export. Nothing is
// in place before commit(): a writer destroyed without it leaves any earlier file as it was.
class TableWriter
{
public:
    virtual ~TableWriter() = default;

    // False once a write failed; the reason (Japanese, naming the file) is in errorString().
    virtual bool writeRow(const TableRow &row) = 0;
    // Finishes the file and moves it into place. False with errorString() when it failed.
    virtual bool commit() = 0;
    virtual QString errorString() const = 0;
    virtual int rowCount() const = 0;
};
