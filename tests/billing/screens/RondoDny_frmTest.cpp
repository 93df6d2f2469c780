/*
 * Tests the automatic payment window RondoDny_frm, which books one payment slip per billed
 * customer for a month and closing day. The fixture opens it as on 10 June 2010, so year and month
 * default to 2010 and 6, and addBilledCustomers posts June sales for three customers with two
 * closing days. confirmAndReadAlert presses Return in the confirm field, which either runs the
 * booking or refuses an entry, and reads the alert it shows. Tests check the slips, the ledger's
 * cash and transfer columns and whether the window stays open: a finished run closes it, a refused
 * or failed one keeps it.
 */
#include "billing/CustomerLedger.h"
#include "billing/screens/RondoDny_frm.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

// Fiscal 2010 from April; the window opened as on 10 June 2010 (company closing day 31).
class RondoDnyFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = new RondoDny_frm(services);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->setDefaults(QDate(2010, 6, 10));
        showActive(screen);
    }
    void TearDown() override { delete screen.data(); }

    Database &db() { return store.db(); }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    // Two billed customers of closing day 20 (cash and transfer) and one of closing day 25.
    void addBilledCustomers()
    {
        // Customer c gets kind kinds[c - 1] through Shicode, closing day days[c - 1], sales of
        // 1,000 × c and tax of 100 × c, so the June bills are 1,100, 2,200 and 3,300.
        const int kinds[] = {1, 3, 1};
        const int days[] = {20, 20, 25};
        const QString names[] = {u"山田商店"_qs, u"鈴木牛乳店"_qs, u"二十五日締"_qs};
        for (int c = 1; c <= 3; ++c) {
            addCustomer(db(), {.code = c, .closingDay = days[c - 1], .name = names[c - 1]});
            db().execute(u"UPDATE Tor SET Shicode = ? WHERE Code = ?"_qs, {kinds[c - 1], c});
            LedgerAmounts a;
            a.Gaku = yen(1000 * c);
            a.Zeigaku = yen(100 * c);
            PostCustomerMonth(store.ctx, c, 1, a, 6, 1, 1);
        }
    }

    QLineEdit *field(int i) { return screen->ebox[i]; }

    // Return in the confirm field; the alert that follows is read and closed (its icon in `icon`).
    QString confirmAndReadAlert(QStyle::StandardPixmap *icon = nullptr)
    {
        QString alert;
        ModalAnswers answers;
        // The alert handler is registered before Return, so it is in place when the alert opens
        // during the key press.
        answerAlert(answers, &alert, icon);
        screen->RecField->setFocus();
        press(Qt::Key_Return, Qt::NoModifier, screen->RecField);
        EXPECT_TRUE(answers.allUsed());
        return alert;
    }

    TempStore store;
    ScreenServices services{store.ctx};
    QPointer<RondoDny_frm> screen;
};

TEST_F(RondoDnyFrmTest, OpensOnTheProposedMonthAndWalksTheFields)
{
    EXPECT_EQ(screen->windowTitle(), u"自動入金"_qs);
    EXPECT_EQ(field(RondoDny_frm::YearField)->text(), u"2010"_qs);
    EXPECT_EQ(field(RondoDny_frm::MonthField)->text(), u"6"_qs);
    EXPECT_EQ(focused(), field(RondoDny_frm::YearField));
    // Up from the first field leaves focus where it is.
    press(Qt::Key_Up); // not from the year
    EXPECT_EQ(focused(), field(RondoDny_frm::YearField));
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), field(RondoDny_frm::ClosingDayField));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), field(RondoDny_frm::MonthField));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), field(RondoDny_frm::CustomerField));
    // A blank code is taken as 0 and shown as all customers, and Return moves on to the confirm
    // field.
    press(Qt::Key_Return); // blank: all customers
    EXPECT_EQ(field(RondoDny_frm::CustomerField)->text(), u"0"_qs);
    EXPECT_EQ(screen->Lbl[0]->text(), u"すべて"_qs);
    EXPECT_EQ(focused(), screen->RecField);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), field(RondoDny_frm::CustomerField));
}

TEST_F(RondoDnyFrmTest, CustomerCodeShowsTheNameAndTakesItsClosingDay)
{
    addBilledCustomers();
    field(RondoDny_frm::CustomerField)->setFocus();
    type(u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->Lbl[0]->text(), u"鈴木牛乳店"_qs);
    // Choosing a customer copies its closing day into the closing day field.
    EXPECT_EQ(field(RondoDny_frm::ClosingDayField)->text(), u"20"_qs);
    EXPECT_EQ(focused(), screen->RecField);

    field(RondoDny_frm::CustomerField)->setFocus();
    retype(u"99"_qs);
    press(Qt::Key_Return);
    // An unknown code shows NoMatch and keeps focus on the code field.
    EXPECT_EQ(screen->Lbl[0]->text(), u"NoMatch"_qs);
    EXPECT_EQ(focused(), field(RondoDny_frm::CustomerField));
}

TEST_F(RondoDnyFrmTest, F6OpensTheCustomerListOfTheClassAndTakesThePick)
{
    addBilledCustomers();
    field(RondoDny_frm::CustomerField)->setFocus();
    {
        ModalAnswers answers;
        answers.then([&](QWidget *w) {
            auto *help = qobject_cast<Help_frm *>(w);
            ASSERT_NE(help, nullptr);
            // The list opens on the customer table with 1 as its extra argument.
            EXPECT_EQ(help->pState, u"Tor"_qs);
            EXPECT_EQ(help->pSup1, u"1"_qs);
            // Down then Return picks the second row, customer 2.
            QTest::keyClick(help->kana, Qt::Key_Down);
            QTest::keyClick(help->kana, Qt::Key_Return);
        });
        press(Qt::Key_F6);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(field(RondoDny_frm::CustomerField)->text(), u"2"_qs);
    EXPECT_EQ(screen->Lbl[0]->text(), u"鈴木牛乳店"_qs);
    EXPECT_EQ(focused(), screen->RecField);
}

TEST_F(RondoDnyFrmTest, RunForAClosingDayBooksItsCustomersTellsAndCloses)
{
    addBilledCustomers();
    field(RondoDny_frm::ClosingDayField)->setText(u"20"_qs);
    field(RondoDny_frm::CustomerField)->setText(u"0"_qs);
    // The icon starts at a value no alert uses, so the check shows the alert really set it.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    const QString alert = confirmAndReadAlert(&icon);
    // Customers 1 and 2 close on the 20th: 2 slips totalling 1,100 + 2,200 = 3,300; customer 3
    // closes on the 25th and is left out.
    EXPECT_TRUE(alert.contains(u"入金 2 件"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"3,300 円"_qs)) << alert.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation); // a normal run: no warning
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());

    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 2);
    // Each slip is dated the run's closing day in the chosen month.
    EXPECT_EQ(db().scalar(u"SELECT Hizuke FROM Dny WHERE TorCode = 2"_qs).toString(), u"2010-06-20"_qs);
    // Customer 1, of kind 1, is booked as cash and customer 2, of kind 3, as transfer.
    EXPECT_EQ(ledger(db(), 1, 6, u"Genkin"_qs), yen(1100));
    EXPECT_EQ(ledger(db(), 2, 6, u"Furikomi"_qs), yen(2200));
    EXPECT_EQ(ledger(db(), 3, 6, u"NTotal"_qs), yen(0));
}

// The customer typed closes on the 25th: a run for the 20th pays nothing and names it; its own
// closing day pays it, and a second run finds the month paid.
TEST_F(RondoDnyFrmTest, ACustomerIsPaidOnlyInARunOfItsOwnClosingDayAndTheRestIsToldApart)
{
    addBilledCustomers();
    field(RondoDny_frm::CustomerField)->setText(u"3"_qs);
    field(RondoDny_frm::ClosingDayField)->setText(u"20"_qs);
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    QString alert = confirmAndReadAlert(&icon);
    EXPECT_TRUE(alert.contains(u"入金 0 件"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"得意先 3 二十五日締: 締日 25 日の得意先です。"_qs)) << alert.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxWarning); // a customer left unpaid is to be looked at
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 0);

    // A finished run closes the window, so each pass opens a new one before running for the 25th:
    // the first pays the month, the second finds it already paid.
    for (const char16_t *expected : {u"入金 1 件", u"入金済みの得意先 1 件は入金していません。"}) {
        delete screen.data();
        screen = new RondoDny_frm(services);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->setDefaults(QDate(2010, 6, 10));
        showActive(screen);
        field(RondoDny_frm::CustomerField)->setText(u"3"_qs);
        field(RondoDny_frm::ClosingDayField)->setText(u"25"_qs);
        alert = confirmAndReadAlert();
        EXPECT_TRUE(alert.contains(QString::fromUtf16(expected))) << alert.toStdString();
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 1);
}

TEST_F(RondoDnyFrmTest, ARunThatFailsHalfWayBooksNothingAndSaysSo)
{
    addBilledCustomers();
    // The office's payment counter before the run; a failed run must leave it as it was.
    const int counter = count(u"SELECT DnyNo FROM Eig WHERE Code = 1"_qs);
    // The second payment slip cannot be stored.
    db().execute(u"CREATE TRIGGER refuse BEFORE INSERT ON Dny WHEN NEW.TorCode = 2 "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"_qs);
    field(RondoDny_frm::ClosingDayField)->setText(u"20"_qs);
    field(RondoDny_frm::CustomerField)->setText(u"0"_qs);
    const QString alert = confirmAndReadAlert();
    EXPECT_TRUE(alert.contains(u"データは元のままです"_qs)) << alert.toStdString();
    ASSERT_FALSE(screen.isNull());
    // The window stays open after the failure, and the first customer's slip and ledger entry are
    // rolled back with the rest.
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 0);
    EXPECT_EQ(ledger(db(), 1, 6, u"Genkin"_qs), yen(0));
    EXPECT_EQ(count(u"SELECT DnyNo FROM Eig WHERE Code = 1"_qs), counter);
}

TEST_F(RondoDnyFrmTest, EntriesTheRunCannotTakeAreRefusedAndNothingIsBooked)
{
    addBilledCustomers();
    struct Case
    {
        QString year, month, day, code;
        int field;
        QString message;
    };
    // Each case breaks one entry: month 13; February 2010, outside the fiscal year from April
    // 2010; a blank or 32 closing day; a code with a letter; an unknown code; a closing day no
    // customer has. The alert names the fault and focus goes to the field to correct.
    const Case cases[] = {
        {u"2010"_qs, u"13"_qs, u"20"_qs, u"0"_qs, RondoDny_frm::MonthField, u"1 から 12"_qs},
        {u"2010"_qs, u"2"_qs, u"20"_qs, u"0"_qs, RondoDny_frm::YearField, u"年度の範囲外"_qs},
        {u"2010"_qs, u"6"_qs, u""_qs, u"0"_qs, RondoDny_frm::ClosingDayField, u"0 から 31"_qs},
        {u"2010"_qs, u"6"_qs, u"32"_qs, u"0"_qs, RondoDny_frm::ClosingDayField, u"0 から 31"_qs},
        {u"2010"_qs, u"6"_qs, u"20"_qs, u"1x"_qs, RondoDny_frm::CustomerField, u"得意先コードは数字で"_qs},
        {u"2010"_qs, u"6"_qs, u"20"_qs, u"99"_qs, RondoDny_frm::CustomerField, u"99 は登録されていません"_qs},
        {u"2010"_qs, u"6"_qs, u"18"_qs, u"0"_qs, RondoDny_frm::ClosingDayField, u"締日 18 日の得意先はありません"_qs},
    };
    for (const Case &c : cases) {
        field(RondoDny_frm::YearField)->setText(c.year);
        field(RondoDny_frm::MonthField)->setText(c.month);
        field(RondoDny_frm::ClosingDayField)->setText(c.day);
        field(RondoDny_frm::CustomerField)->setText(c.code);
        const QString alert = confirmAndReadAlert();
        EXPECT_TRUE(alert.contains(c.message)) << alert.toStdString();
        EXPECT_EQ(focused(), field(c.field)) << c.message.toStdString();
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen->isVisible());
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 0);
}

TEST_F(RondoDnyFrmTest, AnOfficeWithoutItsPaymentCounterIsToldAtTheConfirmField)
{
    addBilledCustomers();
    // Removing every office row leaves the run without a payment counter; the alert says so at the
    // confirm field and no slip is written.
    db().execute(u"DELETE FROM Eig"_qs);
    field(RondoDny_frm::MonthField)->setText(u"6"_qs);
    field(RondoDny_frm::ClosingDayField)->setText(u"20"_qs);
    field(RondoDny_frm::CustomerField)->setText(u"0"_qs);
    const QString alert = confirmAndReadAlert();
    EXPECT_TRUE(alert.contains(u"入金番号を取れません"_qs)) << alert.toStdString();
    EXPECT_EQ(focused(), screen->RecField);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 0);
}

} // namespace
