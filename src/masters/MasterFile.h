#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class TableWriter;
struct OperatingSettings;

// The master files the office exchanges with spreadsheets and other programs: its customers,
// products, delivery patterns and delivery contracts as tables of one header row of the
// screens' field captions and one row per record (a customer's contract: one row per line).
// Codes stand as the screens show them, choices as the screens list them.
//
// An import reads such a CSV file back: the header names decide the columns (a reordered
// or partial file works; a column not in the list is refused), UTF-8 with or without a byte
// order mark and CP932 are told apart by their bytes. Every row goes through the checks the
// screens make before a save; a row whose code exists replaces that record (the columns the
// file lacks keep their stored values), a new code adds one, and nothing is ever deleted
// (a customer's contract rows replace that customer's lines). One bad row refuses the whole
// file: every bad row is reported and nothing is written. The whole file is one transaction.

enum class MasterKind { Customers, Products, Patterns, Contracts };

// All kinds, in the order the screens offer them.
const std::vector<MasterKind> &MasterKinds();
// rondo-batch's name of a kind ("customers", "products", "patterns", "contracts") and back.
QString MasterKindName(MasterKind kind);
std::optional<MasterKind> MasterKindOfName(const QString &name);
// The name an operator reads: "得意先", "商品", "配達パターン", "戸配先".
QString MasterKindTitle(MasterKind kind);
// The column captions of the kind's file, in the order an export writes them.
QStringList MasterColumnCaptions(MasterKind kind);

// Writes the header row and every record of the kind in code order into the file; the
// caller commits it. Returns the data rows given to the writer (the writer may have failed:
// see its errorString()). Store failures throw StoreError.
int ExportMaster(Database &db, MasterKind kind, TableWriter &file);

// A row the import refuses, or a problem with the file as a whole (row 0).
struct ImportProblem
{
    int row = 0;      // the row as a spreadsheet numbers it (the header is row 1)
    QString field;    // the column's caption; "" for the row or the file as a whole
    QString message;  // the screens' message
};

// A record the import adds or changes.
struct ImportChange
{
    enum class Kind { Added, Changed };
    Kind kind = Kind::Added;
    int row = 0;          // the first row of the record in the file
    QString code;         // the record's code as the screens show it
    QString name;         // the record's name (a pattern: its weekly quantities)
    QStringList details;  // a change: each field that changes, "名称: 山田 → 山田商店"
};

struct ImportReport
{
    QString encoding;                    // the file's encoding as the operator reads it
    int rows = 0;                        // the data rows read (blank rows not counted)
    std::vector<ImportProblem> problems; // empty when the file was accepted
    std::vector<ImportChange> changes;   // what the file adds and changes, in row order
    int unchanged = 0;                   // records of the file the store already holds as they are
    bool written = false;                // the store now holds the file's records

    bool refused() const { return !problems.empty(); }
    int added() const;
    int changed() const;
};

// Imports the CSV file's records of the kind into the store in one transaction. With dryRun
// (or when any row is refused) nothing is written, and the report tells what the file would
// add and change. The settings give what a new customer takes from the company (the closing
// day). A file that cannot be read is a problem of row 0. Store failures throw StoreError
// and write nothing.
ImportReport ImportMasterFile(Database &db, const OperatingSettings &settings, MasterKind kind, const QString &path,
                              bool dryRun);
// The same for the bytes of such a file.
ImportReport ImportMasterBytes(Database &db, const OperatingSettings &settings, MasterKind kind,
                               const QByteArray &bytes, bool dryRun);

// One line of the report for the operator: "7行目 請求締日: 請求締日は0～31の範囲で入力してください。",
// "追加 12行目 コード 45 山田牛乳店", "変更 3行目 コード 5 鈴木商店（名称: 鈴木 → 鈴木商店）".
QString ImportProblemText(const ImportProblem &problem);
QString ImportChangeText(const ImportChange &change);
