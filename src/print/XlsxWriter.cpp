/*
 * Writes table rows into a one-sheet Excel workbook through libxlsxwriter. The workbook is opened
 * on the first writeRow or at commit and built in a work folder, and only commit copies it over
 * the target path. Any failure closes the workbook, keeps the first reason and makes every later
 * call return false. Column widths collected row by row are applied at commit, with a frozen first
 * row and a filter.
 */
#include "print/XlsxWriter.h"

#include "framework/ShiftJis.h"
#include "store/OutputGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <xlsxwriter.h>

namespace {

constexpr int MaxCellText = 32767; // what one cell of a sheet holds
constexpr int MaxSheetName = 31;

// The format has a yen sign and thousands grouping, and its negative section shows a literal minus
// after the sign. places 2 gives #,##0.00 in both sections.
QString yenFormat(int places)
{
    const QString digits = places > 0 ? u"#,##0."_qs + QString(places, u'0') : u"#,##0"_qs;
    return u"\"¥\""_qs + digits + u";\"¥\"\\-"_qs + digits;
}

// Removes the characters a sheet name may not hold and strips leading apostrophes. It then cuts to
// 31 characters and strips trailing apostrophes, because the cut may leave one at the end. A title
// made only of such characters gives an empty name.
QString sheetNameOf(const QString &title)
{
    QString name = title;
    name.remove(QRegularExpression(u"[\\[\\]:*?/\\\\]"_qs));
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    name = name.left(MaxSheetName);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name;
}

// The width a cell's content needs, in half-width characters.
int widthOf(const TableCell &cell)
{
    if (!cell.isNumber())
        return ShiftJisLength(cell.text);
    const qsizetype digits = cell.text.size();
    // A number gets one extra character for every three digits, for the grouping commas, and a yen
    // amount two more. "-1234" needs 5 + 1 = 6, or 8 as yen.
    return static_cast<int>(digits + digits / 3) + (cell.kind == TableCell::Kind::Yen ? 2 : 0);
}

} // namespace

XlsxWriter::XlsxWriter(const QString &path, const QString &sheetName) : m_path(path), m_sheetName(sheetNameOf(sheetName))
{
}

XlsxWriter::~XlsxWriter()
{
    closeWork();
}

void XlsxWriter::closeWork()
{
    // The library frees the workbook only by writing it: into the work folder, which goes.
    if (m_book)
        workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
}

bool XlsxWriter::fail(const QString &reason)
{
    // Only the first reason is kept, so errorString names the failure that started it.
    if (!m_failed)
        m_error = reason;
    m_failed = true;
    closeWork();
    return false;
}

bool XlsxWriter::failWith(int libraryError)
{
    return fail(u"Excelファイルを書けません: %1 (%2)"_qs.arg(
        QFileInfo(m_path).absoluteFilePath(), QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(libraryError)))));
}

bool XlsxWriter::ensureOpen()
{
    if (m_book)
        return true;
    if (const QString refusal = OutputFileRefusal(m_path); !refusal.isEmpty())
        return fail(refusal);
    if (!m_work.isValid())
        return fail(u"Excelファイルを書けません: %1 (作業フォルダを作れません)"_qs.arg(QFileInfo(m_path).absoluteFilePath()));
    m_workFile = m_work.filePath(u"book.xlsx"_qs);
    m_book = workbook_new(QFile::encodeName(m_workFile).constData());
    if (!m_book)
        return fail(u"Excelファイルを書けません: %1"_qs.arg(QFileInfo(m_path).absoluteFilePath()));
    // An empty name leaves the sheet name to the library, and a name the library refuses falls
    // back to the default one.
    m_sheet = workbook_add_worksheet(m_book, m_sheetName.isEmpty() ? nullptr : m_sheetName.toUtf8().constData());
    if (!m_sheet)
        m_sheet = workbook_add_worksheet(m_book, nullptr);
    m_header = workbook_add_format(m_book);
    format_set_bold(m_header);
    format_set_num_format(m_header, "@");
    m_text = workbook_add_format(m_book);
    format_set_num_format(m_text, "@");
    return m_sheet != nullptr || fail(u"Excelファイルを書けません: %1"_qs.arg(QFileInfo(m_path).absoluteFilePath()));
}

lxw_format *XlsxWriter::numberFormat(const QString &code)
{
    // Formats are cached by their code, so each distinct format is added to the workbook only
    // once.
    auto found = m_numberFormats.find(code);
    if (found != m_numberFormats.end())
        return found->second;
    lxw_format *format = workbook_add_format(m_book);
    format_set_num_format(format, code.toUtf8().constData());
    m_numberFormats.emplace(code, format);
    return format;
}

lxw_format *XlsxWriter::formatOf(const TableCell &cell)
{
    switch (cell.kind) {
    case TableCell::Kind::Text:
        // Text in the first row is the header and is written bold; every text cell carries the
        // text format "@".
        return m_rows == 0 ? m_header : m_text;
    case TableCell::Kind::Plain:
        return nullptr;
    case TableCell::Kind::Count:
        return numberFormat(u"#,##0"_qs);
    case TableCell::Kind::Yen:
        return numberFormat(yenFormat(cell.places));
    }
    return nullptr;
}

bool XlsxWriter::writeRow(const TableRow &row)
{
    if (m_failed)
        return false;
    if (!ensureOpen())
        return false;
    if (m_rows >= LXW_ROW_MAX)
        return fail(u"Excelファイルを書けません: %1 (行が多すぎます)"_qs.arg(QFileInfo(m_path).absoluteFilePath()));
    const auto r = static_cast<lxw_row_t>(m_rows);
    for (size_t c = 0; c < row.size() && c < LXW_COL_MAX; ++c) {
        const TableCell &cell = row[c];
        const auto col = static_cast<lxw_col_t>(c);
        lxw_error e = LXW_NO_ERROR;
        if (!cell.isNumber())
            e = cell.text.isEmpty() ? LXW_NO_ERROR
                                    : worksheet_write_string(m_sheet, r, col, cell.text.left(MaxCellText).toUtf8().constData(),
                                                             formatOf(cell));
        else if (!cell.text.isEmpty())
            e = worksheet_write_number(m_sheet, r, col, cell.text.toDouble(), formatOf(cell));
        if (e != LXW_NO_ERROR)
            return failWith(e);
        // An empty cell still widens the list so later columns keep their place. Each column keeps
        // the widest content seen in it, header included.
        if (m_widths.size() <= c)
            m_widths.resize(c + 1, 0);
        m_widths[c] = std::max(m_widths[c], widthOf(cell));
    }
    ++m_rows;
    return true;
}

bool XlsxWriter::commit()
{
    if (m_failed)
        return false;
    // Opening here lets a writer that got no rows still produce a workbook with an empty sheet.
    if (!ensureOpen())
        return false;
    for (size_t c = 0; c < m_widths.size(); ++c)
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                             std::clamp(m_widths[c] + 2, 6, 60), nullptr);
    if (m_rows > 0) {
        worksheet_freeze_panes(m_sheet, 1, 0);
        if (!m_widths.empty())
            worksheet_autofilter(m_sheet, 0, 0, static_cast<lxw_row_t>(m_rows - 1),
                                 static_cast<lxw_col_t>(m_widths.size() - 1));
    }
    // The library has freed the workbook after this close, so the pointers are cleared before a
    // fail() could close it again.
    const lxw_error closed = workbook_close(m_book);
    m_book = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR)
        return failWith(closed);

    QFile made(m_workFile);
    if (!made.open(QIODevice::ReadOnly))
        return fail(u"Excelファイルを書けません: %1 (%2)"_qs.arg(QFileInfo(m_path).absoluteFilePath(), made.errorString()));
    const QByteArray bytes = made.readAll();
    // The target may have become a file the program keeps while the rows were written.
    if (const QString refusal = OutputFileRefusal(m_path); !refusal.isEmpty())
        return fail(refusal);
    // QSaveFile replaces the target only on its commit, so a failed write leaves any earlier file
    // as it was.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(u"Excelファイルを書けません: %1 (%2)"_qs.arg(QFileInfo(m_path).absoluteFilePath(), out.errorString()));
    return true;
}
