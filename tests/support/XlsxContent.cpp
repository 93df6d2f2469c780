/*
 * Unpacks an .xlsx with the external unzip command into a temporary folder and reads its XML parts
 * with QXmlStreamReader. ReadXlsx first builds the shared-string list and the number format of
 * each style, then takes the sheet name from the workbook and walks sheet1.xml, putting each cell
 * at the column its reference names. A part that is missing reads as empty bytes, so texts and
 * formats just come out empty; only a missing sheet sets problem.
 */
#include "support/XlsxContent.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

QByteArray part(const QString &folder, const QString &name)
{
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A text as a spreadsheet reads it: the escapes "_xHHHH_" of characters XML cannot carry
// (a carriage return is "_x000D_") stand for those characters.
QString unescaped(const QString &text)
{
    // Exactly four hex digits of either case match, and the text between escapes is copied
    // unchanged: "A_x0009_B" gives A, a tab, B.
    static const QRegularExpression escape(u"_x([0-9A-Fa-f]{4})_"_qs);
    QString out;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator i = escape.globalMatch(text); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        out += text.mid(from, m.capturedStart() - from);
        out += QChar(static_cast<char16_t>(m.captured(1).toUShort(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// The text of a shared string or inline string item (<si> / <is>): its <t> runs joined.
QString itemText(QXmlStreamReader &xml, const QString &end)
{
    QString text;
    while (!xml.atEnd()) {
        // Every <t> up to the item's own end tag is collected, so a rich-text item split into runs
        // reads as one string.
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += unescaped(xml.readElementText());
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

std::vector<QString> sharedStrings(const QByteArray &bytes)
{
    std::vector<QString> strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.push_back(itemText(xml, u"si"_qs));
    }
    return strings;
}

// The number format code of each cell style (cellXfs), by the style's index.
std::vector<QString> styleFormats(const QByteArray &bytes)
{
    // Built-in ids are seeded because a file need not declare them; a numFmt with the same id
    // replaces one, and an id known to neither gives "" (General).
    QHash<int, QString> codes{{0, QString()}, {1, u"0"_qs}, {3, u"#,##0"_qs}, {49, u"@"_qs}};
    std::vector<QString> formats;
    // Only xf elements inside cellXfs are counted, so cellStyleXfs entries do not shift the
    // indexes that cells' s attributes use.
    bool inCellXfs = false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"numFmt")
            codes.insert(xml.attributes().value(u"numFmtId"_qs).toInt(), xml.attributes().value(u"formatCode"_qs).toString());
        else if (xml.isStartElement() && xml.name() == u"cellXfs")
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == u"xf")
            formats.push_back(codes.value(xml.attributes().value(u"numFmtId"_qs).toInt()));
    }
    return formats;
}

// "B12" -> column 1.
size_t columnOf(QStringView reference)
{
    size_t column = 0;
    for (QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        // Letters are read in base 26 with A = 1: "AB7" gives 1 * 26 + 2 = 28, which is returned
        // as 27.
        column = column * 26 + static_cast<size_t>(c.unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

XlsxCell XlsxContent::cell(size_t row, size_t column) const
{
    if (row >= rows.size() || column >= rows[row].size())
        return {};
    return rows[row][column];
}

std::vector<QString> XlsxContent::values(size_t row) const
{
    std::vector<QString> out;
    if (row < rows.size())
        for (const XlsxCell &c : rows[row])
            out.push_back(c.value);
    return out;
}

XlsxContent ReadXlsx(const QString &path)
{
    XlsxContent content;
    QTemporaryDir folder;
    QProcess unzip;
    unzip.start(u"unzip"_qs, {u"-q"_qs, u"-o"_qs, path, u"-d"_qs, folder.path()});
    // On a timeout after 60 seconds, a crash or a nonzero exit, the content carries only problem.
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
        content.problem = u"unzip failed: "_qs + QString::fromLocal8Bit(unzip.readAllStandardError());
        return content;
    }
    const std::vector<QString> strings = sharedStrings(part(folder.path(), u"xl/sharedStrings.xml"_qs));
    const std::vector<QString> formats = styleFormats(part(folder.path(), u"xl/styles.xml"_qs));
    {
        QXmlStreamReader workbook(part(folder.path(), u"xl/workbook.xml"_qs));
        // Only the first sheet's name is taken; the cells always come from sheet1.xml.
        while (!workbook.atEnd())
            if (workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == u"sheet") {
                content.sheetName = workbook.attributes().value(u"name"_qs).toString();
                break;
            }
    }
    const QByteArray sheet = part(folder.path(), u"xl/worksheets/sheet1.xml"_qs);
    if (sheet.isEmpty()) {
        content.problem = u"no first sheet"_qs;
        return content;
    }
    QXmlStreamReader xml(sheet);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            // Row numbers are 1-based, and skipped row numbers leave empty rows in between.
            const size_t r = xml.attributes().value(u"r"_qs).toULongLong() - 1;
            if (content.rows.size() <= r)
                content.rows.resize(r + 1);
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            const size_t column = columnOf(a.value(u"r"_qs));
            const QString type = a.value(u"t"_qs).toString();
            const size_t style = a.value(u"s"_qs).toULongLong();
            XlsxCell cell;
            // No s attribute reads as 0, the first cellXfs entry; an index past the list gives
            // General.
            cell.numberFormat = style < formats.size() ? formats[style] : QString();
            QString raw;
            bool formula = false;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v")
                    raw = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"f")
                    formula = true;
                else if (xml.isStartElement() && xml.name() == u"is")
                    raw = itemText(xml, u"is"_qs);
                else if (xml.isEndElement() && xml.name() == u"c")
                    break;
            }
            // A formula wins over t and keeps the cached result from v. With t="s", v is an index:
            // <v>3</v> gives the fourth shared string. A cell without a value stays Blank and
            // keeps only its format.
            if (formula) {
                cell.type = XlsxCell::Type::Formula;
                cell.value = raw;
            } else if (type == u"s") {
                cell.type = XlsxCell::Type::Text;
                const size_t i = raw.toULongLong();
                cell.value = i < strings.size() ? strings[i] : QString();
            } else if (type == u"inlineStr" || type == u"str") {
                cell.type = XlsxCell::Type::Text;
                cell.value = raw;
            } else if (!raw.isEmpty()) {
                cell.type = XlsxCell::Type::Number;
                cell.value = raw;
            }
            // The cell goes into the last row read, widened to its column: C2 after A2 makes the
            // row three wide, with B blank.
            std::vector<XlsxCell> &row = content.rows.back();
            if (row.size() <= column)
                row.resize(column + 1);
            row[column] = cell;
        }
    }
    // A parse error sets problem but keeps the rows read before it.
    if (xml.hasError())
        content.problem = xml.errorString();
    return content;
}
