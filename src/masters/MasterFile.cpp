/*
 * Exports and imports the four master tables as CSV through a MasterFormat chosen per kind, which
 * supplies the columns, reads the stored records and writes the imported rows. An import decodes
 * and splits the bytes and maps the headers of the first non-blank record to columns. It then
 * imports each row inside one transaction and compares the records by code before and after. It
 * commits only when no problem refuses the file and it is not a dry run.
 */
#include "masters/MasterFile.h"

#include "framework/CsvText.h"
#include "framework/OperatingSettings.h"
#include "masters/MasterFormat.h"
#include "print/TableWriter.h"
#include "store/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace {

std::unique_ptr<MasterFormat> formatOf(MasterKind kind, const OperatingSettings &settings)
{
    switch (kind) {
    case MasterKind::Customers:
        return MakeCustomerFormat(settings);
    case MasterKind::Products:
        return MakeProductFormat();
    case MasterKind::Patterns:
        return MakePatternFormat();
    case MasterKind::Contracts:
        return MakeContractFormat();
    }
    return nullptr;
}

// A header as it is matched: full-width and half-width forms alike ("ＦＡＸ番号" is "FAX番号",
// "ﾊﾟﾀｰﾝ" is "パターン"), blanks and case not counting.
QString headerKey(const QString &text)
{
    // NFKC folds full-width letters and half-width kana, case folding lowers the letters, and the
    // removal drops blanks and a byte-order mark. "ＦＡＸ 番号" and "fax番号" give the same key.
    QString key = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    key.remove(QRegularExpression(u"[\\s\\x{FEFF}]"_qs));
    return key;
}

QString shownValue(const QString &value)
{
    return value.isEmpty() ? u"（空）"_qs : value;
}

// What changed between the stored rows of a record and its rows after the import.
QStringList differences(const MasterFormat &format, const std::vector<MasterFormat::Column> &columns,
                        const std::vector<TableRow> &before, const std::vector<TableRow> &after)
{
    QStringList details;
    // Rows are paired by position. A record with 2 stored rows and 3 after reports its third row
    // as added; with 3 and 2 it reports the third as deleted.
    const size_t rows = std::max(before.size(), after.size());
    for (size_t r = 0; r < rows; ++r) {
        const QString label = format.rowLabel(r < after.size() ? after[r] : before[r]);
        const QString prefix = label.isEmpty() ? QString() : label + u" "_qs;
        if (r >= before.size()) {
            details << prefix + u"追加"_qs;
            continue;
        }
        if (r >= after.size()) {
            details << prefix + u"削除"_qs;
            continue;
        }
        // Only columns that both rows have are compared, so the extra fields of a longer row go
        // unreported.
        for (size_t c = 0; c < columns.size() && c < before[r].size() && c < after[r].size(); ++c) {
            if (before[r][c].text == after[r][c].text)
                continue;
            details << prefix + columns[c].caption + u": "_qs + shownValue(before[r][c].text) + u" → "_qs
                           + shownValue(after[r][c].text);
        }
    }
    return details;
}

std::map<QString, MasterRecordRows> byCode(std::vector<MasterRecordRows> records)
{
    std::map<QString, MasterRecordRows> out;
    // emplace keeps the first record of a code and drops any later one with the same code. The map
    // orders the records by code text.
    for (MasterRecordRows &r : records)
        out.emplace(r.code, std::move(r));
    return out;
}

} // namespace

const std::vector<MasterKind> &MasterKinds()
{
    static const std::vector<MasterKind> all = {MasterKind::Customers, MasterKind::Products, MasterKind::Patterns,
                                                MasterKind::Contracts};
    return all;
}

QString MasterKindName(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Customers:
        return u"customers"_qs;
    case MasterKind::Products:
        return u"products"_qs;
    case MasterKind::Patterns:
        return u"patterns"_qs;
    case MasterKind::Contracts:
        return u"contracts"_qs;
    }
    return QString();
}

std::optional<MasterKind> MasterKindOfName(const QString &name)
{
    // The lookup is an exact match on the lower-case names, so "Customers" finds nothing.
    for (MasterKind kind : MasterKinds())
        if (MasterKindName(kind) == name)
            return kind;
    return std::nullopt;
}

QString MasterKindTitle(MasterKind kind)
{
    switch (kind) {
    case MasterKind::Customers:
        return u"得意先"_qs;
    case MasterKind::Products:
        return u"商品"_qs;
    case MasterKind::Patterns:
        return u"配達パターン"_qs;
    case MasterKind::Contracts:
        return u"戸配先"_qs;
    }
    return QString();
}

QStringList MasterColumnCaptions(MasterKind kind)
{
    QStringList captions;
    // Default settings are used here and in ExportMaster. Only an import passes the caller's
    // settings to formatOf.
    for (const MasterFormat::Column &c : formatOf(kind, OperatingSettings())->columns())
        captions << c.caption;
    return captions;
}

int ExportMaster(Database &db, MasterKind kind, TableWriter &file)
{
    const std::unique_ptr<MasterFormat> format = formatOf(kind, OperatingSettings());
    TableRow header;
    for (const MasterFormat::Column &c : format->columns())
        header.push_back(c.caption);
    file.writeRow(header);
    int rows = 0;
    for (const MasterRecordRows &record : format->records(db))
        for (const TableRow &row : record.rows) {
            file.writeRow(row);
            ++rows;
        }
    // The header is written but not counted: 3 records of 2 rows each return 6.
    return rows;
}

int ImportReport::added() const
{
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [](const ImportChange &c) { return c.kind == ImportChange::Kind::Added; }));
}

int ImportReport::changed() const
{
    // Every change that is not Added counts as changed, since the import only records these two
    // kinds.
    return static_cast<int>(changes.size()) - added();
}

ImportReport ImportMasterFile(Database &db, const OperatingSettings &settings, MasterKind kind, const QString &path,
                              bool dryRun)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportReport report;
        // A file that cannot be opened becomes a row-0 problem naming the absolute path and Qt's
        // error text.
        report.problems.push_back({0, QString(), u"ファイルを開けません: %1 (%2)"_qs.arg(
                                                     QFileInfo(path).absoluteFilePath(), file.errorString())});
        return report;
    }
    return ImportMasterBytes(db, settings, kind, file.readAll(), dryRun);
}

ImportReport ImportMasterBytes(Database &db, const OperatingSettings &settings, MasterKind kind,
                               const QByteArray &bytes, bool dryRun)
{
    ImportReport report;
    const DecodedCsv decoded = DecodeCsvBytes(bytes);
    if (!decoded.problem.isEmpty()) {
        report.problems.push_back({0, QString(), decoded.problem});
        return report;
    }
    report.encoding = CsvEncodingName(decoded.encoding);
    const CsvRecords csv = SplitCsvRecords(decoded.text);
    if (!csv.problem.isEmpty()) {
        report.problems.push_back({csv.problemRow, QString(), csv.problem});
        return report;
    }
    auto header = std::find_if(csv.records.begin(), csv.records.end(), [](const CsvRecord &r) { return !r.isBlank(); });
    if (header == csv.records.end()) {
        report.problems.push_back({0, QString(), u"見出しの行がありません。"_qs});
        return report;
    }

    // The header decides which field of a row holds which column.
    const std::unique_ptr<MasterFormat> format = formatOf(kind, settings);
    const std::vector<MasterFormat::Column> columns = format->columns();
    QHash<QString, int> columnOfKey;
    for (size_t c = 0; c < columns.size(); ++c)
        columnOfKey.insert(headerKey(columns[c].caption), static_cast<int>(c));
    std::vector<int> columnFields(columns.size(), -1);
    std::vector<bool> fieldUsed(static_cast<size_t>(header->fields.size()), false);
    for (qsizetype f = 0; f < header->fields.size(); ++f) {
        const QString name = header->fields[f].trimmed();
        // A header that is blank after folding, such as only spaces or a byte-order mark, names no
        // column and leaves its field unused.
        if (headerKey(name).isEmpty())
            continue;
        const auto found = columnOfKey.find(headerKey(name));
        if (found == columnOfKey.end()) {
            report.problems.push_back({header->row, name, u"列「%1」は%2のファイルにない項目です。"_qs.arg(name, MasterKindTitle(kind))});
            continue;
        }
        int &field = columnFields[static_cast<size_t>(*found)];
        // A second header for the same column is reported and its field stays unused, so values
        // under it make their rows stray.
        if (field >= 0) {
            report.problems.push_back({header->row, name, u"列「%1」が二つあります。"_qs.arg(name)});
            continue;
        }
        fieldUsed[static_cast<size_t>(f)] = true;
        // A recognised column that is not imported marks its field as used but keeps the index -1,
        // so its values are accepted and then ignored.
        if (columns[static_cast<size_t>(*found)].imported)
            field = static_cast<int>(f);
    }
    const QString keyCaption = columns[static_cast<size_t>(format->keyColumn())].caption;
    if (columnFields[static_cast<size_t>(format->keyColumn())] < 0)
        report.problems.push_back({header->row, keyCaption, u"列「%1」がありません。"_qs.arg(keyCaption)});
    // Header problems that refuse the file stop here, before the transaction opens.
    if (report.refused())
        return report;

    Transaction tx(db);
    const std::map<QString, MasterRecordRows> before = byCode(format->records(db));
    std::map<QString, int> firstRow;
    ImportProblems problems;
    for (auto record = header + 1; record != csv.records.end(); ++record) {
        if (record->isBlank())
            continue;
        ++report.rows;
        bool stray = false;
        for (qsizetype f = 0; f < record->fields.size(); ++f) {
            // A field past the header's width, or under an unused header, is stray when it holds
            // anything but blanks. The whole row is then skipped, with one problem for each such
            // field.
            const bool known = static_cast<size_t>(f) < fieldUsed.size() && fieldUsed[static_cast<size_t>(f)];
            if (!known && !record->fields[f].trimmed().isEmpty()) {
                problems.add(record->row, QString(), u"見出しのない列（%1列目）に値があります。"_qs.arg(f + 1));
                stray = true;
            }
        }
        if (stray)
            continue;
        const ImportRow row(record->row, record->fields, columnFields);
        const QString code = format->codeOf(row);
        if (!code.isEmpty()) {
            // firstRow keeps the first CSV row of each code, for the report and for the overlap
            // message. A repeated code is refused only when the format wants one row per record,
            // so a record spread over several rows is accepted.
            const auto [seen, added] = firstRow.try_emplace(code, record->row);
            if (!added && format->oneRowPerRecord()) {
                problems.add(record->row, keyCaption,
                             u"%1 %2 は %3 行目と重なっています。"_qs.arg(keyCaption, code).arg(seen->second));
                continue;
            }
        }
        format->importRow(db, row, problems);
    }
    format->finish(db);
    report.problems = problems.take();
    if (report.refused())
        return report; // the transaction rolls back

    // The records after the import are read inside the still-open transaction, so they show the
    // imported state even in a dry run. A record not in the file gets row 0. It still counts as
    // added when it is new, but it is never counted as unchanged.
    for (const auto &[code, record] : byCode(format->records(db))) {
        const auto row = firstRow.find(code);
        const int at = row == firstRow.end() ? 0 : row->second;
        const auto stored = before.find(code);
        if (stored == before.end()) {
            report.changes.push_back({ImportChange::Kind::Added, at, code, record.name, {}});
            continue;
        }
        const QStringList details = differences(*format, columns, stored->second.rows, record.rows);
        if (!details.isEmpty())
            report.changes.push_back({ImportChange::Kind::Changed, at, code, record.name, details});
        else if (at > 0)
            ++report.unchanged;
    }
    // A stable sort by row keeps records with equal rows, such as all those at 0, in code order,
    // and puts the ones at 0 first.
    std::stable_sort(report.changes.begin(), report.changes.end(),
                     [](const ImportChange &a, const ImportChange &b) { return a.row < b.row; });
    // A dry run never commits, so its writes roll back while the report still lists the changes
    // they would make.
    if (!dryRun) {
        tx.commit();
        report.written = true;
    }
    return report;
}

QString ImportProblemText(const ImportProblem &problem)
{
    QString text;
    if (problem.row > 0)
        text += u"%1行目 "_qs.arg(problem.row);
    if (!problem.field.isEmpty())
        text += problem.field + u": "_qs;
    return text + problem.message;
}

QString ImportChangeText(const ImportChange &change)
{
    // An added record from row 5 with code 101 and no name gives "追加 5行目 コード 101".
    QString text = change.kind == ImportChange::Kind::Added ? u"追加"_qs : u"変更"_qs;
    if (change.row > 0)
        text += u" %1行目"_qs.arg(change.row);
    text += u" コード "_qs + change.code;
    if (!change.name.isEmpty())
        text += u" "_qs + change.name;
    if (!change.details.isEmpty())
        text += u"（"_qs + change.details.join(u"、"_qs) + u"）"_qs;
    return text;
}
