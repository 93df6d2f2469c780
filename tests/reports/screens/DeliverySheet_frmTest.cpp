/*
 * Drives the delivery-sheet window by key over a store with one customer of staff member 3. It
 * checks which entries are refused, what each print key produces and that the Excel choice writes
 * the sheet's rows. SetUp swaps the window's output prompts so that no printer is found and PDF is
 * always chosen. Every file then goes to the temporary directory under its report's title, which
 * is the name written() looks for. Members are built in declaration order: services needs store's
 * context, and the window needs services.
 */
#include "framework/screens/ScreenServices.h"
#include "print/ReportFonts.h"
#include "reports/screens/DeliverySheet_frm.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "support/XlsxContent.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

// One customer of staff member 3 who gets two bottles of milk every Wednesday of the year.
class DeliverySheetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Database &db = store.db();
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川')"_qs);
        addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
        addCustomer(db, {.code = 1, .staff = 3});
        setRoute(db, 1, 1, 10, 3);
        addPattern(db, 1, u"00000002000000"_qs);
        addContract(db, 1, 1, u"0000000000001"_qs, 1);
        window.prompts = ReportOutput::systemPrompts();
        window.prompts.printers = [] { return QList<QPrinterInfo>(); };
        window.prompts.askNoPrinter = [](QWidget *) { return ReportOutput::NoPrinterChoice::PdfFile; };
        window.prompts.askPdfPath = [this](QWidget *, const QString &title) { return dir.filePath(title + u".pdf"_qs); };
        window.prompts.tellPdfWritten = [](QWidget *, const QString &, double) {};
        window.prompts.askXlsxPath = [this](QWidget *, const QString &title) { return dir.filePath(title + u".xlsx"_qs); };
        window.prompts.tellXlsxWritten = [](QWidget *, const QString &, double) {};
        showActive(&window);
    }

    bool written(const QString &name) const { return QFile::exists(dir.filePath(name)); }

    TempStore store;
    ScreenServices services{store.ctx};
    DeliverySheet_frm window{services};
    QTemporaryDir dir;
};

TEST_F(DeliverySheetWindowTest, RefusedFieldsKeepTheCursorAndSayWhy)
{
    EXPECT_EQ(window.windowTitle(), u"配達表"_qs);
    EXPECT_EQ(focused(), window.field(DeliverySheet_frm::Day));
    struct Case
    {
        DeliverySheet_frm::Field field;
        const char16_t *typed;
        const char16_t *message; // nullptr: taken, the cursor moves on
    };
    // The cases follow the order in which the cursor visits the fields, because each one asserts
    // the cursor is on its field before typing. Only an accepted entry moves the cursor on to the
    // next case's field, and an empty last day is accepted.
    const Case cases[] = {
        {DeliverySheet_frm::Day, u"20100231", u"日付は yyyymmdd の 8 桁で、実在する日を入れて下さい。"},
        {DeliverySheet_frm::Day, u"2010062", u"日付は yyyymmdd の 8 桁で、実在する日を入れて下さい。"},
        {DeliverySheet_frm::Day, u"20110401", u"対象年度の範囲外の日付です。"},
        {DeliverySheet_frm::Day, u"20100602", nullptr},
        {DeliverySheet_frm::LastDay, u"20100601", u"終了日は配達日より後の日付を入れて下さい。"},
        {DeliverySheet_frm::LastDay, u"", nullptr},
        {DeliverySheet_frm::Staff, u"7", u"担当者コード 7 は登録されていません。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        ASSERT_EQ(focused(), window.field(c.field));
        retype(QString::fromUtf16(c.typed));
        press(Qt::Key_Return);
        if (c.message) {
            EXPECT_EQ(window.message()->text(), QString::fromUtf16(c.message));
            EXPECT_EQ(focused(), window.field(c.field));
        } else {
            EXPECT_NE(focused(), window.field(c.field));
        }
    }
    // The refused staff code keeps anything from printing.
    EXPECT_EQ(window.lastResult.pages, 0);
    EXPECT_FALSE(written(u"配達表.pdf"_qs));
    // Up from the staff field goes back to the last day; Escape then hides the window.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), window.field(DeliverySheet_frm::LastDay));
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(DeliverySheetWindowTest, EnterOnTheStaffPrintsTheSheetAndTheFunctionKeysTheLists)
{
    retype(u"20100602"_qs); // a Wednesday
    // Two Downs pass over the last day and reach the staff field.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    retype(u"3"_qs);
    // Return on a known staff code shows its name and prints one sheet.
    press(Qt::Key_Return);
    EXPECT_EQ(window.staffName()->text(), u"小川"_qs);
    EXPECT_EQ(window.lastResult.pages, 1);
    EXPECT_TRUE(written(u"配達表.pdf"_qs));

    // The loading list of a week: a page for each Wednesday in it.
    press(Qt::Key_Up);
    // With the last day a week later the range holds two Wednesdays, hence two pages.
    retype(u"20100615"_qs);
    press(Qt::Key_F2);
    EXPECT_EQ(window.lastResult.pages, 2);
    EXPECT_TRUE(written(u"積込表.pdf"_qs));

    // F11 ticks the Excel choice: the sheet's rows go into the file, its header first.
    press(Qt::Key_F11);
    EXPECT_TRUE(window.ExcelChoice->isChecked());
    press(Qt::Key_F1);
    const XlsxContent book = ReadXlsx(dir.filePath(u"配達表.xlsx"_qs));
    ASSERT_TRUE(book.problem.isEmpty()) << book.problem.toStdString();
    EXPECT_EQ(book.cell(0, 0).value, u"日付"_qs);
    // Row 1 is the customer's row, and rows counts it alone, without the header.
    EXPECT_EQ(book.cell(1, 4).value, u"1"_qs);
    EXPECT_EQ(window.lastResult.rows, 1);
}

} // namespace
