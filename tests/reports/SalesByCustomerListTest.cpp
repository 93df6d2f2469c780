#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "print/CsvWriter.h"
#include "reports/SalesByCustomerList.h"
#include "support/BillingRows.h"
#include "support/PageText.h"
#include "support/TempStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

// Every x in the asserts adds this offset to the column's own start.
constexpr int X = 720;   // the list's XOFFSET

// Builds the horizontal rule the list draws across the page at height y, from x 240 to the page
// width 20640. contains() compares whole items, so every other field must keep its default.
RecordedItem rule(int y)
{
    RecordedItem i;
    i.kind = RecordedItem::Kind::Line;
    i.x = 240;
    i.y = y;
    i.x2 = 20640;
    i.y2 = y;
    return i;
}

class SalesByCustomerListTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallReportFontSubstitutes(); }

    // Prints the given month for customers of the given closing day, with an empty third selection
    // field; closingDay 0 lists customers of every closing day, as the closing-day test shows.
    // Today is fixed so the output does not follow the clock, and csv, when given, receives the
    // rows too.
    ListResult print(int month, int closingDay, CsvWriter *csv = nullptr)
    {
        ListOutput out;
        out.target = &target;
        out.csv = csv;
        out.today = QDate(2010, 12, 11);
        return PrintSalesByCustomer(store.ctx, {month, closingDay, QString()}, out);
    }

    // The texts of the page on line y (Y = line × 240), in drawing order.
    QStringList textsAt(int page, int y) const
    {
        QStringList out;
        for (const RecordedItem &i : target.pages()[page].items)
            if (i.kind == RecordedItem::Kind::Text && i.y == y)
                out << i.text;
        return out;
    }
    // Returns the text item drawn at exactly (x, y), or null when nothing is there; the blank-day
    // check relies on the null.
    const RecordedItem *at(int page, int x, int y) const { return TextItemAt(target.pages()[page], x, y); }
    QString textAt(int page, int x, int y) const { return TextAt(target.pages()[page], x, y); }

    TempStore store;
    RecordingTarget target;
};

TEST_F(SalesByCustomerListTest, PageOfABillingPeriodStandsWhereTheLayoutPutsIt)
{
    Database &db = store.db();
    Customer c;
    c.code = 12;
    c.taxNotice = 2;
    addCustomer(db, c);
    setRoute(db, 12, 1, 10);
    addProduct(db, u"0000000000001"_qs, u"低脂肪乳"_qs, yen(100));
    addDelivery(db, 1, 12, QDate(2010, 12, 1), u"0000000000001"_qs, 2, yen(100), yen(20));
    addDelivery(db, 2, 12, QDate(2010, 12, 3), u"0000000000001"_qs, 2, yen(100), yen(20));
    addDelivery(db, {.dno = 3, .customer = 12, .day = QDate(2010, 12, 21), .product = u"0000000000001"_qs,
                     .quantity = 9, .price = yen(100), .tax = yen(90), .monthKey = 1});   // billed in January

    // Closing day 20 gives a thirty-day period ending on this month's 20th. Only the first two
    // deliveries fall in it with this month's key, so the customer totals 2 × 2 × 100 = 400 and 2
    // × 20 = 40 tax.
    const ListResult r = print(12, 20);
    ASSERT_EQ(r.pages, 1);
    ASSERT_EQ(target.pages().size(), 1);
    const RecordedPage &page = target.pages()[0];
    EXPECT_EQ(page.width, 20640);
    EXPECT_EQ(page.height, 16080);

    // Titles and the period's columns: 21 November to 20 December.
    EXPECT_EQ(textAt(0, 7000 + X, 240), u"得 意 先 別 売 上 一 覧"_qs);
    EXPECT_EQ(textAt(0, 16800 + X, 120), u" ページ 1"_qs);
    EXPECT_EQ(textAt(0, 240 + X, 720), u"2010年12月20日締分"_qs);
    EXPECT_EQ(textAt(0, 4080 + X, 960), u" 21"_qs);
    EXPECT_EQ(textAt(0, 4080 + X, 1200), u" 日"_qs);   // 21 November 2010 was a Sunday
    EXPECT_EQ(textAt(0, 4080 + 29 * 360 + X, 960), u" 20"_qs);
    EXPECT_EQ(textAt(0, 4080 + 30 * 360 + X, 960), u"<none>"_qs);   // 30 days only
    EXPECT_EQ(textAt(0, 17040 + X, 1200), u"合  計"_qs);         // the page after the last customer
    // The two rules sit just above and below the heading lines.
    EXPECT_TRUE(page.items.contains(rule(936)));
    EXPECT_TRUE(page.items.contains(rule(1464)));

    // Line 7: the customer; line 8: its product, 1 and 3 December in columns 10 and 12.
    EXPECT_EQ(textAt(0, 240 + X, 1680), u"00012"_qs);
    EXPECT_EQ(textAt(0, 1680 + X, 1680), u"山田商店"_qs);
    EXPECT_EQ(textAt(0, 17040 + X, 1680), u"   400"_qs);
    EXPECT_EQ(textAt(0, 17760 + X, 1680), u"    40"_qs);
    // The product's amount without tax, as the customer's: the heading says so.
    EXPECT_EQ(textAt(0, 17040 + X, 960), u"税抜"_qs);
    // The product line reads, in drawing order: name, the two day quantities, unit price, total
    // quantity 4, amount 400 and tax 40.
    EXPECT_EQ(textsAt(0, 1920), (QStringList{u"低脂肪乳"_qs, u"  2"_qs, u"  2"_qs, u"  100"_qs, u"  4"_qs, u"   400"_qs,
                                             u"    40"_qs}));
    // A day's column index is its distance from the period's first day: the deliveries ten and
    // twelve days in land in columns 10 and 12.
    EXPECT_EQ(at(0, 4080 + 10 * 360 + X, 1920)->text, u"  2"_qs);
    EXPECT_EQ(at(0, 4080 + 12 * 360 + X, 1920)->text, u"  2"_qs);
    EXPECT_FALSE(at(0, 4080 + 11 * 360 + X, 1920));   // a day without deliveries stays blank
}

// The customer's tax by its notice kind. Product 1 is taxed (3 × 105 yen, 10 yen tax a line),
// product 2 is marked untaxed on the customer's contract (2 × 50 yen, 5 yen tax a line).
struct TaxCase
{
    const char *name;
    // The customer's taxNotice value, 1 to 3 as the case names show.
    int notice;
    const char16_t *customerTax, *line1Amount, *line1Tax, *line2Amount, *line2Tax;
    bool registered = false; // the dealer has a registration number
};

class SalesByCustomerTax : public SalesByCustomerListTest, public ::testing::WithParamInterface<TaxCase>
{
};

TEST_P(SalesByCustomerTax, FollowsTheNoticeKind)
{
    const TaxCase &t = GetParam();
    Database &db = store.db();
    Customer c;
    c.taxNotice = t.notice;
    c.fractionUnit = 1;
    c.rounding = 1;   // cut off: 31.5 -> 31
    addCustomer(db, c);
    if (t.registered)
        db.execute(u"UPDATE Com SET TorokuNo = 'T1234567890123'"_qs);
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(105));
    addProduct(db, u"0000000000002"_qs, u"ジュース"_qs, yen(50));
    addContract(db, 1, 1, u"0000000000001"_qs, 1, u" "_qs, 0);
    addContract(db, 1, 2, u"0000000000002"_qs, 1, u" "_qs, 1);
    for (int d = 1; d <= 3; ++d)
        addDelivery(db, d, 1, QDate(2010, 6, d), u"0000000000001"_qs, 1, yen(105), yen(10));
    for (int d = 1; d <= 2; ++d)
        addDelivery(db, 10 + d, 1, QDate(2010, 6, d), u"0000000000002"_qs, 1, yen(50), yen(5), 1);

    ASSERT_EQ(print(6, 0).pages, 1);
    EXPECT_EQ(textAt(0, 17040 + X, 1680), u"   415"_qs);   // the amounts without tax
    EXPECT_EQ(textAt(0, 17760 + X, 1680), QString::fromUtf16(t.customerTax));
    EXPECT_EQ(textAt(0, 17040 + X, 1920), QString::fromUtf16(t.line1Amount));
    EXPECT_EQ(textAt(0, 17760 + X, 1920), QString::fromUtf16(t.line1Tax));
    EXPECT_EQ(textAt(0, 17040 + X, 2160), QString::fromUtf16(t.line2Amount));
    EXPECT_EQ(textAt(0, 17760 + X, 2160), QString::fromUtf16(t.line2Tax));
}

// Per invoice taxes only the taxed 315 at once, 31.5 cut to 31. Per line adds the slips' 10 yen
// three times to 30 and draws no tax on the untaxed line. Exempt draws no tax anywhere. Registered
// per line still taxes the month once, 31, while the product line keeps its slips' 30. The lambda
// names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SalesByCustomerTax,
    ::testing::Values(TaxCase{"PerInvoiceOnTheTaxedProductsOnly", 1, u"    31", u"   315", u"<none>", u"   100", u"<none>"},
                      TaxCase{"PerLineFromTheSlipsButNotForAnUntaxedLine", 2, u"    30", u"   315", u"    30",
                              u"   100", u"<none>"},
                      TaxCase{"ExemptShowsNoTax", 3, u"<none>", u"   315", u"<none>", u"   100", u"<none>"},
                      // A registered dealer taxes the month once per rate; the lines keep theirs.
                      TaxCase{"RegisteredPerLineTaxesTheMonthOnce", 2, u"    31", u"   315", u"    30", u"   100",
                              u"<none>", true}),
    [](const auto &info) { return std::string(info.param.name); });

// Eight customers of six products each (seven lines): the sixth product is printed, and the
// eighth customer, who would run past line 61, starts page 2 whole.
TEST_F(SalesByCustomerListTest, EveryProductIsPrintedAndNoCustomerIsSplit)
{
    Database &db = store.db();
    int dno = 0;
    for (int p = 1; p <= 6; ++p)
        addProduct(db, u"000000000000%1"_qs.arg(p), u"商品%1"_qs.arg(p), yen(10 * p));
    for (int code = 1; code <= 8; ++code) {
        Customer c;
        c.code = code;
        c.name = u"客%1"_qs.arg(code);
        addCustomer(db, c);
        setRoute(db, code, 1, code);
        // Each customer takes product p on day p in quantity p. That gives seven lines, its own
        // and six products, and a total of 10 + 40 + 90 + 160 + 250 + 360 = 910.
        for (int p = 1; p <= 6; ++p)
            addDelivery(db, ++dno, code, QDate(2010, 6, p), u"000000000000%1"_qs.arg(p), p, yen(10 * p));
    }
    QTemporaryDir dir;
    const QString csvPath = dir.filePath(u"sales.csv"_qs);
    CsvWriter csv(csvPath);
    // commit() must succeed before the file is read back.
    const ListResult r = print(6, 0, &csv);
    ASSERT_TRUE(csv.commit());
    ASSERT_EQ(r.pages, 2);
    ASSERT_EQ(target.pages().size(), 2);
    // rows counts customer lines and product lines alike: 8 × 7 = 56.
    EXPECT_EQ(r.rows, 8 * 7);

    // Page 1: customers 1..7 on lines 7..55; customer 7's sixth product on line 55.
    EXPECT_EQ(textAt(0, 240 + X, 49 * 240), u"00007"_qs);
    EXPECT_EQ(textAt(0, 240 + X, 55 * 240), u"商品6"_qs);
    // All seven customers on page 1 print their sixth product.
    EXPECT_EQ(target.pages()[0].texts().filter(u"商品6"_qs).size(), 7);
    // Page 2: customer 8 from line 7, all six products.
    EXPECT_EQ(textAt(1, 240 + X, 7 * 240), u"00008"_qs);
    EXPECT_EQ(textAt(1, 240 + X, 13 * 240), u"商品6"_qs);
    EXPECT_EQ(textAt(1, 16800 + X, 120), u" ページ 2"_qs);
    EXPECT_EQ(textAt(0, 17040 + X, 1200), u"合 計"_qs);

    // The CSV holds the same lines with the same figures as the pages.
    QFile file(csvPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file opens with the UTF-8 byte-order mark, which mid(3) cuts off before decoding; lines
    // end in CRLF.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // One header line plus one line for each printed line.
    ASSERT_EQ(lines.size(), 1 + 8 * 7);
    const QStringList header = lines.takeFirst().split(u',');
    // Header fields are quoted, so the name is looked up with its quotes; ASSERT_GT also rules out
    // a not-found -1.
    const qsizetype amountColumn = header.indexOf(u"\"金額（税抜）\""_qs);
    ASSERT_GT(amountColumn, 0);
    // Collects every amount drawn in the amount column below the headings, page by page in drawing
    // order, without padding or thousands separators, so it lines up with the CSV rows.
    QStringList printed;
    for (const RecordedPage &page : target.pages())
        for (const RecordedItem &i : page.items)
            if (i.kind == RecordedItem::Kind::Text && i.x == 17040 + X && i.y >= 7 * 240)
                printed << i.text.trimmed().remove(u',');
    QStringList inCsv;
    for (const QString &line : lines)
        inCsv << QString(line.split(u',').at(amountColumn)).remove(u'"');
    EXPECT_EQ(inCsv, printed);
    EXPECT_EQ(inCsv.first(), u"910"_qs);   // 1×10 + 2×20 + ... + 6×60
}

// Milk at the reduced rate (2 × 617) and juice at the standard rate (567), per invoice and cut
// off: the customer's tax is 98 + 56, as on the invoice; the CSV carries each row's rate.
TEST_F(SalesByCustomerListTest, MixedRatesAreTaxedPerRateAndTheCsvCarriesTheRate)
{
    Database &db = store.db();
    // Closing day 31, notice 1: tax is figured per invoice over the month.
    addCustomer(db, {.code = 1, .closingDay = 31, .taxNotice = 1});
    addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(617));
    addProduct(db, u"0000000000002"_qs, u"ジュース"_qs, yen(567));
    // The deliveries give no tax; the rates are set afterwards on Dud, per product code.
    addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 1, yen(617));
    addDelivery(db, 2, 1, QDate(2010, 6, 2), u"0000000000001"_qs, 1, yen(617));
    addDelivery(db, 3, 1, QDate(2010, 6, 2), u"0000000000002"_qs, 1, yen(567));
    db.execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = '0000000000001'"_qs, {yen(8)});
    db.execute(u"UPDATE Dud SET Zeiritu = ? WHERE HinCode = '0000000000002'"_qs, {yen(10)});

    QTemporaryDir dir;
    const QString csvPath = dir.filePath(u"sales.csv"_qs);
    CsvWriter csv(csvPath);
    print(6, 0, &csv);
    ASSERT_TRUE(csv.commit());
    // Amount 2 × 617 + 567 = 1,801. Tax is 1,234 at 8 = 98.72, cut to 98, plus 567 at 10 = 56.7,
    // cut to 56, which gives 154.
    EXPECT_EQ(textAt(0, 17040 + X, 1680), u" 1,801"_qs);
    EXPECT_EQ(textAt(0, 17760 + X, 1680), u"   154"_qs);

    QFile file(csvPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll().mid(3)).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    // The rate is the last column; the customer line leaves it empty, and the product lines carry
    // 8 and 10.
    EXPECT_TRUE(lines[0].endsWith(u",\"消費税\",\"税率\""_qs)) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].endsWith(u",\"1801\",\"154\",\"\""_qs)) << qPrintable(lines[1]); // the customer line
    EXPECT_TRUE(lines[2].startsWith(u"\"1\",\"山田商店\",\"牛乳\""_qs)) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[2].endsWith(u",\"8\""_qs)) << qPrintable(lines[2]);
    EXPECT_TRUE(lines[3].endsWith(u",\"10\""_qs)) << qPrintable(lines[3]);
}

TEST_F(SalesByCustomerListTest, AClosingDayListsOnlyItsCustomersAndAnEmptyPeriodPrintsNothing)
{
    Database &db = store.db();
    Customer c20;
    c20.code = 1;
    c20.closingDay = 20;
    addCustomer(db, c20);
    // The copy keeps every other field of c20; only code and closing day change.
    Customer c31 = c20;
    c31.code = 2;
    c31.closingDay = 31;
    addCustomer(db, c31);
    addDelivery(db, 1, 1, QDate(2010, 6, 10), u"0000000000001"_qs, 1, yen(100));
    addDelivery(db, 2, 2, QDate(2010, 6, 10), u"0000000000001"_qs, 1, yen(100));

    // Closing day 20 lists customer 1 alone; the filter on "0000" picks out the zero-padded
    // customer codes.
    ASSERT_EQ(print(6, 20).pages, 1);
    EXPECT_EQ(target.pages()[0].texts().filter(u"0000"_qs), QStringList{u"00001"_qs});
    // The target keeps pages across prints, so it is cleared before each new print.
    target.clear();
    ASSERT_EQ(print(6, 0).pages, 1);
    EXPECT_EQ(target.pages()[0].texts().filter(u"0000"_qs), (QStringList{u"00001"_qs, u"00002"_qs}));
    target.clear();
    // Month 8 has no deliveries, so no page is started at all.
    EXPECT_EQ(print(8, 0).pages, 0);
    EXPECT_TRUE(target.pages().isEmpty());
}

} // namespace
