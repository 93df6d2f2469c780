#pragma once

#include "framework/ChoiceLists.h"
#include "masters/MasterFile.h"
#include "print/TableCell.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class Database;
struct OperatingSettings;

// What each kind of master file is made of, for the export and import of MasterFile.h: its
// columns, how a stored record becomes rows and how a row of a file becomes a stored record.

// A stored record as the file shows it: its code, its name and its rows.
struct MasterRecordRows
{
    QString code;
    QString name;
    std::vector<TableRow> rows;
};

// A data row of a file being imported, its cells found through the format's columns.
class ImportRow
{
public:
    // columnFields: for each column of the format, the index of its field in the record, -1
    // when the file lacks the column.
    ImportRow(int row, const QStringList &fields, const std::vector<int> &columnFields)
        : m_row(row), m_fields(fields), m_columnFields(columnFields) {}

    int row() const { return m_row; }
    // True when the file has the column.
    bool has(int column) const;
    // The cell as it was meant, the apostrophe that kept a formula-like text from running
    // taken away; "" when the file lacks the column.
    QString text(int column) const;
    QString trimmed(int column) const { return text(column).trimmed(); }

private:
    int m_row;
    const QStringList &m_fields;
    const std::vector<int> &m_columnFields;
};

// The problems of the rows, in the order they are found.
class ImportProblems
{
public:
    void add(int row, const QString &field, const QString &message) { m_all.push_back({row, field, message}); }
    // The number of problems so far: a row passed when the count did not grow.
    size_t count() const { return m_all.size(); }
    std::vector<ImportProblem> take() { return std::move(m_all); }

private:
    std::vector<ImportProblem> m_all;
};

class MasterFormat
{
public:
    struct Column
    {
        QString caption;
        bool imported = true; // false: shown beside a code for the reader, not read back
    };

    virtual ~MasterFormat() = default;

    virtual std::vector<Column> columns() const = 0;
    // The column every file must have: the code that names the record.
    virtual int keyColumn() const { return 0; }
    // False when a record takes several rows (a customer's contract lines).
    virtual bool oneRowPerRecord() const { return true; }
    // Every stored record in code order.
    virtual std::vector<MasterRecordRows> records(Database &db) = 0;
    // The code a row names, as records() shows it; "" when its key cell names no record.
    virtual QString codeOf(const ImportRow &row) const = 0;
    // Checks the row as the screens check a typed record; when it passes, writes it.
    virtual void importRow(Database &db, const ImportRow &row, ImportProblems &problems) = 0;
    // After the last row: writes what the format gathered over several rows.
    virtual void finish(Database &db) { (void)db; }
    // How a change report names one row of a record of several rows ("②").
    virtual QString rowLabel(const TableRow &row) const { (void)row; return QString(); }
};

// The formats; a customer that the file adds takes the company's closing day from settings.
std::unique_ptr<MasterFormat> MakeCustomerFormat(const OperatingSettings &settings);
std::unique_ptr<MasterFormat> MakeProductFormat();
std::unique_ptr<MasterFormat> MakePatternFormat();
std::unique_ptr<MasterFormat> MakeContractFormat();

// The readers of the cells that the formats share. Each answers the operator's message when
// the cell cannot be stored, "" when it can.
namespace MasterCells {

// A text for a field of maxBytes CP932 bytes (as the screens count entry widths), without
// line breaks or other control characters (a field of a screen holds one line).
QString TextProblem(const QString &caption, const QString &text, int maxBytes);
// A number as spreadsheets write it: digits with an optional minus, decimals and thousands
// separators, a yen sign or "円"; full-width digits read as digits.
QString NumberProblem(const QString &caption, const QString &text);
// A date as the screens take it, eight digits yyyymmdd; a spreadsheet's "2010/4/1" or
// "2010-04-01" is read as that date. Any other text is returned as it stands.
QString DateDigits(const QString &text);

// A fixed choice list: a cell holds an entry's text (blanks inside not counting) or its
// stored value; a blank cell is nothing chosen (0).
std::optional<int> FixedChoice(const ChoiceList &list, const QString &text);
QString FixedChoiceProblem(const QString &caption, const ChoiceList &list);
// The entry's text as the screen shows it, "" for a value the list lacks.
QString FixedChoiceText(const ChoiceList &list, int value);

// A code table (Tbn, Chi, Cku, Tan, Tni): a cell holds a stored code or a name only one row
// has. The rows are read once, on the first question.
class CodeTable
{
public:
    explicit CodeTable(QString table) : m_table(std::move(table)) {}
    // The code the text names, or nothing with *problem set (a blank text names nothing,
    // without a problem).
    std::optional<int> find(Database &db, const QString &caption, const QString &text, QString *problem);
    // The lowest code, 0 for an empty table: what a screen's cleared list shows first.
    int firstCode(Database &db);

private:
    void load(Database &db);

    QString m_table;
    bool m_loaded = false;
    QHash<int, QString> m_names;
    int m_first = 0;
};

} // namespace MasterCells
