#include "framework/CsvText.h"
#include "support/BatchRun.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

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
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, '東町')"_qs);
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川')"_qs);
        addProduct(db, u"0000000000001"_qs, u"牛乳, \"特選\""_qs, yen(100));
        Customer c;
        c.closingDay = 31;
        c.name = u"=HYPERLINK(\"http://example.com\",\"1\")"_qs;
        addCustomer(db, c);
        setRoute(db, 1, 1, 10, 3);
        addPattern(db, 1, u"00010001000100"_qs);
        addContract(db, 1, 1, u"0000000000001"_qs, 1, u"2010040120110331"_qs);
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
    ASSERT_EQ(book.rows.size(), csv.records.size());
    for (size_t r = 0; r < csv.records.size(); ++r) {
        const QStringList &fields = csv.records[r].fields;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const XlsxCell cell = book.cell(r, static_cast<size_t>(c));
            SCOPED_TRACE(u"row %1 column %2: %3"_qs.arg(r).arg(c).arg(fields[c]).toStdString());
            if (cell.isNumber()) {
                EXPECT_EQ(cell.value.toDouble(), fields[c].toDouble());
            } else {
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
        if (list != u"ledger-list")
            args << u"--month"_qs << u"6"_qs;
        const BatchRun r = rondoBatch(store.dataDir(), args);
        ASSERT_EQ(r.exitCode, 0) << list.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(u"1 pages"_qs)) << r.out.toStdString();
        QFile p(pdf);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly)) << list.toStdString();
        EXPECT_TRUE(p.read(5).startsWith("%PDF"));
        QFile c(csv);
        ASSERT_TRUE(c.open(QIODevice::ReadOnly)) << list.toStdString();
        const QByteArray bytes = c.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << list.toStdString();
        const QString text = QString::fromUtf8(bytes.mid(3));
        if (list != u"ledger-list") {
            // Numbers without grouping; the product's quotes doubled inside a quoted field.
            EXPECT_TRUE(text.contains(u"\"1234\""_qs)) << list.toStdString() << text.toStdString();
            EXPECT_FALSE(text.contains(u"1,234"_qs)) << list.toStdString();
        }
        if (list == u"product-sales" || list == u"sales-by-customer") {
            EXPECT_TRUE(text.contains(u"\"牛乳, \"\"特選\"\"\""_qs)) << text.toStdString();
        }
        if (list != u"product-sales") {
            EXPECT_TRUE(text.contains(u"\"'=HYPERLINK("_qs)) << list.toStdString() << text.toStdString();
        }
        expectSameRows(text, xlsx, list);
        const XlsxContent book = ReadXlsx(xlsx);
        if (list == u"ledger-list") {
            EXPECT_TRUE(book.cell(1, 12).isText());
            EXPECT_EQ(book.cell(1, 12).value, u"00010001000100"_qs);
        } else if (list == u"sales-by-customer") {
            EXPECT_TRUE(book.cell(2, 3 + 30 + 1).isNumber());   // the product line's quantity
            EXPECT_EQ(book.cell(2, 3 + 30 + 1).value, u"1234"_qs);
            EXPECT_TRUE(book.cell(2, 3 + 30 + 2).numberFormat.contains(u"¥"_qs));
        }
    }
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
        {"excel and csv the same file",
         {u"print"_qs, u"product-sales"_qs, u"--month"_qs, u"6"_qs, u"--pdf"_qs, pdf, u"--csv"_qs, csv, u"--xlsx"_qs,
          csv}},
    };
    for (const Case &c : cases) {
        const BatchRun r = rondoBatch(store.dataDir(), c.args);
        EXPECT_NE(r.exitCode, 0) << c.name;
        EXPECT_EQ(r.err.count(u'\n'), 1) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith(u"rondo-batch: "_qs)) << c.name;
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) << c.name;
    }
}

} // namespace
