/*
 * Drives the invoice-issuing screen RondoSei_frm and its range window RondoBtwn_frm with key
 * presses against a temporary store, checking what they show, write and print. Each
 * RondoSeiFrmTest case starts from customer 7's February deliveries. It types the month, loads a
 * customer with Return in the code field, then works the day grid, whose cells ebox[0], ebox[1],
 * ... are days 1, 2, ... of the rows shown. Windows the screen opens (alerts, confirmations, the
 * range window, the preview) are answered in order by callbacks queued on ModalAnswers, and
 * allUsed() proves each expected window appeared. Printing goes to a RecordingTarget through the
 * screen's printTarget hook, so pages can be counted and searched.
 */
#include "reports/screens/RondoSei_frm.h"

#include "billing/LedgerRun.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/ScreenServices.h"
#include "print/RecordingTarget.h"
#include "print/screens/FM.h"
#include "reports/screens/RondoBtwn_frm.h"
#include "support/BillingRows.h"
#include "support/InvoiceRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;
using InvoiceRows::deliver;

namespace {

// Product code for most deliveries here; the paging test builds codes of the same width by
// appending one digit to twelve zeros.
const QString milk = u"0000000000001"_qs;

// Fiscal 2010 from April; customer 7 (closing day 31, district 3, staff 2) has milk on
// 1 and 2 February 2011 (billing month 2: 28 days) and a ledger.
class RondoSeiFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Milk at 180 yen: customer 7's three bottles come to 540.
        addProduct(db(), milk, u"牛乳"_qs, yen(180));
        db().execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本')"_qs);
        // Two staff rows, so the staff combo box lists two entries before any customer is loaded.
        db().execute(u"INSERT INTO Tan (Code, Namae) VALUES (1, '田中'), (2, '佐藤')"_qs);
        db().execute(u"INSERT INTO Cku (Code, Namae) VALUES (3, '北町')"_qs);
        // Customer 7 has staff 2, whom the combo box selects once the customer is loaded.
        addCustomer(db(), {.code = 7, .closingDay = 31, .taxNotice = 3, .staff = 2, .name = u"山田商店"_qs});
        // The district, telephone and Shicode are set directly because the helper's fields do not
        // cover them; the loaded screen shows the district name 北町 and this telephone.
        db().execute(u"UPDATE Tor SET CkuCode = 3, Tel = '011-222', Shicode = 3 WHERE Code = 7"_qs);
        // One bottle on 1 February and two on 2 February fill the first two day cells of the milk
        // row.
        deliver(db(), 1, 7, 2, QDate(2011, 2, 1), milk, 1, yen(180));
        deliver(db(), 2, 7, 2, QDate(2011, 2, 2), milk, 2, yen(180));
        // Runs once every delivery is in, before the screen opens.
        ActionAfterWork(store.ctx);

        screen = new RondoSei_frm(services);
        // The screen may delete itself when closed; the QPointer then turns null, and TearDown's
        // delete of a null pointer does nothing.
        screen->setAttribute(Qt::WA_DeleteOnClose);
        // 10 February as the current date decides which month the screen opens on.
        screen->setDefaults(QDate(2011, 2, 10));
        showActive(screen);
    }
    void TearDown() override { delete screen.data(); }

    Database &db() { return store.db(); }

    // Loads a customer as an operator would: the code is typed into the code field, and Return
    // there fills the heading, the grid and the totals.
    void load(int code)
    {
        screen->ebox[RondoSei_frm::CodeField]->setFocus();
        screen->ebox[RondoSei_frm::CodeField]->setText(QString::number(code));
        press(Qt::Key_Return, Qt::NoModifier, screen->ebox[RondoSei_frm::CodeField]);
    }

    TempStore store;
    ScreenServices services{store.ctx};
    QPointer<RondoSei_frm> screen;
};

TEST_F(RondoSeiFrmTest, OpensOnTheMonthAndShowsTheCustomersMonth)
{
    EXPECT_EQ(screen->windowTitle().trimmed(), u"請求書発行"_qs);
    // 10 February is before the company's closing day 31: February.
    EXPECT_EQ(screen->ebox[RondoSei_frm::MonthField]->text(), u"2"_qs);
    EXPECT_EQ(screen->ebox[RondoSei_frm::ClosingDayField]->text(), u"31"_qs);
    // Both staff rows are listed, but none is chosen until a customer is loaded.
    EXPECT_EQ(screen->cbox0->count(), 2);
    EXPECT_EQ(screen->cbox0->currentIndex(), -1);
}

TEST_F(RondoSeiFrmTest, ReturnInTheCodeShowsTheGridAndTheFigures)
{
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    // After loading, focus lands on the first day cell.
    EXPECT_EQ(focused(), screen->ebox[0]);
    EXPECT_EQ(screen->Lbl[1]->text(), u"山田商店"_qs);
    EXPECT_EQ(screen->Lbl[2]->text(), u"北町"_qs);
    EXPECT_EQ(screen->Lbl[3]->text(), u"011-222"_qs);
    EXPECT_EQ(screen->Lbl[4]->text(), u"振込"_qs);
    EXPECT_EQ(screen->Lbl[6]->text(), u"得意先別"_qs);
    EXPECT_EQ(screen->cbox0->currentText(), u"佐藤"_qs);
    // Day headings run from 1 to 28 for February 2011, so the 29th heading stays blank.
    EXPECT_EQ(screen->Label2[0]->text(), u"1"_qs);
    EXPECT_EQ(screen->Label2[27]->text(), u"28"_qs);
    EXPECT_TRUE(screen->Label2[28]->text().isEmpty());
    // Day cells are two characters wide and right-aligned: one bottle on day 1, two on day 2.
    EXPECT_EQ(screen->ebox[0]->text(), u" 1"_qs);
    EXPECT_EQ(screen->ebox[1]->text(), u" 2"_qs);
    EXPECT_EQ(screen->ebox[2]->text(), u"  "_qs); // a 0 shows blank
    EXPECT_EQ(screen->Lbl[17]->text(), u"牛乳"_qs);
    EXPECT_EQ(screen->Lbl[22]->text(), u"本"_qs);
    // 1 + 2 bottles make 3, and 3 × 180 yen is 540.
    EXPECT_EQ(screen->Lbl[7]->text().trimmed(), u"3"_qs);
    EXPECT_EQ(screen->Lbl[33]->text().trimmed(), u"540"_qs);
    EXPECT_EQ(screen->Lbl[35]->text().trimmed(), u"540"_qs);
}

TEST_F(RondoSeiFrmTest, ReturnInADayWritesItAtOnceAndMovesOn)
{
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), screen->ebox[2]);
    retype(u"3"_qs);
    // Return writes three bottles on 3 February to Dud at once and moves on to day 4.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->ebox[3]);
    EXPECT_EQ(db().scalar(u"SELECT SUM(Suu) FROM Dud WHERE TorCode = 7 AND Hizuke = '2011-02-03'"_qs).toInt(), 3);
    // The month now holds 1 + 2 + 3 = 6 bottles, and 6 × 180 = 1,080; the invoice's first row
    // agrees.
    EXPECT_EQ(screen->Lbl[33]->text().trimmed(), u"1,080"_qs);
    EXPECT_EQ(screen->invoice().rows[0].quantityTotal, 6);

    // Return over an unchanged day only moves on: the month is not sent back to the ledger run.
    db().execute(u"UPDATE Dud SET ThiFlag = 0"_qs);
    // With every flag cleared first, any row the screen marked again would show up as -1.
    screen->ebox[0]->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->ebox[1]);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag = -1"_qs).toInt(), 0);

    // Up from the first cell goes back to the code.
    screen->ebox[0]->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), screen->ebox[RondoSei_frm::CodeField]);
}

// F8 runs the ledger over the days written in the grid and says how it ended.
TEST_F(RondoSeiFrmTest, F8RunsTheLedgerAndTellsHowItEnded)
{
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    retype(u"3"_qs);
    press(Qt::Key_Return); // 3 February written: one line waits for the ledger
    ASSERT_GT(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag <> 0"_qs).toInt(), 0);
    QString text;
    // SP_CustomBase is only a start value, so the check below proves that the alert set an icon of
    // its own.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    ModalAnswers answers;
    answerAlert(answers, &text, &icon);
    // F8 runs the ledger; answerAlert answers the single alert it raises and captures its text and
    // icon.
    press(Qt::Key_F8);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(text.startsWith(u"台帳処理が終了しました。\n明細 "_qs)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u" 行を台帳に計上しました。"_qs)) << text.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    // Afterwards no Dud line is left waiting for the ledger.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag <> 0"_qs).toInt(), 0);
}

// Customer 9 buys at level 1, where milk costs 67.50: its month was made at 68 yen, and a day
// typed on the screen is written at 68 too; after the ledger run the ledger bills what the
// screen shows.
TEST_F(RondoSeiFrmTest, ADayTypedAtALevelPriceWithAFractionIsWrittenAtTheWholeYenPrice)
{
    // The level-1 price 67.5 has a fraction; the month's delivery is entered at 68.
    db().execute(u"UPDATE Hin SET Uri1 = ? WHERE Code = ?"_qs, {Currency::parse(u"67.5"_qs).value(), milk});
    addCustomer(db(), {.code = 9, .closingDay = 31, .taxNotice = 1, .priceLevel = 1, .name = u"川村"_qs});
    deliver(db(), 20, 9, 2, QDate(2011, 2, 1), milk, 1, yen(68));
    ActionAfterWork(store.ctx);
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(9);
    // The price cell shows the whole-yen 68 the month was made at, not 67.5.
    EXPECT_EQ(screen->ebox[RondoSei_frm::PriceFields]->text().trimmed(), u"68"_qs);

    // ebox[3] is day 4 of the single milk row.
    screen->ebox[3]->setFocus();
    retype(u"2"_qs);
    press(Qt::Key_Return);
    // No line of customer 9, old or new, has a price other than 68.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE TorCode = 9 AND UTanka <> ?"_qs, {yen(68)}).toInt(), 0);
    EXPECT_EQ(screen->invoice().rows.size(), 1u);
    EXPECT_EQ(screen->Lbl[12]->text().trimmed(), u"204"_qs); // 3 × 68
    EXPECT_EQ(screen->Lbl[33]->text().trimmed(), u"204"_qs);

    QString ended;
    ModalAnswers answers;
    answerAlert(answers, &ended);
    press(Qt::Key_F8, Qt::NoModifier, screen->ebox[0]);
    EXPECT_TRUE(answers.allUsed());
    // After the ledger run, the ledger amount equals the screen's 204, the invoice tax equals the
    // ledger tax, and the billed total is their sum.
    EXPECT_EQ(ledger(db(), 9, 2, u"Gaku"_qs), yen(204));
    EXPECT_EQ(Currency::fromYen(screen->invoice().tax), ledger(db(), 9, 2, u"Zeigaku"_qs));
    EXPECT_EQ(screen->invoice().billed, yen(204) + ledger(db(), 9, 2, u"Zeigaku"_qs));
}

// A range that runs backwards is refused by the print request's one check: a beep and its
// message, and nothing printed.
TEST_F(RondoSeiFrmTest, F9RefusesARangeThatRunsBackwards)
{
    RecordingTarget target;
    // Pages go to the recorder, not to a printer.
    screen->printTarget = [&] { return &target; };
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    screen->ebox[RondoSei_frm::ClosingDayField]->setText(u"31"_qs);
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *range = qobject_cast<RondoBtwn_frm *>(w);
        ASSERT_TRUE(range);
        // District 5 to 2 runs backwards; customer start 0 means all customers.
        type(u"5"_qs, range->ebox[0]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[0]);
        type(u"2"_qs, range->ebox[1]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[1]);
        type(u"0"_qs, range->ebox[2]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[2]);
        press(Qt::Key_Return, Qt::NoModifier, range->Decide);
    });
    press(Qt::Key_F9, Qt::NoModifier, screen->ebox[RondoSei_frm::MonthField]);
    EXPECT_TRUE(answers.allUsed());
    // Nothing is printed, and the refusal stays in the screen's message line.
    EXPECT_TRUE(target.pages().isEmpty());
    EXPECT_EQ(screen->message->text(), u"地区の範囲は 始め ≦ 終わり で入れて下さい。(始めが 0 ですべての地区)"_qs);
}

// Customer 8, per invoice and cut off: milk 2 × 617 at the reduced rate, detergent 567 at the
// standard rate; the dealer is registered. Customer 7's single-rate month shows none of it.
TEST_F(RondoSeiFrmTest, AMixedRateMonthShowsEachRateTheMarksAndTheNumber)
{
    // Customer 7's month has a single rate, so the rate column, the registration number and the
    // per-rate totals stay hidden.
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    EXPECT_TRUE(screen->RateTotalsLbl->isHidden());
    EXPECT_TRUE(screen->RegistrationLbl->isHidden());
    EXPECT_TRUE(screen->RateLbl[0]->isHidden());

    const QString detergent = u"0000000000002"_qs;
    addProduct(db(), detergent, u"洗剤"_qs, yen(567));
    db().execute(u"UPDATE Hin SET Teika = ? WHERE Code = ?"_qs, {yen(617), milk});
    addCustomer(db(), {.code = 8, .closingDay = 31, .taxNotice = 1, .fractionUnit = 1, .rounding = 1});
    deliver(db(), 10, 8, 2, QDate(2011, 2, 1), milk, 1, yen(617));
    deliver(db(), 11, 8, 2, QDate(2011, 2, 2), milk, 1, yen(617));
    deliver(db(), 11, 8, 2, QDate(2011, 2, 2), detergent, 1, yen(567));
    // Milk lines carry the reduced 8 % rate and detergent lines the 10 % rate.
    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE TorCode = 8 AND HinCode = ?"_qs, {yen(8), milk});
    db().execute(u"UPDATE Dud SET Zeiritu = ? WHERE TorCode = 8 AND HinCode = ?"_qs, {yen(10), detergent});
    db().execute(u"UPDATE Com SET TorokuNo = 'T1234567890123'"_qs);
    load(8);
    // Tax: detergent 567 × 10 % = 56.7 cuts to 56, milk 1,234 × 8 % = 98.72 cuts to 98, and 56 +
    // 98 = 154.
    EXPECT_EQ(screen->Lbl[34]->text().trimmed(), u"154"_qs);
    EXPECT_FALSE(screen->RateLbl[0]->isHidden());
    // Only the reduced rate carries the ※ mark; with two rates the third rate label stays empty.
    EXPECT_EQ(screen->RateLbl[0]->text(), u"8%※"_qs);
    EXPECT_EQ(screen->RateLbl[1]->text(), u"10%"_qs);
    EXPECT_EQ(screen->RateLbl[2]->text(), QString());
    EXPECT_EQ(screen->RegistrationLbl->text(), u"T1234567890123"_qs);
    EXPECT_EQ(screen->RateTotalsLbl->text(),
              u"10%対象 567（消費税 56）　8%対象 1,234（消費税 98）　※は軽減税率対象"_qs);

    // A day typed on the milk row keeps the month's reduced rate: 1,851 at 8 % is 148.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_EQ(focused(), screen->ebox[2]);
    retype(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(db().scalar(u"SELECT Zeiritu FROM Dud WHERE TorCode = 8 AND Hizuke = '2011-02-03'"_qs).toCurrency(),
              yen(8));
    // With milk at 1,851, the 148 from the reduced rate plus detergent's 56 makes 204.
    EXPECT_EQ(screen->Lbl[34]->text().trimmed(), u"204"_qs);
}

TEST_F(RondoSeiFrmTest, F5AnsweredNoKeepsTheMonthAndYesDeletesIt)
{
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    {
        ModalAnswers answers;
        // Down moves from the confirmation's first button to the other one, so Return answers No
        // and both Dud lines stay.
        answers.then([](QWidget *w) {
            press(Qt::Key_Down, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
        press(Qt::Key_F5);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE TorCode = 7"_qs).toInt(), 2);
    {
        ModalAnswers answers;
        // Return on the first button answers Yes: the month's lines are deleted and the code field
        // is cleared.
        answers.then([](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); });
        press(Qt::Key_F5, Qt::NoModifier, screen->ebox[0]);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM Dud WHERE TorCode = 7"_qs).toInt(), 0);
    EXPECT_TRUE(screen->ebox[RondoSei_frm::CodeField]->text().isEmpty());
}

TEST_F(RondoSeiFrmTest, AnyKeyInThePreviousBalanceSendsTheOperatorToTheLedger)
{
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    QString alert;
    ModalAnswers answers;
    answerAlert(answers, &alert);
    screen->ebox[RondoSei_frm::BalanceField]->setFocus();
    // One digit typed into the previous balance is enough to raise the alert; the field is not
    // edited here.
    press(Qt::Key_5, Qt::NoModifier, screen->ebox[RondoSei_frm::BalanceField]);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"請求台帳でチェックして下さい。"_qs);
}

TEST_F(RondoSeiFrmTest, F9PrintsTheChosenRangeOneInvoiceEach)
{
    // Customer 8 has one delivery on 5 February, so February now has two customers with
    // deliveries.
    addCustomer(db(), {.code = 8, .closingDay = 31, .name = u"鈴木"_qs});
    deliver(db(), 3, 8, 2, QDate(2011, 2, 5), milk, 1, yen(180));
    ActionAfterWork(store.ctx);
    RecordingTarget target;
    screen->printTarget = [&] { return &target; };
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    screen->ebox[RondoSei_frm::ClosingDayField]->setText(u"31"_qs);

    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *range = qobject_cast<RondoBtwn_frm *>(w);
        ASSERT_TRUE(range);
        // District start 0 means all districts, and the window names it 全地区.
        type(u"0"_qs, range->ebox[0]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[0]);
        EXPECT_EQ(range->dNamae[0]->text(), u"全地区"_qs);
        // Customers 8 to 9 leave customer 7 out, so exactly one invoice page is printed, and it
        // names 鈴木.
        type(u"8"_qs, range->ebox[2]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[2]);
        EXPECT_EQ(range->dNamae[2]->text(), u"鈴木"_qs);
        type(u"9"_qs, range->ebox[3]);
        press(Qt::Key_Return, Qt::NoModifier, range->ebox[3]);
        press(Qt::Key_Return, Qt::NoModifier, range->Decide);
    });
    press(Qt::Key_F9, Qt::NoModifier, screen->ebox[RondoSei_frm::MonthField]);
    EXPECT_TRUE(answers.allUsed());
    ASSERT_EQ(target.pages().size(), 1);
    EXPECT_TRUE(target.pages()[0].findText(u"鈴木"_qs));
    // The range window keeps what it returned: district start 0, the district end cleared by that
    // 0 and read as 0, and customer start 8.
    EXPECT_EQ(screen->rangeWindow()->ReceiveValue1, u"0"_qs);
    EXPECT_EQ(screen->rangeWindow()->ReceiveValue2, u"0"_qs);
    EXPECT_EQ(screen->rangeWindow()->ReceiveValue3, u"8"_qs);

    // Esc in the range window prints nothing.
    ModalAnswers none;
    // The page count stays at one after Esc.
    none.then([](QWidget *w) { press(Qt::Key_Escape, Qt::NoModifier, w); });
    press(Qt::Key_F9, Qt::NoModifier, screen->ebox[RondoSei_frm::MonthField]);
    EXPECT_TRUE(none.allUsed());
    EXPECT_EQ(target.pages().size(), 1);
}

TEST_F(RondoSeiFrmTest, WithPreviewModeEachInvoiceWaitsInThePreview)
{
    // Preview mode makes each invoice wait in an FM window before anything else happens.
    store.ctx.settings.PreviewMode = true;
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    screen->ebox[RondoSei_frm::ClosingDayField]->setText(u"31"_qs);
    QStringList shown;
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *range = qobject_cast<RondoBtwn_frm *>(w);
        ASSERT_TRUE(range);
        // Decide is pressed with nothing typed.
        press(Qt::Key_Return, Qt::NoModifier, range->Decide);
    });
    answers.then([&](QWidget *w) {
        auto *preview = qobject_cast<FM *>(w);
        ASSERT_TRUE(preview);
        for (const RecordedItem &i : preview->page().items)
            shown << i.text;
        // No busy cursor stays up while the preview waits for the operator.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        press(Qt::Key_Escape, Qt::NoModifier, w);
    });
    press(Qt::Key_F9, Qt::NoModifier, screen->ebox[RondoSei_frm::MonthField]);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(shown.contains(u"山田商店"_qs));
    // The message counts one invoice, customer 7's.
    EXPECT_TRUE(screen->message->text().contains(u"1 件"_qs)) << screen->message->text().toStdString();
}

TEST_F(RondoSeiFrmTest, AMonthOfMoreThanFiveProductsPagesThroughThemAll)
{
    // Six more products, codes ending in 2 to 7, each delivered once on 3 February, give customer
    // 7 seven rows.
    for (int p = 2; p <= 7; ++p) {
        addProduct(db(), u"000000000000"_qs + QString::number(p), u"商品"_qs + QString::number(p), yen(100));
        deliver(db(), 10 + p, 7, 2, QDate(2011, 2, 3), u"000000000000"_qs + QString::number(p), 1, yen(100));
    }
    screen->ebox[RondoSei_frm::MonthField]->setText(u"2"_qs);
    load(7);
    EXPECT_TRUE(screen->message->text().contains(u"7 品"_qs)) << screen->message->text().toStdString();
    // The grid shows five rows at a time: rows 0 to 6 are milk and 商品2 to 商品7, so PageDown starts
    // at row 5, 商品6, then 商品7 and a blank third name.
    press(Qt::Key_PageDown);
    EXPECT_EQ(screen->firstShownRow(), 5);
    EXPECT_EQ(screen->Lbl[17]->text(), u"商品6"_qs);
    EXPECT_EQ(screen->Lbl[18]->text(), u"商品7"_qs);
    EXPECT_TRUE(screen->Lbl[19]->text().isEmpty());
    // A day typed on the second page goes to its product.
    screen->ebox[3]->setFocus();
    // Day 4 of the first row shown, now 商品6, takes the 4 and writes it to that product.
    retype(u"4"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(db().scalar(u"SELECT Suu FROM Dud WHERE TorCode = 7 AND Hizuke = '2011-02-04'"_qs).toInt(), 4);
    EXPECT_EQ(db().scalar(u"SELECT HinCode FROM Dud WHERE TorCode = 7 AND Hizuke = '2011-02-04'"_qs).toString(),
              u"0000000000006"_qs);
    press(Qt::Key_PageUp);
    EXPECT_EQ(screen->firstShownRow(), 0);
}

} // namespace

namespace {

// Opens the range window on its own, after init with the customer table name, over one district
// (3, 北町) and one customer (120).
class RondoBtwnFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().execute(u"INSERT INTO Cku (Code, Namae) VALUES (3, '北町')"_qs);
        addCustomer(db(), {.code = 120, .name = u"山田商店"_qs});
        range = new RondoBtwn_frm(services);
        range->init(u"Tor"_qs, 1, QString());
        showActive(range);
    }
    void TearDown() override { delete range.data(); }

    Database &db() { return store.db(); }

    TempStore store;
    ScreenServices services{store.ctx};
    QPointer<RondoBtwn_frm> range;
};

TEST_F(RondoBtwnFrmTest, NamesFollowTheCodesAndZeroMeansAll)
{
    // Focus starts in the district start field.
    ASSERT_EQ(focused(), range->ebox[0]);
    type(u"3"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(range->dNamae[0]->text(), u"北町"_qs);
    EXPECT_EQ(focused(), range->ebox[1]);
    type(u"9"_qs);
    press(Qt::Key_Down);
    EXPECT_TRUE(range->dNamae[1]->text().isEmpty()); // no district 9
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), range->ebox[0]);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), range->ebox[0]); // not from the first field

    // 0 in the district start means all districts: the end field and its name are cleared, and
    // focus skips to the customer start.
    retype(u"0"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(range->dNamae[0]->text(), u"全地区"_qs);
    EXPECT_TRUE(range->ebox[1]->text().isEmpty());
    EXPECT_TRUE(range->dNamae[1]->text().isEmpty());
    EXPECT_EQ(focused(), range->ebox[2]);

    type(u"120"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(range->dNamae[2]->text(), u"山田商店"_qs);
    // Up goes back to the customer start, where 0 means all customers and sends focus straight to
    // Decide.
    press(Qt::Key_Up);
    retype(u"0"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(range->dNamae[2]->text(), u"全て"_qs);
    EXPECT_EQ(focused(), range->Decide);

    press(Qt::Key_Return);
    // Return on Decide sets ReceiveFlg and returns all four fields, the cleared ones as 0.
    EXPECT_TRUE(range->ReceiveFlg);
    EXPECT_EQ((QStringList{range->ReceiveValue1, range->ReceiveValue2, range->ReceiveValue3, range->ReceiveValue4}),
              (QStringList{u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs}));
}

TEST_F(RondoBtwnFrmTest, EscapeLeavesWithoutAChoice)
{
    type(u"3"_qs);
    // Esc hides the window and leaves ReceiveFlg unset.
    press(Qt::Key_Escape);
    EXPECT_FALSE(range->ReceiveFlg);
    EXPECT_FALSE(range->isVisible());
}

} // namespace
