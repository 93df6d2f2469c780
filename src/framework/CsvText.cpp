/*
 * Reads and writes the text of exchanged CSV files. DecodeCsvBytes first refuses UTF-16, then
 * tries strict UTF-8 (without the BOM if there is one) and falls back to CP932 only when no BOM
 * was present. SplitCsvRecords walks the text once, using a quoted flag and a record-begun flag.
 * FormulaSafeCsvText and CsvCellText share startsLikeFormula, so reading a cell back undoes
 * exactly what writing added.
 */
#include "framework/CsvText.h"

#include <QStringDecoder>
#include <optional>

namespace {

bool startsLikeFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r')
        return true;
    // An apostrophe in front of a formula-like text is doubled, so that reading it back
    // takes away only the apostrophe the writer added.
    return first == u'\'' && startsLikeFormula(text.mid(1));
}

// The text of the bytes in the encoding, or nothing when a byte sequence does not belong
// to it.
std::optional<QString> decodeStrictly(QStringDecoder &decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes);
    // hasError catches byte sequences outside the encoding; isValid catches a decoder the platform
    // could not create for that codec name.
    if (decoder.hasError() || !decoder.isValid())
        return std::nullopt;
    return text;
}

} // namespace

QString CsvEncodingName(CsvEncoding encoding)
{
    switch (encoding) {
    case CsvEncoding::Utf8WithBom:
        return u"UTF-8（BOM付き）"_qs;
    case CsvEncoding::Utf8:
        return u"UTF-8"_qs;
    case CsvEncoding::Cp932:
        return u"Shift-JIS"_qs;
    }
    return QString();
}

DecodedCsv DecodeCsvBytes(const QByteArray &bytes)
{
    DecodedCsv out;
    // UTF-16 is checked first, so such a file gets its own message instead of the general one at
    // the end.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        out.problem = u"UTF-16 のファイルは読めません。CSV（UTF-8 か Shift-JIS）で保存し直してください。"_qs;
        return out;
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The BOM is cut off before decoding, so the text does not begin with a U+FEFF character.
    if (std::optional<QString> text = decodeStrictly(utf8, QByteArrayView(bytes).sliced(bom ? 3 : 0))) {
        out.text = std::move(*text);
        out.encoding = bom ? CsvEncoding::Utf8WithBom : CsvEncoding::Utf8;
        return out;
    }
    // A file carrying a UTF-8 BOM is not retried as CP932.
    if (bom) {
        out.problem = u"UTF-8 として読めない文字があります。"_qs;
        return out;
    }
    // Pure ASCII already passed as UTF-8, so only bytes that fail UTF-8 reach this decoder.
    QStringDecoder cp932("CP932", QStringDecoder::Flag::Stateless);
    if (std::optional<QString> text = decodeStrictly(cp932, bytes)) {
        out.text = std::move(*text);
        out.encoding = CsvEncoding::Cp932;
        return out;
    }
    out.problem = u"文字コードが読めません。CSV（UTF-8 か Shift-JIS）で保存し直してください。"_qs;
    return out;
}

bool CsvRecord::isBlank() const
{
    for (const QString &f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

CsvRecords SplitCsvRecords(const QString &text)
{
    CsvRecords out;
    CsvRecord record;
    record.row = 1;
    QString field;
    bool quoted = false;    // inside a quoted field
    // A blank line between two records still sets anything and yields a record with one empty
    // field, which isBlank reports; a break at the very end sets it only for the record it closes.
    bool anything = false;  // the current record has begun
    const qsizetype n = text.size();
    auto endField = [&] {
        record.fields << field;
        field.clear();
    };
    auto endRecord = [&] {
        endField();
        // Rows count records, not physical lines, so a quoted field holding line breaks does not
        // move the next record's row.
        const int next = record.row + 1;
        out.records.push_back(std::move(record));
        record = CsvRecord();
        record.row = next;
        anything = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < n && text[i + 1] == u'"') {
                field += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        anything = true;
        // A quote opens quoting only at the start of a field; after a closing quote, more
        // characters are appended as they stand, so "ab"c gives abc.
        if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF is taken as one break, not two.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
        } else {
            field += c;
        }
    }
    // An open quote returns the records read so far together with the problem, at the row where
    // the unfinished record began.
    if (quoted) {
        out.problem = u"引用符（\"）が閉じていません。"_qs;
        out.problemRow = record.row;
        return out;
    }
    // This closes a last record that has no line break after it.
    if (anything)
        endRecord();
    return out;
}

QString FormulaSafeCsvText(const QString &text)
{
    return startsLikeFormula(text) ? u'\'' + text : text;
}

QString CsvCellText(const QString &cell)
{
    // The apostrophe is removed only when what follows is formula-like, which is the same test the
    // writer used to add it.
    if (cell.startsWith(u'\'') && startsLikeFormula(cell.mid(1)))
        return cell.mid(1);
    return cell;
}
