/*
 * Writes the same header and rows of hostile names with CsvWriter and with XlsxWriter, then reads
 * each file back with the program's own readers. It checks that texts stay texts, numbers keep
 * their signs and formats, and blank number cells stay empty. Each writer takes a path, accepts
 * rows through writeRow and produces the file only on commit. The last test checks that files the
 * program keeps are refused, and that a writer dropped without commit creates no file and replaces
 * none.
 */
#include "framework/CsvText.h"
#include "print/CsvWriter.h"
#include "print/XlsxWriter.h"
#include "support/ServerTestDatabase.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names an office may meet in its data: a formula, a live link, commas, quotes, a line break,
// a tab, a leading minus and 40 full-width characters.
const QString FortyFullWidth = QString(40, QChar(u'牛'));
// Name i becomes row i, so it sits in record i + 1 after the header.
const QStringList HostileNames = {
    u"=1+1"_qs,
    u"=HYPERLINK(\"http://example.com\",\"請求書\")"_qs,
    u"+81 3 1234"_qs,
    u"-牛乳"_qs,
    u"@SUM(A1)"_qs,
    u"山田, 太郎"_qs,
    u"\"特選\" 牛乳"_qs,
    u"本町\r\n1-2-3"_qs,
    u"\tタブ"_qs,
    FortyFullWidth,
};

TableRow header()
{
    return {u"コード"_qs, u"名称"_qs, u"数量"_qs, u"金額"_qs, u"単価"_qs, u"税率"_qs, u"配達パターン"_qs};
}

// Every row carries the same numbers: a count of -12345, -1234567 yen, a raw amount that reads
// back as 110.50 with 2 decimals, a rate of 8, and a digits-only pattern that must stay text.
TableRow row(int i, const QString &name)
{
    return {QString::number(i).rightJustified(5, u'0'), name, CountCell(-12345), YenCell(Currency::fromYen(-1234567)),
            YenCell(Currency::fromRaw(1105000), 2), RateCell(Currency::fromYen(8)), u"00010001000100"_qs};
}

// Gives empty bytes when the file cannot be opened, so a missing file never matches written
// content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// In the CSV a text that a spreadsheet would run gets its apostrophe, numbers (negative ones
// too) stay plain digits, and every field reads back as it was written.
TEST(TableWriters, csvKeepsHostileTextsAsTextAndNumbersAsDigits)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"names.csv"_qs);
    CsvWriter csv(path);
    ASSERT_TRUE(csv.writeRow(header()));
    for (int i = 0; i < HostileNames.size(); ++i)
        ASSERT_TRUE(csv.writeRow(row(i, HostileNames[i])));
    ASSERT_TRUE(csv.commit());

    const DecodedCsv decoded = DecodeCsvBytes(readAll(path));
    // The file begins with a UTF-8 byte order mark.
    ASSERT_EQ(decoded.encoding, CsvEncoding::Utf8WithBom);
    const CsvRecords records = SplitCsvRecords(decoded.text);
    ASSERT_EQ(records.records.size(), static_cast<size_t>(HostileNames.size() + 1));
    for (int i = 0; i < HostileNames.size(); ++i) {
        const QStringList &fields = records.records[static_cast<size_t>(i + 1)].fields;
        SCOPED_TRACE(HostileNames[i].toStdString());
        ASSERT_EQ(fields.size(), 7);
        // An apostrophe is expected exactly when the name starts with =, +, -, @ or a tab. Names
        // with commas, quotes or a line break get no prefix and rely on CSV quoting to read back
        // whole.
        const bool formulaLike = QStringView(u"=+-@\t").contains(HostileNames[i].front());
        EXPECT_EQ(fields[1].startsWith(u'\''), formulaLike);
        // CsvCellText takes the apostrophe off again, so the read-back text equals the written
        // one.
        EXPECT_EQ(CsvCellText(fields[1]), HostileNames[i]);
        // Number fields start with "-" yet get no apostrophe; only text cells are guarded.
        EXPECT_EQ(fields[2], u"-12345"_qs);
        EXPECT_EQ(fields[3], u"-1234567"_qs);
        EXPECT_EQ(fields[4], u"110.50"_qs);
        EXPECT_EQ(fields[5], u"8"_qs);
        EXPECT_EQ(fields[6], u"00010001000100"_qs);
    }
}

// In the Excel file texts are text cells (never formulas), numbers are numbers with the
// format of their kind, and the header row is the first row.
TEST(TableWriters, xlsxTypesEveryCellAndKeepsHostileTextsAsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"names.xlsx"_qs);
    XlsxWriter xlsx(path, u"得意先別売上一覧"_qs);
    ASSERT_TRUE(xlsx.writeRow(header()));
    for (int i = 0; i < HostileNames.size(); ++i)
        ASSERT_TRUE(xlsx.writeRow(row(i, HostileNames[i])));
    ASSERT_TRUE(xlsx.commit());
    // rowCount includes the header row.
    EXPECT_EQ(xlsx.rowCount(), HostileNames.size() + 1);

    const XlsxContent book = ReadXlsx(path);
    ASSERT_TRUE(book.problem.isEmpty()) << book.problem.toStdString();
    EXPECT_EQ(book.sheetName, u"得意先別売上一覧"_qs);
    ASSERT_EQ(book.rows.size(), static_cast<size_t>(HostileNames.size() + 1));
    EXPECT_EQ(book.cell(0, 1).value, u"名称"_qs);
    EXPECT_TRUE(book.cell(0, 1).isText());
    for (int i = 0; i < HostileNames.size(); ++i) {
        const auto r = static_cast<size_t>(i + 1);
        SCOPED_TRACE(HostileNames[i].toStdString());
        EXPECT_TRUE(book.cell(r, 0).isText());
        // The code column is text, which keeps the leading zeros of "00000".
        EXPECT_EQ(book.cell(r, 0).value, QString::number(i).rightJustified(5, u'0'));
        EXPECT_TRUE(book.cell(r, 1).isText());
        EXPECT_EQ(book.cell(r, 1).value, HostileNames[i]);
        EXPECT_EQ(book.cell(r, 1).numberFormat, u"@"_qs);
        EXPECT_TRUE(book.cell(r, 2).isNumber());
        EXPECT_EQ(book.cell(r, 2).value.toDouble(), -12345);
        EXPECT_EQ(book.cell(r, 2).numberFormat, u"#,##0"_qs);
        EXPECT_TRUE(book.cell(r, 3).isNumber());
        EXPECT_EQ(book.cell(r, 3).value.toDouble(), -1234567);
        EXPECT_EQ(book.cell(r, 3).numberFormat, u"\"¥\"#,##0;\"¥\"\\-#,##0"_qs);
        EXPECT_EQ(book.cell(r, 4).value.toDouble(), 110.5);
        EXPECT_EQ(book.cell(r, 4).numberFormat, u"\"¥\"#,##0.00;\"¥\"\\-#,##0.00"_qs);
        EXPECT_TRUE(book.cell(r, 5).isNumber());
        // The rate is a number cell with no number format at all.
        EXPECT_EQ(book.cell(r, 5).value, u"8"_qs);
        EXPECT_EQ(book.cell(r, 5).numberFormat, QString());
        EXPECT_TRUE(book.cell(r, 6).isText());
        EXPECT_EQ(book.cell(r, 6).value, u"00010001000100"_qs);
    }
}

// A blank number cell is an empty cell, not a zero.
TEST(TableWriters, blankNumbersStayEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"blank.xlsx"_qs);
    XlsxWriter xlsx(path);
    ASSERT_TRUE(xlsx.writeRow({u"a"_qs, u"b"_qs, u"c"_qs}));
    // CountCell(0, true) must come out as no value, CountCell(0) as the number 0, and an empty
    // TableCell as blank.
    ASSERT_TRUE(xlsx.writeRow({CountCell(0, true), CountCell(0), TableCell()}));
    ASSERT_TRUE(xlsx.commit());
    const XlsxContent book = ReadXlsx(path);
    ASSERT_TRUE(book.problem.isEmpty());
    EXPECT_EQ(book.cell(1, 0).type, XlsxCell::Type::Blank);
    EXPECT_TRUE(book.cell(1, 1).isNumber());
    EXPECT_EQ(book.cell(1, 1).value, u"0"_qs);
    EXPECT_EQ(book.cell(1, 2).type, XlsxCell::Type::Blank);
}

// Neither writer ever writes into a file the program keeps, and neither replaces an earlier
// file until it is finished: a writer given up leaves it as it was.
TEST(TableWriters, keptFilesAreRefusedAndAnUnfinishedFileReplacesNothing)
{
    RONDO_STORE_FILES_ONLY();
    TempStore store;
    const QByteArray before = readAll(store.databasePath());
    CsvWriter csv(store.databasePath());
    // The refusal already shows at writeRow, commit repeats it, and the error names the file.
    EXPECT_FALSE(csv.writeRow(header()));
    EXPECT_FALSE(csv.commit());
    EXPECT_TRUE(csv.errorString().contains(u"MASTER.MDB"_qs)) << csv.errorString().toStdString();
    XlsxWriter xlsx(QDir(store.dataDir()).filePath(u"NENDO"_qs));
    EXPECT_FALSE(xlsx.writeRow(header()));
    EXPECT_FALSE(xlsx.commit());
    EXPECT_TRUE(xlsx.errorString().contains(u"NENDO"_qs)) << xlsx.errorString().toStdString();
    // The refused writer left the database bytes exactly as they were.
    EXPECT_EQ(readAll(store.databasePath()), before);

    QTemporaryDir dir;
    const QString earlier = dir.filePath(u"list.xlsx"_qs);
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    {
        // Both writers leave scope without commit.
        XlsxWriter unfinished(earlier);
        ASSERT_TRUE(unfinished.writeRow(header()));
        CsvWriter unfinishedCsv(dir.filePath(u"list.csv"_qs));
        ASSERT_TRUE(unfinishedCsv.writeRow(header()));
    }
    EXPECT_EQ(readAll(earlier), QByteArray("earlier"));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"list.csv"_qs)));
    // Only the earlier file is left, with no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"list.xlsx"_qs});
}
