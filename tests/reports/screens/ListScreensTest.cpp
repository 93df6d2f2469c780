/*
 * Drives the list screens by key over a store with one customer who had two deliveries, three
 * units in all. It checks cursor movement, defaults, the grids' contents and that each print
 * writes a PDF. toPdf() gives a screen prompts that find no printer and choose PDF. They always
 * write to the same list.pdf and add each path the operator is told of to told. pdfWritten()
 * checks that the file exists and starts with the PDF signature. setText() fills a box and selects
 * all of it, as the screens do when the cursor enters.
 */
#include "framework/screens/ScreenServices.h"
#include "print/ReportFonts.h"
#include "reports/screens/GroupSalesForm.h"
#include "reports/screens/RondoHinBetuUri_frm.h"
#include "reports/screens/RondoPrt_frm.h"
#include "reports/screens/RondoPrtUri_frm.h"
#include "reports/screens/RondoSeiOrs_frm.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

// A store with one customer (district 1, staff 3, closing day 20) who received milk in June.
class ListScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        Database &db = store.db();
        db.execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, '東町')"_qs);
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (3, '小川')"_qs);
        addProduct(db, u"0000000000001"_qs, u"牛乳"_qs, yen(100));
        addCustomer(db, {.code = 1, .closingDay = 20});
        setRoute(db, 1, 1, 10, 3);
        addDelivery(db, 1, 1, QDate(2010, 6, 1), u"0000000000001"_qs, 2, yen(100));
        addDelivery(db, 2, 1, QDate(2010, 6, 3), u"0000000000001"_qs, 1, yen(100));
    }

    // No printer: the operator chooses a PDF file.
    ReportOutput::Prompts toPdf()
    {
        ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
        prompts.printers = [] { return QList<QPrinterInfo>(); };
        prompts.askNoPrinter = [](QWidget *) { return ReportOutput::NoPrinterChoice::PdfFile; };
        prompts.askPdfPath = [this](QWidget *, const QString &) { return pdf(); };
        prompts.tellPdfWritten = [this](QWidget *, const QString &path, double) { told << path; };
        return prompts;
    }
    QString pdf() const { return dir.filePath(u"list.pdf"_qs); }
    bool pdfWritten() const
    {
        QFile f(pdf());
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }
    static void setText(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        box->selectAll();
    }

    TempStore store;
    ScreenServices services{store.ctx};
    QTemporaryDir dir;
    QStringList told; // the PDF files the operator was told of
};

TEST_F(ListScreensTest, SalesByCustomerMovesThroughTheBoxesAndPrintsFromTheConfirmation)
{
    // Set to 0 first so the check below shows that the constructor sets CustomerClass to 1.
    store.ctx.settings.CustomerClass = 0;
    RondoPrtUri_frm w(services);
    EXPECT_EQ(w.windowTitle(), u"得意先別売上一覧"_qs);
    EXPECT_EQ(store.ctx.settings.CustomerClass, 1);
    EXPECT_EQ(w.message->text(), u"ESCでメニュー、↑で前に帰ります"_qs);
    ASSERT_EQ(w.ebox.size(), 3u);
    EXPECT_EQ(w.ebox[2]->text(), u"31"_qs);   // the company's closing day
    w.prompts = toPdf();
    showActive(&w);
    EXPECT_EQ(focused(), w.ebox[0]);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.ebox[0]);   // not before the year
    // Return from the year moves to the month and selects its whole text.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w.ebox[1]);
    EXPECT_EQ(w.ebox[1]->selectedText(), w.ebox[1]->text());
    setText(w.ebox[1], u"6"_qs);
    press(Qt::Key_Down);
    setText(w.ebox[2], u"20"_qs);
    // Return on the closing day reaches the print field, and Up from there returns to the closing
    // day.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w.RecField);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.ebox[2]);
    // The first Return goes back to the print field and the second prints.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(w.lastResult.pages, 1);
    EXPECT_TRUE(pdfWritten());
    // No override cursor is left once printing ends.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ListScreensTest, AnEmptyPeriodPrintsNothing)
{
    RondoPrtUri_frm w(services);
    w.prompts = toPdf();
    showActive(&w);
    setText(w.ebox[1], u"8"_qs);
    // Return goes straight to the print field. Month 8 has no deliveries, so no page is printed
    // and no PDF file is created.
    press(Qt::Key_Return, {}, w.RecField);
    EXPECT_EQ(w.lastResult.pages, 0);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(ListScreensTest, DistrictAndStaffScreensPrintTheirGroups)
{
    // The district screen has only year and month boxes.
    rondoCkuUri_frm district(services);
    EXPECT_EQ(district.windowTitle(), u"地区別売上"_qs);
    EXPECT_EQ(district.message->text(), u"ESCでメニュー、↑で前の項目"_qs);
    ASSERT_EQ(district.ebox.size(), 2u);
    district.prompts = toPdf();
    showActive(&district);
    press(Qt::Key_Return);
    setText(district.ebox[1], u"6"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), district.RecField);
    press(Qt::Key_Return);
    EXPECT_EQ(district.lastResult.pages, 1);
    EXPECT_TRUE(pdfWritten());
    // Closed before the staff screen opens, because both write to the same PDF path.
    district.close();

    rondoTUri_frm staff(services);
    EXPECT_EQ(staff.windowTitle(), u"担当者別売上一覧"_qs);
    staff.prompts = toPdf();
    showActive(&staff);
    setText(staff.ebox[1], u"6"_qs);
    press(Qt::Key_Return, {}, staff.RecField);
    EXPECT_EQ(staff.lastResult.pages, 1);
}

TEST_F(ListScreensTest, ProductSummaryFillsTheGridAndPrints)
{
    RondoHinBetuUri_frm w(services);
    EXPECT_EQ(w.windowTitle(), u"商品別売上集計"_qs);
    EXPECT_EQ(w.List->columnCount(), 5);
    w.prompts = toPdf();
    showActive(&w);
    press(Qt::Key_Return);
    setText(w.ebox[1], u"6"_qs);
    press(Qt::Key_Return);
    // Return on the month moves to the first action button.
    EXPECT_EQ(focused(), w.Action[0]);
    // Every button stands inside the window.
    for (QPushButton *b : {w.Action[0], w.Action[1], w.PrtAll[0], w.PrtAll[1]})
        EXPECT_TRUE(w.rect().contains(b->geometry())) << b->text().toStdString();
    // The arrows reach every button: → to the company period, ↓ to its print, ← back.
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), w.Action[1]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), w.PrtAll[1]);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), w.PrtAll[0]);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.Action[0]);
    // Action[0] fills the grid with one row: 2 + 1 = 3 units at 100.00, for 300.
    press(Qt::Key_Return);
    ASSERT_EQ(w.List->rowCount(), 1);
    EXPECT_EQ(w.List->item(0, 0)->text(), u"1"_qs);
    EXPECT_EQ(w.List->item(0, 1)->text(), u"牛乳"_qs);
    EXPECT_EQ(w.List->item(0, 2)->text().trimmed(), u"3"_qs);
    EXPECT_EQ(w.List->item(0, 3)->text().trimmed(), u"100.00"_qs);
    EXPECT_EQ(w.List->item(0, 4)->text().trimmed(), u"300"_qs);
    EXPECT_EQ(focused(), w.List);
    // Up from the grid returns to the first print button. It prints and tells of exactly one file.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.PrtAll[0]);
    press(Qt::Key_Return);
    EXPECT_EQ(w.lastResult.pages, 1);
    EXPECT_TRUE(pdfWritten());
    EXPECT_EQ(told, QStringList{pdf()});
}

// A product's code shows with all its 13 digits, in the product sales and in the grid.
TEST_F(ListScreensTest, ProductCodesShowWholeInTheGrids)
{
    const QString jan = u"4900000000011"_qs;
    addProduct(store.db(), jan, u"特濃牛乳"_qs, yen(200));
    addDelivery(store.db(), 3, 1, QDate(2010, 6, 2), jan, 1, yen(200));
    RondoHinBetuUri_frm sales(services);
    showActive(&sales);
    setText(sales.ebox[1], u"6"_qs);
    // Both grids are filled by direct calls, not by keys.
    sales.fillGrid(ProductPeriodKind::CalendarMonth);
    RondoSeiOrs_frm grid(services);
    showActive(&grid);
    // Index 0 is the only customer.
    grid.cbox[1]->setCurrentIndex(0);
    setText(grid.ebox[0], u"6"_qs);
    grid.refresh();
    for (QTableWidget *list : {sales.List, grid.List}) {
        QTableWidgetItem *code = nullptr;
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == jan)
                code = list->item(r, 0);
        ASSERT_NE(code, nullptr);
        // Column 0 must fit the whole code plus 6 pixels; the object name of the grid's parent
        // tells which screen failed.
        const QFontMetrics metrics(list->font());
        EXPECT_GE(list->columnWidth(0), metrics.horizontalAdvance(jan) + 6) << list->parent()->objectName().toStdString();
    }
}

TEST_F(ListScreensTest, ProductGridTakesTheCustomersClosingDayAndPrints)
{
    RondoSeiOrs_frm w(services);
    EXPECT_EQ(w.windowTitle(), u"商品管理表"_qs);
    // Day columns start at index 2, as the header check below shows, which leaves 31 of them.
    EXPECT_EQ(w.List->columnCount(), 33);
    EXPECT_EQ(w.message->text(), u"ＥＳＣ：戻る Ｆ－１：画面クリア Ｆ－９：印刷"_qs);
    w.prompts = toPdf();
    showActive(&w);
    EXPECT_EQ(focused(), w.cbox[0]);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w.cbox[1]);
    // The list holds the one customer.
    ASSERT_EQ(w.cbox[1]->count(), 1);
    // The customer is chosen by its code, as in every choice list, and the line says how.
    EXPECT_TRUE(w.message->text().startsWith(u"番号＋リターンで選択"_qs)) << w.message->text().toStdString();
    // With nothing chosen, → picks the first entry; typing code 1 and Return picks the customer by
    // its code.
    w.cbox[1]->setCurrentIndex(-1);
    press(Qt::Key_Right);
    EXPECT_EQ(w.cbox[1]->currentIndex(), 0);
    w.cbox[1]->setCurrentIndex(-1);
    press(Qt::Key_1);
    press(Qt::Key_Return);
    EXPECT_EQ(w.cbox[1]->currentIndex(), 0);
    EXPECT_EQ(w.ebox[1]->text(), u"20"_qs);   // the customer's closing day
    // Choosing the customer fills in its closing day and sends the cursor to the month.
    EXPECT_EQ(focused(), w.ebox[0]);
    setText(w.ebox[0], u"6"_qs);
    press(Qt::Key_Return);
    // Return on the month, then on the closing day, reaches the refresh button, and the help line
    // shows the function keys again.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), w.Action);
    EXPECT_EQ(w.message->text(), u"ＥＳＣ：戻る Ｆ－１：画面クリア Ｆ－９：印刷"_qs);
    // "全件印刷（商品管理）" is reached by key: → (or Tab) from "最新の情報に更新", and back.
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), w.PrtAll);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), w.Action);
    // Refresh fills the grid over the customer's period, which closing day 20 sets.
    press(Qt::Key_Return);
    // 21 May to 20 June: 1 June is column 2 + 11.
    EXPECT_EQ(w.period().start, QDate(2010, 5, 21));
    EXPECT_EQ(w.List->horizontalHeaderItem(2)->text(), u"21"_qs);
    ASSERT_EQ(w.List->rowCount(), 1);
    // The two-unit delivery falls eleven days into the period. The day after it is empty, and the
    // one-unit delivery comes a day later still.
    EXPECT_EQ(w.List->item(0, 2 + 11)->text(), u"2"_qs);
    EXPECT_EQ(w.List->item(0, 2 + 12)->text(), QString());
    EXPECT_EQ(focused(), w.List);
    // F9 on the grid prints it.
    press(Qt::Key_F9);
    EXPECT_EQ(w.lastResult.pages, 1);
    EXPECT_TRUE(pdfWritten());
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), w.Action);
    press(Qt::Key_Right);
    press(Qt::Key_Return); // 全件印刷（商品管理）: the calendar month
    EXPECT_EQ(w.period().start, QDate(2010, 6, 1));
    EXPECT_EQ(w.lastResult.pages, 1);
    // Both prints told of the PDF.
    EXPECT_EQ(told.size(), 2);
    w.List->setFocus();
    // F1 clears the grid and the month and sends the cursor to the first combo box.
    press(Qt::Key_F1);
    EXPECT_EQ(w.List->rowCount(), 0);
    EXPECT_EQ(w.ebox[0]->text(), QString());
    EXPECT_EQ(focused(), w.cbox[0]);
}

TEST_F(ListScreensTest, LedgerListButtons)
{
    RondoPrt_frm w(services);
    EXPECT_EQ(w.windowTitle(), u"戸配先台帳"_qs);
    EXPECT_EQ(w.Command[0]->text(), u"配達順に印刷"_qs);
    EXPECT_EQ(w.Command[1]->text(), u"ｺｰﾄﾞ順に印刷"_qs);
    EXPECT_EQ(w.Command[2]->text(), u"順路再設定"_qs);
    w.prompts = toPdf();
    int renumbered = 0;
    // The renumbering hook is replaced so the test can count the calls and check that the window
    // is passed as the parent.
    w.renumber = [&](QWidget *parent) {
        EXPECT_EQ(parent, &w);
        ++renumbered;
    };
    showActive(&w);
    EXPECT_EQ(focused(), w.Command[0]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), w.Command[1]);
    // Command[1] prints the ledger in code order.
    press(Qt::Key_Return);
    EXPECT_EQ(w.lastResult.pages, 1);
    EXPECT_TRUE(pdfWritten());
    press(Qt::Key_Down);
    // Command[2] calls the hook instead of printing.
    press(Qt::Key_Return);
    EXPECT_EQ(renumbered, 1);
    press(Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
