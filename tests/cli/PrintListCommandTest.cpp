/*
 * Runs the batch program's print command for its lists and checks the PDF, CSV and Excel files it
 * writes, its refusals, and printing to a queue. SetUp adds a district, staff member 3 named 小川, a
 * product whose name holds a comma and quotes, and one customer whose name is a spreadsheet
 * formula. That customer gets a route, a delivery pattern, a contract and a delivery of 1234 in
 * June 2010. expectSameRows compares a CSV text with an Excel file cell by cell. Each test runs
 * the program through rondoBatch and reads back what it wrote in the temporary folder out.
 */
#include "framework/CsvText.h"
#include "support/BatchRun.h"
#include "support/PrintServer.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

// Display::None, so the runs need no screen.
BatchRun rondoBatch(const QString &dataDir, const QStringList &args)
{
    return BatchRun::run(dataDir, args, BatchRun::Display::None);
}

class PrintListCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &db = store.db();
        // 小川 and its code 3 reappear in the morning lists' expected rows.
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, '東町')"_qs);
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川')"_qs);
        // The comma and the quotes make the CSV writer quote the field and double each quote.
        addProduct(db, u"0000000000001"_qs, u"牛乳, \"特選\""_qs, yen(100));
        Customer c;
        c.closingDay = 31;
        // A name that is a formula: the CSV must carry it with a leading apostrophe, and the Excel
        // file as plain text.
        c.name = u"=HYPERLINK(\"http://example.com\",\"1\")"_qs;
        addCustomer(db, c);
        // The 10 and the 3 reappear as 順路 and 担当者コード in the delivery sheet's expected row.
        setRoute(db, 1, 1, 10, 3);
        // The pattern string is read back later as text from ledger-list row 1, column 12, with
        // its leading zeros kept.
        addPattern(db, 1, u"00010001000100"_qs);
        addContract(db, 1, 1, u"0000000000001"_qs, 1, u"2010040120110331"_qs);
        // A quantity of 1234 shows whether numbers are written without grouping.
        addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 1234, yen(100));
    }

    TempStore store;
    QTemporaryDir out;
};

// The Excel file holds the CSV's rows cell for cell: texts as text (a customer name that is
// a formula in the CSV gets its apostrophe there, never in the Excel file), numbers as numbers.
void expectSameRows(const QString &csvText, const QString &xlsxPath, const QString &list)
{
    SCOPED_TRACE(list.toStdString());
    const CsvRecords csv = SplitCsvRecords(csvText);
    const XlsxContent book = ReadXlsx(xlsxPath);
    ASSERT_TRUE(book.problem.isEmpty()) << book.problem.toStdString();
    // One Excel row per CSV record, header included.
    ASSERT_EQ(book.rows.size(), csv.records.size());
    for (size_t r = 0; r < csv.records.size(); ++r) {
        const QStringList &fields = csv.records[r].fields;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            // book.cell takes size_t indexes, hence the cast from qsizetype.
            const XlsxCell cell = book.cell(r, static_cast<size_t>(c));
            SCOPED_TRACE(u"row %1 column %2: %3"_qs.arg(r).arg(c).arg(fields[c]).toStdString());
            // Number cells are compared by value, so "1234" and 1234.0 match.
            if (cell.isNumber()) {
                EXPECT_EQ(cell.value.toDouble(), fields[c].toDouble());
            } else {
                // Text cells never hold a formula, and CsvCellText strips the CSV's protective
                // apostrophe before the comparison.
                EXPECT_NE(cell.type, XlsxCell::Type::Formula);
                EXPECT_EQ(cell.value, CsvCellText(fields[c]));
            }
        }
    }
}

TEST_F(PrintListCommand, EveryListWritesItsPdfCsvAndExcelFile)
{
    const QStringList lists = {u"ledger-list"_qs,    u"sales-by-customer"_qs, u"sales-by-district"_qs,
                               u"sales-by-staff"_qs, u"product-sales"_qs,     u"product-grid"_qs};
    for (const QString &list : lists) {
        const QString pdf = out.filePath(list + u".pdf"_qs);
        const QString csv = out.filePath(list + u".csv"_qs);
        const QString xlsx = out.filePath(list + u".xlsx"_qs);
        QStringList args{u"print"_qs, list, u"--pdf"_qs, pdf, u"--csv"_qs, csv, u"--xlsx"_qs, xlsx};
        // ledger-list takes no --month; the refusals test shows it rejects one.
        if (list != u"ledger-list")
            args << u"--month"_qs << u"6"_qs;
        const BatchRun r = rondoBatch(store.dataDir(), args);
        ASSERT_EQ(r.exitCode, 0) << list.toStdString() << ": " << r.err.toStdString();
        // The one customer fits on a single page in every list.
        EXPECT_TRUE(r.out.contains(u"1 pages"_qs)) << r.out.toStdString();
        QFile p(pdf);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly)) << list.toStdString();
        EXPECT_TRUE(p.read(5).startsWith("%PDF"));
        QFile c(csv);
        ASSERT_TRUE(c.open(QIODevice::ReadOnly)) << list.toStdString();
        const QByteArray bytes = c.readAll();
        // Each CSV starts with the UTF-8 byte order mark EF BB BF, which mid(3) skips before
        // decoding.
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << list.toStdString();
        const QString text = QString::fromUtf8(bytes.mid(3));
        if (list != u"ledger-list") {
            // Numbers without grouping; the product's quotes doubled inside a quoted field.
            EXPECT_TRUE(text.contains(u"\"1234\""_qs)) << list.toStdString() << text.toStdString();
            // 1234 appears quoted and without a thousands separator.
            EXPECT_FALSE(text.contains(u"1,234"_qs)) << list.toStdString();
        }
        if (list == u"product-sales" || list == u"sales-by-customer") {
            EXPECT_TRUE(text.contains(u"\"牛乳, \"\"特選\"\"\""_qs)) << text.toStdString();
        }
        if (list != u"product-sales") {
            // Every list but product-sales shows the customer's name, which must carry the
            // apostrophe in the CSV.
            EXPECT_TRUE(text.contains(u"\"'=HYPERLINK("_qs)) << list.toStdString() << text.toStdString();
        }
        expectSameRows(text, xlsx, list);
        const XlsxContent book = ReadXlsx(xlsx);
        if (list == u"ledger-list") {
            EXPECT_TRUE(book.cell(1, 12).isText());
            EXPECT_EQ(book.cell(1, 12).value, u"00010001000100"_qs);
        } else if (list == u"sales-by-customer") {
            // In row 2 of sales-by-customer, the quantity cell is a number holding 1234, and the
            // cell after it has a yen number format.
            EXPECT_TRUE(book.cell(2, 3 + 30 + 1).isNumber());   // the product line's quantity
            EXPECT_EQ(book.cell(2, 3 + 30 + 1).value, u"1234"_qs);
            EXPECT_TRUE(book.cell(2, 3 + 30 + 2).numberFormat.contains(u"¥"_qs));
        }
    }
    // Three files per list, 18 in all; any work file left behind in out would raise the count.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 3 * lists.size());   // no work files left
}

TEST_F(PrintListCommand, RefusalsGiveOneLineANonZeroExitAndNoFile)
{
    const QString pdf = out.filePath(u"x.pdf"_qs);
    const QString csv = out.filePath(u"x.csv"_qs);
    struct Case
    {
        const char *name;
        QStringList args;
    };
    // Cases are refused by their options, by the data (an empty month, a day without deliveries,
    // dates outside the fiscal year) or by their output path (a missing folder, a folder, the
    // store, one file twice).
    const Case cases[] = {
        {"unknown list", {u"print"_qs, u"sales"_qs, u"--pdf"_qs, pdf}},
        {"no list", {u"print"_qs, u"--pdf"_qs, pdf}},
        {"month 13", {u"print"_qs, u"sales-by-customer"_qs, u"--month"_qs, u"13"_qs, u"--pdf"_qs, pdf}},
        {"no month", {u"print"_qs, u"product-sales"_qs, u"--pdf"_qs, pdf}},
        {"option of another list", {u"print"_qs, u"ledger-list"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, pdf}},
        {"bad period", {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--period"_qs, u"x"_qs, u"--pdf"_qs, pdf}},
        {"empty month",
         {u"print"_qs, u"sales-by-customer"_qs, u"--month"_qs, u"7"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, csv}},
        {"missing folder",
         {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, out.filePath(u"no/x.pdf"_qs)}},
        {"csv into a folder",
         {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, out.path()}},
        {"excel over the store",
         {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, pdf, u"--xlsx"_qs,
          store.databasePath()}},
        {"not a real date", {u"print"_qs, u"delivery-sheet"_qs, u"--date"_qs, u"20100231"_qs, u"--pdf"_qs, pdf}},
        {"a date of seven digits", {u"print"_qs, u"delivery-sheet"_qs, u"--date"_qs, u"2010060"_qs, u"--pdf"_qs, pdf}},
        {"no date", {u"print"_qs, u"loading-list"_qs, u"--pdf"_qs, pdf}},
        {"a date after the fiscal year",
         {u"print"_qs, u"delivery-sheet"_qs, u"--date"_qs, u"20110401"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, csv}},
        {"a range ending after the fiscal year",
         {u"print"_qs, u"loading-list"_qs, u"--date"_qs, u"20100602"_qs, u"--to"_qs, u"20110402"_qs, u"--pdf"_qs, pdf}},
        {"a range ending before it starts",
         {u"print"_qs, u"loading-list"_qs, u"--date"_qs, u"20100604"_qs, u"--to"_qs, u"20100602"_qs, u"--pdf"_qs, pdf}},
        {"a day without deliveries",
         {u"print"_qs, u"delivery-sheet"_qs, u"--date"_qs, u"20100601"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, csv}},
        {"excel and csv the same file",
         {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, csv, u"--xlsx"_qs,
          csv}},
    };
    for (const Case &c : cases) {
        const BatchRun r = rondoBatch(store.dataDir(), c.args);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.err.count(u'\n'), 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << c.name;
        // After a refusal, not even an empty file or folder is left in out.
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << c.name;
    }
}

// The morning's lists of customer 1, who gets a bottle on Mondays, Wednesdays and Fridays: the
// CSV's header and rows, one loading-list row for each day of a range that has deliveries.
TEST_F(PrintListCommand, MorningListsWriteTheirHeaderAndOneRowPerLine)
{
    // Addr2 is a single space, and the expected 住所 shows Addr1 alone.
    store.db().execute(u"UPDATE Tor SET Addr1 = 'みどり市東町1-2', Addr2 = ' ' WHERE Code = 1"_qs);
    const QString name = u"=HYPERLINK(\"http://example.com\",\"1\")"_qs;
    const QString product = u"牛乳, \"特選\""_qs;
    struct Case
    {
        const char *name;
        QStringList options;
        QList<QStringList> records;
    };
    // 7 June 2010 is a Monday. Of the range 7 to 10 June, only the 7th and the 9th, Monday and
    // Wednesday, have a delivery, so loading-list has two rows after its header.
    const Case cases[] = {
        {"delivery-sheet",
         {u"--date"_qs, u"20100607"_qs},
         {{u"日付"_qs, u"担当者コード"_qs, u"担当者名"_qs, u"順路"_qs, u"得意先コード"_qs, u"得意先名"_qs, u"住所"_qs,
           u"商品コード"_qs, u"商品名"_qs, u"数量"_qs, u"備考"_qs},
          {u"2010/06/07"_qs, u"3"_qs, u"小川"_qs, u"10"_qs, u"1"_qs, name, u"みどり市東町1-2"_qs, u"0000000000001"_qs,
           product, u"1"_qs, QString()}}},
        {"loading-list",
         {u"--date"_qs, u"20100607"_qs, u"--to"_qs, u"20100610"_qs, u"--staff"_qs, u"3"_qs},
         {{u"日付"_qs, u"担当者コード"_qs, u"担当者名"_qs, u"商品コード"_qs, u"商品名"_qs, u"数量"_qs},
          {u"2010/06/07"_qs, u"3"_qs, u"小川"_qs, u"0000000000001"_qs, product, u"1"_qs},
          {u"2010/06/09"_qs, u"3"_qs, u"小川"_qs, u"0000000000001"_qs, product, u"1"_qs}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = out.filePath(QString::fromLatin1(c.name) + u".pdf"_qs);
        const QString csv = out.filePath(QString::fromLatin1(c.name) + u".csv"_qs);
        const BatchRun r = rondoBatch(store.dataDir(), QStringList{u"print"_qs, QString::fromLatin1(c.name)} + c.options
                                                           + QStringList{u"--pdf"_qs, pdf, u"--csv"_qs, csv});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile p(pdf);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        EXPECT_TRUE(p.read(5).startsWith("%PDF"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const CsvRecords records = SplitCsvRecords(QString::fromUtf8(bytes.mid(3)));
        // The header counts as a record, so each expected list includes it.
        ASSERT_EQ(records.records.size(), static_cast<size_t>(c.records.size()));
        for (size_t i = 0; i < records.records.size(); ++i) {
            QStringList fields = records.records[i].fields;
            for (QString &field : fields)
                field = CsvCellText(field); // the formula-safe apostrophe off
            EXPECT_EQ(fields, c.records[static_cast<qsizetype>(i)]) << i;
        }
    }
}

// A list printed without a screen goes to the print queue named as one job of its pages,
// its CSV written beside it; with no queue of that name nothing is printed or written.
TEST_F(PrintListCommand, PrintsOntoAPrintQueue)
{
    PrintServer server;
    // Without a print server there is no queue to print to, so the test is skipped with the
    // server's reason.
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    const QString csv = out.filePath(u"sales.csv"_qs);
    const QStringList list{u"print"_qs, u"sales-by-customer"_qs, u"--month"_qs, u"6"_qs, u"--csv"_qs, csv};

    const BatchRun missing = rondoBatch(store.dataDir(), list + QStringList{u"--printer"_qs, u"nobody"_qs});
    // An unknown queue is a usage error with exit 2, and the CSV is not written either.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(u"no print queue named 'nobody'"_qs)) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(csv));

    const BatchRun r = rondoBatch(store.dataDir(), list + QStringList{u"--printer"_qs, PrintServer::queue()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(u"sales-by-customer: 1 pages to print queue rondo-test"_qs)) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(csv));
    // Waits for the server to finish the job before its output is read.
    ASSERT_TRUE(server.waitUntilIdle());
    // One "%%Page: " line in the job's output, matching the one page the run reported.
    EXPECT_EQ(server.output().count("\n%%Page: "), 1);
}

} // namespace
