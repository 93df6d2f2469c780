#include "app/screens/Menu_frm.h"
#include "app/screens/ScreenCatalog.h"
#include "app/screens/ScreenCatalogBuilder.h"
#include "billing/AutomaticPayment.h"
#include "billing/screens/Daityo_frm.h"
#include "billing/screens/RondoDur_frm.h"
#include "billing/SlipGeneration.h"
#include "billing/ChangedLines.h"
#include "billing/StoppedLines.h"
#include "framework/NumberPictures.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/Deal_frm.h"
#include "masters/screens/MasterFiles_frm.h"
#include "masters/DayChanges.h"
#include "masters/screens/RondoPat_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RondoRinji_frm.h"
#include "masters/screens/RondoRusu_frm.h"
#include "print/RecordingTarget.h"
#include "print/ReportFonts.h"
#include "reports/CustomerLedgerList.h"
#include "reports/InvoicePrinting.h"
#include "reports/ProductGrid.h"
#include "reports/DeliverySheet.h"
#include "reports/LoadingList.h"
#include "reports/screens/DeliverySheet_frm.h"
#include "reports/screens/RondoFuri_frm.h"
#include "reports/screens/RondoHinBetuUri_frm.h"
#include "reports/screens/RondoSeiOrs_frm.h"
#include "store/Statement.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// The pictures of the office guide (docs/guide/img), taken from the real windows on a demo
// store as a clerk meets them, and the windows checked to show what the guide says. Run with
// RONDO_SHOTS set to the folder that receives them; without it they go to a temporary folder.
class GuideScreenshotsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = qEnvironmentVariable("RONDO_SHOTS");
        if (folder.isEmpty()) {
            ASSERT_TRUE(scratch.isValid());
            folder = scratch.path();
        }
        InstallReportFontSubstitutes();
        QDir().mkpath(folder);
    }

    static NewStoreOptions demo()
    {
        NewStoreOptions o = TempStore::defaultOptions();
        o.demoCustomers = 40;
        return o;
    }

    // Saves the picture and reads the file back: a whole PNG of the picture's size.
    void save(const QImage &image, const char16_t *name)
    {
        const QString path = QDir(folder).filePath(QString::fromUtf16(name));
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        const QImage written(path, "PNG");
        EXPECT_EQ(written.size(), image.size()) << path.toStdString();
    }

    // A printed page as the guide shows it: white paper, `width` pixels wide.
    static QImage pagePicture(const RecordedPage &page, int width)
    {
        const double scale = static_cast<double>(width) / page.width;
        QImage image(width, static_cast<int>(page.height * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        page.paint(painter);
        return image;
    }

    // June 2010 generated for every closing day of the demo and posted.
    void generateJune()
    {
        for (int closingDay : {15, 20, 31}) // the demo's closing days
            GenerateSlips(store.ctx, {6, closingDay, 0});
    }

    QTemporaryDir scratch;
    QString folder;
    TempStore store{demo()};
    ScreenServices services{store.ctx};
};

TEST_F(GuideScreenshotsTest, CustomerScreenAndItsDeleteQuestion)
{
    Deal_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    screen.ebox(Deal_frm::CodeBox)->setFocus();
    type(u"1"_qs);
    press(Qt::Key_Return);
    save(screen.grab().toImage(), u"customer.png");

    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        save(w->grab().toImage(), u"delete-question.png");
        press(Qt::Key_Return, Qt::NoModifier, w); // いいえ: nothing is deleted
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
}

TEST_F(GuideScreenshotsTest, ContractScreenWithThePatternMasterBesideAndAnAlert)
{
    RondoPat_frm screen(services, StoppedSlipLines(), ChangedSlipLines());
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    type(u"1"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_F5);
    ASSERT_NE(screen.patternMaster(), nullptr);
    const QImage contract = screen.grab().toImage();
    const QImage patterns = screen.patternMaster()->grab().toImage();
    QImage both(contract.width() + 12 + patterns.width(), std::max(contract.height(), patterns.height()),
                QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, contract);
    painter.drawImage(contract.width() + 12, 0, patterns);
    painter.end();
    save(both, u"contract.png");
    screen.patternMaster()->close();

    showActive(&screen);
    screen.productBox(0)->setFocus();
    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        save(w->grab().toImage(), u"alert.png");
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    retype(u"999"_qs);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
}

// The guide: year, month (月度), closing day (締日) and customer code (0 for all), then Return
// in "確認"; the picture shows June 2010 for closing day 20 with the cursor in the year.
TEST_F(GuideScreenshotsTest, SlipGenerationWindow)
{
    RondoDur_frm screen(services);
    screen.setDefaults(QDate(2010, 6, 10));
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    screen.ebox[RondoDur_frm::ClosingDayField]->setText(u"20"_qs);

    QStringList captions;
    for (const QLabel *label : screen.findChildren<QLabel *>())
        if (label->isVisible())
            captions << label->text();
    for (const QString &caption : {u"年"_qs, u"月度"_qs, u"日締"_qs, u"ｺｰﾄﾞ"_qs, u"得意先名"_qs, u"確認"_qs})
        EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
    EXPECT_EQ(screen.ebox[RondoDur_frm::YearField]->text(), u"2010"_qs);
    EXPECT_EQ(screen.ebox[RondoDur_frm::MonthField]->text(), u"6"_qs);
    EXPECT_TRUE(screen.ebox[RondoDur_frm::CustomerField]->text().isEmpty());
    EXPECT_EQ(focused(), screen.ebox[RondoDur_frm::YearField]);
    EXPECT_EQ(screen.message->text(), u"↑で戻ります｡リターンキーで次の項目に移動｡"_qs);

    const QImage picture = screen.grab().toImage();
    EXPECT_EQ(picture.size(), screen.size() * picture.devicePixelRatio());
    save(picture, u"generate.png");
}

// The data window after the check of a customers file with a new customer and one bad row.
TEST_F(GuideScreenshotsTest, MasterFilesWindowWithTheReportOfACheck)
{
    const QString file = scratch.filePath(u"tokuisaki.csv"_qs);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(u"コード,名称,分類コード,地区コード,電話番号,請求締日\r\n"
                "41,佐藤 花子,1,1,012-345-6789,20\r\n"
                "42,田中 一郎,1,1,,35\r\n"_qs.toUtf8());
    }
    MasterFiles_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    press(Qt::Key_Return);
    type(file);
    press(Qt::Key_Return);
    ASSERT_EQ(screen.Report->count(), 2);
    EXPECT_EQ(screen.Report->item(1)->text(), u"3行目 請求締日: 請求締日は0～31の範囲で入力してください。"_qs);
    save(screen.grab().toImage(), u"master-files.png");
}

// The menu without a mouse: the focus drawn on the command the arrows moved it to.
TEST_F(GuideScreenshotsTest, MenuWithTheFocusOnACommand)
{
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);
    ScaleForm(&menu, store.ctx.settings);
    showActive(&menu);
    press(Qt::Key_Right); // 伝票作成
    press(Qt::Key_Down);  // 入金処理
    EXPECT_EQ(focused(), menu.Command(12));
    save(menu.grab().toImage(), u"menu.png");
}

// The billing ledger of a customer whose April to September were generated and April to
// August paid: the lines in the fiscal year's order.
TEST_F(GuideScreenshotsTest, BillingLedger)
{
    for (int month = 4; month <= 9; ++month) {
        for (int closingDay : {15, 20, 31})
            GenerateSlips(store.ctx, {month, closingDay, 0});
        if (month <= 8)
            RunPayments(store.ctx, {2010, month, 0, 0});
    }
    Daityo_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    type(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen.customer(), 1);
    save(screen.grab().toImage(), u"ledger.png");
}

// The product management grid of a customer, and the product sales summary, after June.
TEST_F(GuideScreenshotsTest, ProductGridAndProductSalesScreens)
{
    generateJune();
    RondoSeiOrs_frm grid(services);
    ScaleForm(&grid, store.ctx.settings);
    showActive(&grid);
    grid.cbox[1]->setCurrentIndex(0);
    grid.ebox[0]->setText(u"6"_qs);
    grid.ebox[1]->setText(TrimStr(store.db().scalar(u"SELECT Sime FROM Tor WHERE Code = ?"_qs,
                                                    {grid.cbox[1]->currentData().toInt()}).toInt()));
    grid.refresh();
    EXPECT_GT(grid.List->rowCount(), 0);
    save(grid.grab().toImage(), u"lists-grid.png");

    RondoHinBetuUri_frm sales(services);
    ScaleForm(&sales, store.ctx.settings);
    showActive(&sales);
    sales.ebox[1]->setText(u"6"_qs);
    sales.fillGrid(ProductPeriodKind::CalendarMonth);
    EXPECT_GT(sales.List->rowCount(), 0);
    sales.PrtAll[1]->setFocus();
    save(sales.grab().toImage(), u"lists-product-sales-screen.png");
}

// Customer 3 of the demo stops from 3 to 10 August: the contract screen in August shows it,
// and the stops window lists it.
TEST_F(GuideScreenshotsTest, ContractScreenStopLabelAndTheStopsWindow)
{
    RondoPat_frm screen(services, StoppedSlipLines(), ChangedSlipLines());
    screen.setToday(QDate(2010, 8, 1));
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    type(u"3"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen.stopLabel()->text(), u"留守止め: 8/3～8/10"_qs);
    save(screen.grab().toImage(), u"contract-stop.png");

    // The window after a second stop was typed over the first: refused, and the line says so.
    RondoRusu_frm stops(services, 3, StoppedSlipLines());
    ScaleForm(&stops, store.ctx.settings);
    showActive(&stops);
    press(Qt::Key_F1);
    ModalAnswers answers;
    QString refusal;
    answerAlert(answers, &refusal);
    for (const QString &typed : {u"20100805"_qs, u"20100806"_qs, QString(), u"法事"_qs}) {
        retype(typed);
        press(Qt::Key_Return);
    }
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(stops.status()->text().startsWith(u"保存していません。"_qs)) << stops.status()->text().toStdString();
    save(stops.grab().toImage(), u"stops.png");
}

// Customer 3 of the demo with three one-off changes of August: more, none, and an extra product.
TEST_F(GuideScreenshotsTest, TheDayChangesWindow)
{
    Database &db = store.db();
    const QString first = db.scalar(u"SELECT MIN(HinCode) FROM PatTor WHERE TorCode = 3 AND TorNo >= 1"_qs).toString();
    const QString extra = db.scalar(u"SELECT MAX(Code) FROM Hin"_qs).toString();
    SaveDayChange(db, store.ctx.settings, {3, QDate(2010, 8, 14), first, 3, u"来客"_qs});
    SaveDayChange(db, store.ctx.settings, {3, QDate(2010, 8, 20), first, 0, u"不在"_qs});
    SaveDayChange(db, store.ctx.settings, {3, QDate(2010, 8, 21), extra, 2, QString()});
    RondoRinji_frm changes(services, 3, ChangedSlipLines());
    ScaleForm(&changes, store.ctx.settings);
    showActive(&changes);
    EXPECT_EQ(changes.list()->rowCount(), 3);
    press(Qt::Key_Return, Qt::NoModifier, changes.list());
    EXPECT_EQ(changes.modeLabel()->text(), u"訂正"_qs);
    save(changes.grab().toImage(), u"day-changes.png");
}

// The morning's lists on 11 August, the day after customer 3's stop: the window with the
// day and staff member 1 typed, the first page of that staff member's sheet and of the day's
// loading list.
TEST_F(GuideScreenshotsTest, MorningListsWindowAndPages)
{
    const QDate day(2010, 8, 11);
    DeliverySheet_frm window(services);
    ScaleForm(&window, store.ctx.settings);
    showActive(&window);
    retype(u"20100811"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    retype(u"1"_qs);
    press(Qt::Key_Down);
    EXPECT_EQ(window.staffName()->text(), store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 1"_qs).toString().trimmed());
    save(window.grab().toImage(), u"morning.png");

    const auto print = [&](const std::function<ListResult(const ListOutput &)> &run, const char16_t *name) {
        RecordingTarget target;
        ListOutput out;
        out.target = &target;
        out.today = day;
        ASSERT_GT(run(out).pages, 0);
        save(pagePicture(target.pages().front(), 860), name);
    };
    print([&](const ListOutput &o) { return PrintDeliverySheet(store.ctx, {day, 1}, o); }, u"morning-sheet.png");
    print([&](const ListOutput &o) { return PrintLoadingList(store.ctx, {day, day, 0}, o); }, u"morning-loading.png");
}

// The printed customer ledger and product management table (page 1), as the guide shows pages.
TEST_F(GuideScreenshotsTest, PrintedListPages)
{
    InstallReportFontSubstitutes();
    generateJune();
    const auto print = [&](const std::function<ListResult(const ListOutput &)> &run, const char16_t *name) {
        RecordingTarget target;
        ListOutput out;
        out.target = &target;
        out.today = QDate(2010, 7, 1);
        ASSERT_GT(run(out).pages, 0);
        save(pagePicture(target.pages().front(), 860), name);
    };
    print([&](const ListOutput &o) { return PrintCustomerLedgerList(store.ctx, LedgerListOrder::Delivery, o); },
          u"lists-ledger-list.png");
    print([&](const ListOutput &o) {
        return PrintProductGrid(store.ctx, {ProductGridPrintPeriod(store.ctx, 6), 6, 20}, o);
    }, u"lists-product-grid.png");
}

// An invoice of a month with both rates (a 2020 demo business: milk reduced, detergent
// standard), as printed.
TEST_F(GuideScreenshotsTest, PrintedInvoiceOfAMixedMonth)
{
    InstallReportFontSubstitutes();
    NewStoreOptions o = demo();
    o.year = 2020;
    TempStore year2020(o);
    for (int closingDay : {15, 20, 31})
        GenerateSlips(year2020.ctx, {6, closingDay, 0});
    // The first customer of closing day 31 that took detergent: both rates on one invoice.
    const int customer = year2020.db()
                             .scalar(u"SELECT MIN(Tor.Code) FROM Tor JOIN PatTor ON PatTor.TorCode = Tor.Code"
                                     " JOIN Hin ON Hin.Code = PatTor.HinCode WHERE Hin.Keigen = 0 AND Tor.Sime = 31"_qs)
                             .toInt();
    ASSERT_GT(customer, 0);
    RecordingTarget target;
    InvoicePrinter printer(year2020.ctx, target, 6, 31);
    ASSERT_EQ(printer.Publish(customer), 1);
    const RecordedPage &page = target.pages().front();
    EXPECT_TRUE(page.findText(u"※は軽減税率対象"_qs));
    save(pagePicture(page, 1320), u"invoice-mixed-rates.png");

    // The same invoice on plain A4 paper, the dealer registered and paid into two accounts.
    year2020.db().execute(u"UPDATE Com SET TorokuNo = 'T1234567890123', Bank2 = ?, Mise2 = ?, shurui2 = 2, "
                          "koza2 = '0012345'"_qs,
                          {u"ゆうちょ銀行"_qs, u"〇一八店"_qs});
    RecordingTarget plainTarget;
    InvoicePrinter plain(year2020.ctx, plainTarget, 6, 31, InvoiceLayout::Plain);
    ASSERT_EQ(plain.Publish(customer), 1);
    const RecordedPage &a4 = plainTarget.pages().front();
    EXPECT_TRUE(a4.findText(u"今回ご請求額"_qs));
    EXPECT_TRUE(a4.findText(u"お振込先"_qs));
    save(pagePicture(a4, 1190), u"invoice-plain.png");
}

// Direct debit: three demo customers closing on the 20th pay by debit; the customer screen
// shows the account of the first, the debit window the request of June and its result, in
// which the bank could not debit the second.
TEST_F(GuideScreenshotsTest, DirectDebitWindowAndTheCustomersAccount)
{
    Database &db = store.db();
    db.execute(u"UPDATE Com SET FkItaku = '0012345678', FkItakuMei = 'ﾛﾝﾄﾞﾐﾙｸ', FkGinko = '0005', "
               "FkGinkoMei = 'ﾐﾂﾋﾞｼ', FkShiten = '123', FkShitenMei = 'ｼﾌﾞﾔ', FkShurui = 1, FkKoza = '0012345'"_qs);
    QList<int> debtors;
    {
        Statement q = db.prepare(u"SELECT Code FROM Tor WHERE Sime = 20 ORDER BY Code LIMIT 3"_qs);
        while (q.step())
            debtors << q.column(0).toInt();
    }
    ASSERT_EQ(debtors.size(), 3);
    const char16_t *const holders[] = {u"ﾔﾏﾀﾞ ﾀﾛｳ", u"ｻﾄｳ ﾊﾅｺ", u"ｽｽﾞｷ ｲﾁﾛｳ"};
    for (int i = 0; i < 3; ++i)
        db.execute(u"UPDATE Tor SET Shicode = 3, FkGinko = '0001', FkGinkoMei = 'ﾐｽﾞﾎ', FkShiten = '100', "
                   "FkShitenMei = 'ﾄｳｷﾖｳ', FkShurui = 1, FkKoza = ?, FkMeigi = ?, FkKokyaku = ' ' WHERE Code = ?"_qs,
                   {u"%1"_qs.arg(1234560 + i, 7, 10, QLatin1Char('0')), QString::fromUtf16(holders[i]), debtors[i]});
    generateJune();

    {
        Deal_frm customer(services);
        ScaleForm(&customer, store.ctx.settings);
        showActive(&customer);
        customer.ebox(Deal_frm::CodeBox)->setFocus();
        type(QString::number(debtors[0]));
        press(Qt::Key_Return);
        EXPECT_EQ(customer.ebox(Deal_frm::DebitHolderBox)->text(), u"ﾔﾏﾀﾞ ﾀﾛｳ"_qs);
        save(customer.grab().toImage(), u"customer-debit.png");
    }

    RondoFuri_frm screen(services);
    ScaleForm(&screen, store.ctx.settings);
    showActive(&screen);
    // The file typed as the office would, by its name in the current folder.
    const QString request = QDir(scratch.path()).filePath(u"irai.txt"_qs);
    const QString folder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    screen.ebox[RondoFuri_frm::MonthField]->setFocus();
    for (const QString &text : {u"6"_qs, u"20"_qs, u"0627"_qs, u"irai.txt"_qs}) {
        retype(text);
        press(Qt::Key_Return);
    }
    press(Qt::Key_F5);
    QFile file(request);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray result = file.readAll();
    file.close();
    ASSERT_EQ(result.size(), 6 * 122);
    result[122 * 2 + 111] = '1'; // the second: 資金不足
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(result);
    file.close();
    press(Qt::Key_F8);
    QDir::setCurrent(folder);
    EXPECT_EQ(screen.failures().size(), 1u);
    save(screen.grab().toImage(), u"debit.png");
}

} // namespace
