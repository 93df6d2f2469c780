#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The text of the CSV files the office exchanges with spreadsheets: what a file's bytes
// say, how they split into records and fields, and how a text cell is kept from being read
// as a formula.

// The encodings a CSV from the office's spreadsheets comes in, told apart by the bytes:
// UTF-8 with a byte order mark (what this program writes), UTF-8 without one, and CP932
// (the Windows form of Shift-JIS, what a Japanese spreadsheet saves as "CSV").
enum class CsvEncoding { Utf8WithBom, Utf8, Cp932 };

// The name of an encoding as the operator reads it ("UTF-8（BOM付き）", "UTF-8", "Shift-JIS").
QString CsvEncodingName(CsvEncoding encoding);

struct DecodedCsv
{
    QString text;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QString problem; // "" when the bytes were read; else why not (Japanese, for the operator)
};

// The text of a file's bytes: a UTF-8 byte order mark decides UTF-8; bytes that are valid
// UTF-8 are UTF-8; anything else must read as CP932. A UTF-16 file (a byte order mark FF FE or
// FE FF) and bytes that are neither are refused with a problem and no text.
DecodedCsv DecodeCsvBytes(const QByteArray &bytes);

// One record of a CSV file: its fields, and its row as a spreadsheet numbers the rows (the
// first record is row 1). A record whose quoted field holds line breaks is still one row.
struct CsvRecord
{
    int row = 0;
    QStringList fields;

    // True when every field is empty or blank: a row the spreadsheet left empty.
    bool isBlank() const;
};

struct CsvRecords
{
    std::vector<CsvRecord> records;
    QString problem; // "" when the whole text was read
    int problemRow = 0;
};

// Splits the text into records: fields separated by commas, records ended by CR LF, LF or CR;
// a field in double quotes may hold commas, line breaks and doubled quotes (""), and the
// quotes are not part of the field. A quote inside an unquoted field is taken as it stands.
// A quoted field left open at the end is a problem at its record's row. A line break at the
// very end ends the last record and starts no other.
CsvRecords SplitCsvRecords(const QString &text);

// A text cell as a CSV file holds it so that a spreadsheet shows it as text and never runs it
// as a formula: a text beginning with "=", "+", "-", "@", a tab or a carriage return gets a
// leading apostrophe. A text that begins with an apostrophe followed by such a text gets one
// more, so that CsvCellText always gives back the text as it was. Numbers are written as they
// are and never go through here.
QString FormulaSafeCsvText(const QString &text);

// The text a cell written by FormulaSafeCsvText stands for: the apostrophe it added is taken
// away; any other cell is returned unchanged.
QString CsvCellText(const QString &cell);
