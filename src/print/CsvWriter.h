#pragma once

#include "print/TableWriter.h"

#include <QSaveFile>
#include <QString>

// The rows of a list or a master export as a CSV file that Excel opens as it is: UTF-8 with a
// byte order mark, CRLF line ends, every field in double quotes with inner quotes doubled,
// numbers as plain digits (no grouping separators). A text cell that a spreadsheet would run
// as a formula is written with a leading apostrophe (FormulaSafeCsvText); numbers are written
// as they are. The file is written under a temporary name and moved into place by commit().
// A path that OutputFileRefusal refuses is never written: the first row fails with that
// reason.
class CsvWriter : public TableWriter
{
public:
    explicit CsvWriter(const QString &path);

    bool writeRow(const TableRow &row) override;
    bool commit() override;
    QString errorString() const override { return m_error; }
    int rowCount() const override { return m_rows; }

    // One field as it stands in the file: "a""b".
    static QString quoted(const QString &field);

private:
    bool ensureOpen();
    bool fail(const QString &reason);
    bool failWriting();

    QString m_path;
    QSaveFile m_file;
    bool m_open = false;
    bool m_failed = false;
    int m_rows = 0;
    QString m_error;
};
