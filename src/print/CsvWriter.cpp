/*
 * Writes table rows into a CSV file through a QSaveFile that is opened only on the first writeRow
 * or commit. ensureOpen checks the path with OutputFileRefusal, opens the file and writes the byte
 * order mark. writeRow quotes each cell and ends the line with CRLF. commit checks the path again
 * and moves the file into place. Every failure goes through fail, after which all later calls
 * return false.
 */
#include "print/CsvWriter.h"

#include "framework/CsvText.h"
#include "store/OutputGuard.h"

#include <QFileInfo>

CsvWriter::CsvWriter(const QString &path) : m_path(path), m_file(path)
{
}

// Example: a"b becomes "a""b", and an empty field becomes "".
QString CsvWriter::quoted(const QString &field)
{
    QString out = field;
    out.replace(u'"', u"\"\""_qs);
    return u'"' + out + u'"';
}

bool CsvWriter::fail(const QString &reason)
{
    // Only the first reason is kept, so a later error cannot hide the cause; cancelWriting means
    // no later commit can replace the target.
    if (!m_failed)
        m_error = reason;
    m_failed = true;
    m_file.cancelWriting();
    return false;
}

bool CsvWriter::failWriting()
{
    return fail(u"CSVファイルを書けません: %1 (%2)"_qs.arg(QFileInfo(m_path).absoluteFilePath(), m_file.errorString()));
}

bool CsvWriter::ensureOpen()
{
    if (m_open)
        return true;
    if (const QString refusal = OutputFileRefusal(m_path); !refusal.isEmpty())
        return fail(refusal);
    if (!m_file.open(QIODevice::WriteOnly))
        return failWriting();
    // Set before the BOM is written, so a BOM that fails to write is reported once and the file is
    // not opened again.
    m_open = true;
    if (m_file.write("\xEF\xBB\xBF", 3) != 3)
        return failWriting();
    return true;
}

bool CsvWriter::writeRow(const TableRow &row)
{
    if (m_failed)
        return false;
    if (!ensureOpen())
        return false;
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(row.size()));
    for (const TableCell &c : row)
        cells << quoted(c.isNumber() ? c.text : FormulaSafeCsvText(c.text));
    const QByteArray line = (cells.join(u',') + u"\r\n"_qs).toUtf8();
    if (m_file.write(line) != line.size())
        return failWriting();
    ++m_rows;
    return true;
}

bool CsvWriter::commit()
{
    if (m_failed)
        return false;
    // A commit with no rows still opens the file, so it produces a file holding only the BOM.
    if (!ensureOpen())
        return false;
    // The target may have become a file the program keeps while the rows were written.
    if (const QString refusal = OutputFileRefusal(m_path); !refusal.isEmpty())
        return fail(refusal);
    if (!m_file.commit())
        return failWriting();
    return true;
}
