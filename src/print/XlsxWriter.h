#pragma once

#include "print/TableWriter.h"

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The rows of a list or a master export as an Excel workbook (.xlsx) of one sheet, written
// through libxlsxwriter. Text cells are text cells (a code keeps its leading zeros, a delivery
// pattern stays "00010001000100", nothing is ever a formula); numbers are numbers, formatted
// by their kind: amounts in yen as "¥#,##0" (with their decimals), quantities grouped by
// thousands, other numbers as they are. The first row is the column captions: bold, kept in
// view when scrolling and with the filter buttons. A text longer than a cell holds (32,767
// characters) is cut there.
//
// The workbook is made in a work folder and copied into place by commit() under a temporary
// name that is then renamed (QSaveFile), so an earlier file is replaced whole or not at all.
// A path that OutputFileRefusal refuses is never written: the first row fails with that
// reason, and the check is made again just before the file is moved into place.
class XlsxWriter : public TableWriter
{
public:
    // sheetName: the sheet's tab ("" for Excel's default); cut to what a tab holds.
    explicit XlsxWriter(const QString &path, const QString &sheetName = QString());
    ~XlsxWriter() override;
    XlsxWriter(const XlsxWriter &) = delete;
    XlsxWriter &operator=(const XlsxWriter &) = delete;

    bool writeRow(const TableRow &row) override;
    bool commit() override;
    QString errorString() const override { return m_error; }
    int rowCount() const override { return m_rows; }

private:
    bool ensureOpen();
    bool fail(const QString &reason);
    bool failWith(int libraryError);
    void closeWork();
    lxw_format *formatOf(const TableCell &cell);
    lxw_format *numberFormat(const QString &code);

    QString m_path;
    QString m_sheetName;
    QTemporaryDir m_work;
    QString m_workFile;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_header = nullptr;
    lxw_format *m_text = nullptr;
    std::map<QString, lxw_format *> m_numberFormats;
    std::vector<int> m_widths; // the widest cell of each column, in half-width characters
    bool m_failed = false;
    int m_rows = 0;
    QString m_error;
};
