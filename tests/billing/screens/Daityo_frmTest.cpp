/*
 * Tests the customer ledger screen Daityo_frm against a temporary store holding one customer with
 * posted months and payments. The fixture posts each month through PostCustomerMonth, records
 * payment slips and opens the screen with delete-on-close, so a QPointer lets TearDown delete it
 * only while it still exists. Each test drives the screen with the ScreenKeys key helpers, then
 * reads field texts, focus and the stored ledger rows through ledger() and headerBalance(). Edits
 * stay on the screen until a save by the confirm field or F10; F2 and F10 also carry balances
 * forward through the fiscal year.
 */
#include "billing/CustomerLedger.h"
#include "billing/screens/Daityo_frm.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

// Fiscal 2010 from April; customer 1 with sales in months 4 to 6 and receipts of 3,000 in
// month 5 (two transfer slips), shown in the ledger screen.
class DaityoFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        addCustomer(db(), {.code = 1, .closingDay = 31, .name = u"山田商店"_qs});
        // The office's slip number counter starts at 50, so the slip the screen writes in the
        // receipts test gets number 50.
        db().execute(u"UPDATE Eig SET DnyNo = 50 WHERE Code = 1"_qs);
        post(4, 2000, 200, 0);
        post(5, 3000, 300, 3000);
        post(6, 1000, 100, 0);
        // These two payments of 1,000 and 2,000 in month 5 sum to the 3,000 of receipts posted for
        // that month, so the payments column agrees with the ledger.
        addPayment(db(), 10, 1, 5, yen(1000), 3);
        addPayment(db(), 11, 1, 5, yen(2000), 3);

        // The QPointer turns null if the window deletes itself on close, which keeps TearDown from
        // deleting it twice.
        screen = new Daityo_frm(services);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        showActive(screen);
    }
    void TearDown() override { delete screen.data(); }

    Database &db() { return store.db(); }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    // Posts one month of sales, tax and transfer receipts for customer 1; the other arguments of
    // PostCustomerMonth stay fixed across the fixture.
    void post(int monthKey, long long sales, long long tax, long long transfer)
    {
        LedgerAmounts a;
        a.Gaku = yen(sales);
        a.Zeigaku = yen(tax);
        a.Furikomi = yen(transfer);
        PostCustomerMonth(store.ctx, 1, 3, a, monthKey, 1, 1);
    }

    // Focuses the code field, replaces its text and presses Return, which loads that customer into
    // the thirteen lines.
    void showCustomer(const QString &code = u"1"_qs)
    {
        screen->ebox[0]->setFocus();
        retype(code);
        press(Qt::Key_Return);
    }

    // ebox holds the entry fields; index 0 is the customer code, and the Daityo_frm field
    // functions map a line to its index.
    QLineEdit *box(int index) { return screen->ebox[index]; }
    QString text(int index) { return box(index)->text().trimmed(); }

    TempStore store;
    ScreenServices services{store.ctx};
    QPointer<Daityo_frm> screen;
};

TEST_F(DaityoFrmTest, ShowsTheThirteenLinesWithTheirTotalsPaymentsAndOpeningBalance)
{
    EXPECT_EQ(screen->windowTitle(), u"請求台帳"_qs);
    showCustomer();
    EXPECT_EQ(screen->sNamae->text(), u"山田商店"_qs);
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(0)));
    // Figures are right aligned with thousands separators; the other checks trim the padding.
    EXPECT_EQ(box(Daityo_frm::GakuField(4))->text(), u"      2,000"_qs);
    EXPECT_EQ(text(Daityo_frm::ZeigakuField(4)), u"200"_qs);
    EXPECT_EQ(screen->lUrikei[4]->text().trimmed(), u"2,200"_qs);
    EXPECT_EQ(screen->lSeikyu[4]->text().trimmed(), u"2,200"_qs);
    // May's previous balance is April's billed 2,200, and May bills 2,200 + 3,000 + 300 - 3,000
    // receipts = 2,500.
    EXPECT_EQ(text(Daityo_frm::ZenkaigakuField(5)), u"2,200"_qs);
    EXPECT_EQ(text(Daityo_frm::NTotalField(5)), u"3,000"_qs);
    EXPECT_EQ(screen->lSeikyu[5]->text().trimmed(), u"2,500"_qs);
    EXPECT_EQ(screen->fNyukin[5]->text().trimmed(), u"3,000"_qs);
    EXPECT_TRUE(screen->fNyukin[6]->text().isEmpty());
    EXPECT_EQ(screen->lMonth[12]->text(), u"12"_qs);
    // With no opening balance stored, the opening balance field holds a single blank.
    EXPECT_EQ(screen->fSyoki[0]->text(), u" "_qs);

    // Changing a figure and leaving the field recomputes the line.
    box(Daityo_frm::GakuField(6))->setFocus();
    retype(u"1500"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Daityo_frm::GakuField(6)), u"1,500"_qs);
    // The sales total becomes 1,500 + 100 tax = 1,600.
    EXPECT_EQ(screen->lUrikei[6]->text().trimmed(), u"1,600"_qs);
}

TEST_F(DaityoFrmTest, TheSameReceiptsWriteNoSlipAndAChangeReplacesTheMonthsSlips)
{
    showCustomer();
    QLineEdit *receipts = box(Daityo_frm::NTotalField(5));
    receipts->setFocus();
    // Return on unchanged receipts moves on to the next line's previous balance and leaves both
    // stored slips in place.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(6)));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny WHERE Getudo = 5"_qs), 2);

    receipts->setFocus();
    retype(u"2500"_qs);
    press(Qt::Key_Return);
    // Changed receipts replace both of the month's slips with one: number 50 from the counter,
    // dated the month's last day, kind 1, for the whole 2,500.
    Statement q = db().prepare(u"SELECT Dno, Hizuke, Kubun, Ngaku FROM Dny WHERE TorCode = 1 AND Getudo = 5"_qs);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.column(0).toInt(), 50);
    EXPECT_EQ(q.column(1).toString(), u"2010-05-31"_qs);
    EXPECT_EQ(q.column(2).toInt(), 1);
    EXPECT_EQ(q.column(3).toCurrency(), yen(2500));
    EXPECT_FALSE(q.step());
    EXPECT_EQ(screen->fNyukin[5]->text().trimmed(), u"2,500"_qs);
    // The ledger changes only with the save.
    EXPECT_EQ(ledger(db(), 1, 5, u"NTotal"_qs), yen(3000));
    press(Qt::Key_F10);
    EXPECT_EQ(screen->customer(), 0);
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(ledger(db(), 1, 5, u"NTotal"_qs), yen(2500));
    // The replacing slip is of kind 1, so after the save all 2,500 counts as cash and nothing as
    // transfer.
    EXPECT_EQ(ledger(db(), 1, 5, u"Genkin"_qs), yen(2500));
    EXPECT_EQ(ledger(db(), 1, 5, u"Furikomi"_qs), yen(0));
}

TEST_F(DaityoFrmTest, APaymentOnLineZeroIsDatedTheLastOfMarch)
{
    showCustomer();
    screen->fNyukin[0]->setFocus();
    retype(u"800"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(db().scalar(u"SELECT Hizuke FROM Dny WHERE TorCode = 1 AND Getudo = 0"_qs).toString(),
              u"2010-03-31"_qs);
    EXPECT_EQ(text(Daityo_frm::NTotalField(0)), u"800"_qs);
    EXPECT_EQ(screen->fNyukin[0]->text().trimmed(), u"800"_qs);
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(4))); // the line after 0: April
}

TEST_F(DaityoFrmTest, OpeningBalanceEnteredOnLineSixAndDeleted)
{
    showCustomer();
    screen->fSyoki[6]->setFocus();
    type(u"5000"_qs);
    press(Qt::Key_Return);
    // The opening balance is stored per customer together with the line it was entered on.
    EXPECT_EQ(db().scalar(u"SELECT Getudo FROM SyokiZan WHERE TorCode = 1"_qs).toInt(), 6);
    EXPECT_EQ(db().scalar(u"SELECT Zan FROM SyokiZan WHERE TorCode = 1"_qs).toCurrency(), yen(5000));
    EXPECT_EQ(text(Daityo_frm::ZenkaigakuField(6)), u"5,000"_qs);
    // 5,000 carried in + 1,000 sales + 100 tax = 6,100 billed, with no receipts in June.
    EXPECT_EQ(screen->lSeikyu[6]->text().trimmed(), u"6,100"_qs);
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(5000));
    EXPECT_TRUE(screen->fSyoki[0]->text().trimmed().isEmpty());
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(7)));

    screen->fSyoki[6]->setFocus();
    press(Qt::Key_Delete);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM SyokiZan"_qs), 0);
    // Delete removes the stored row and sets the line's previous balance to 0 on screen.
    EXPECT_EQ(text(Daityo_frm::ZenkaigakuField(6)), u"0"_qs);
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(5000)); // until saved
}

TEST_F(DaityoFrmTest, F2ChainsFromMonthZeroAndShowsTheLedgerAgain)
{
    showCustomer();
    box(Daityo_frm::ZenkaigakuField(0))->setFocus();
    retype(u"1000"_qs);
    box(Daityo_frm::NTotalField(0))->setFocus(); // the same 1,000 as receipts: no slip is written here
    retype(u"1000"_qs);
    box(Daityo_frm::ZenkaigakuField(4))->setFocus();
    retype(u"999"_qs);
    // F2 recomputes from month 0: 1,000 carried in minus 1,000 received leaves 0 for April,
    // overwriting the 999 typed, and May again gets April's 2,200.
    press(Qt::Key_F2);
    EXPECT_EQ(text(Daityo_frm::ZenkaigakuField(4)), u"0"_qs);
    EXPECT_EQ(text(Daityo_frm::ZenkaigakuField(5)), u"2,200"_qs);
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(0)));
    EXPECT_EQ(ledger(db(), 1, 4, u"Zenkaigaku"_qs), yen(0));
    // April, May and June billed, less May's 3,000 of receipts: 2,200 + 3,300 - 3,000 + 1,100 =
    // 3,600.
    EXPECT_EQ(headerBalance(db(), 1), yen(2200 + 3300 - 3000 + 1100));
    EXPECT_EQ(screen->customer(), 1);
}

TEST_F(DaityoFrmTest, ConfirmFieldSavesF1DropsAndCodesThatShowNothing)
{
    showCustomer();
    box(Daityo_frm::GakuField(7))->setFocus();
    retype(u"700"_qs);
    // F1 drops the unsaved edit and clears the screen for a new code.
    press(Qt::Key_F1);
    EXPECT_EQ(focused(), box(0));
    EXPECT_TRUE(screen->sNamae->text().isEmpty());
    EXPECT_EQ(ledger(db(), 1, 7, u"Gaku"_qs), yen(0));

    showCustomer();
    box(Daityo_frm::GakuField(7))->setFocus();
    retype(u"700"_qs);
    // The last field is the receipts of the fiscal year's last month, March.
    box(Daityo_frm::NTotalField(3))->setFocus();
    press(Qt::Key_Return);
    // Return on the last field moves to the confirm field, and Up goes back.
    EXPECT_EQ(focused(), screen->RecField);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(Daityo_frm::NTotalField(3)));
    screen->RecField->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(ledger(db(), 1, 7, u"Gaku"_qs), yen(700));
    EXPECT_EQ(ledger(db(), 1, 7, u"KTotal"_qs), yen(700));
    // The save carries the balance on: August brings July's 700 forward, and so does the header.
    EXPECT_EQ(ledger(db(), 1, 8, u"Zenkaigaku"_qs), yen(2200 + 3300 - 3000 + 1100 + 700));
    EXPECT_EQ(headerBalance(db(), 1), yen(2200 + 3300 - 3000 + 1100 + 700));
    EXPECT_EQ(focused(), box(0));

    // An unknown code leaves no customer loaded, clears the code field and names the code in the
    // message.
    showCustomer(u"99"_qs);
    EXPECT_EQ(screen->customer(), 0);
    EXPECT_TRUE(text(0).isEmpty());
    EXPECT_TRUE(screen->message->text().contains(u"99"_qs));
    press(Qt::Key_F10); // nothing shown: nothing saved
    // The header count stays at 1, so F10 with no customer wrote nothing.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Tto"_qs), 1);
}

// F10 saves and carries the balances through the year as F2 does, then leaves an empty screen
// and says what it saved.
TEST_F(DaityoFrmTest, F10CarriesTheBalancesOnAndLeavesAnEmptyScreenThatSaysSo)
{
    showCustomer();
    box(Daityo_frm::GakuField(4))->setFocus();
    retype(u"2500"_qs); // April's sales 2,000 -> 2,500
    press(Qt::Key_F10);
    EXPECT_EQ(ledger(db(), 1, 4, u"Gaku"_qs), yen(2500));
    // April's 2,500 + 200 tax = 2,700 is May's previous balance.
    EXPECT_EQ(ledger(db(), 1, 5, u"Zenkaigaku"_qs), yen(2700)); // carried, not only after F2
    EXPECT_EQ(ledger(db(), 1, 6, u"Zenkaigaku"_qs), yen(2700 + 3300 - 3000));
    EXPECT_EQ(headerBalance(db(), 1), yen(2700 + 3300 - 3000 + 1100));
    EXPECT_TRUE(screen->message->text().startsWith(u"得意先 1 山田商店 の台帳を保存し、残高を繰り越しました。"_qs))
        << screen->message->text().toStdString();

    // Nothing of the customer stays on the screen: no figure, no total of an empty line.
    EXPECT_EQ(focused(), box(0));
    for (int k = 0; k <= 12; ++k) {
        EXPECT_TRUE(screen->lUrikei[k]->text().isEmpty()) << k;
        EXPECT_TRUE(screen->lSeikyu[k]->text().isEmpty()) << k;
        EXPECT_TRUE(screen->lMonth[k]->text().isEmpty()) << k;
    }
    for (QLineEdit *field : screen->ebox)
        EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
}

// Month 0 first, then the fiscal year's months in calendar order: April to December, January
// to March; Return walks the lines in that order.
TEST_F(DaityoFrmTest, TheLinesStandAndWalkInTheOrderOfTheFiscalYear)
{
    // order[row] is the month key of the line at that row on screen, top to bottom.
    const int order[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3};
    for (int row = 1; row <= 12; ++row)
        EXPECT_GT(screen->lMonth[order[row]]->y(), screen->lMonth[order[row - 1]]->y()) << order[row];
    showCustomer();
    EXPECT_EQ(screen->lMonth[4]->text(), u"4"_qs);
    box(Daityo_frm::NTotalField(12))->setFocus();
    press(Qt::Key_Return);
    // Return from December's receipts goes to January, the next month in fiscal order.
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(1)));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(Daityo_frm::NTotalField(12)));
    box(Daityo_frm::NTotalField(0))->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(Daityo_frm::ZenkaigakuField(4)));
    screen->fNyukin[12]->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), screen->fNyukin[1]);
}

TEST_F(DaityoFrmTest, ArrowsReachThePaymentAndOpeningBalanceColumns)
{
    showCustomer();
    box(Daityo_frm::NTotalField(5))->setFocus();
    // End then Right leaves the field from its last character into the next column; Home then Left
    // does the same going back.
    press(Qt::Key_End);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), screen->fNyukin[5]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), screen->fNyukin[6]);
    press(Qt::Key_End);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), screen->fSyoki[6]);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), screen->fSyoki[5]);
    press(Qt::Key_Home);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), screen->fNyukin[5]);
    press(Qt::Key_Home);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), box(Daityo_frm::NTotalField(5)));
}

TEST_F(DaityoFrmTest, AFigureTooLargeForMoneyIsRefused)
{
    showCustomer();
    box(Daityo_frm::GakuField(8))->setFocus();
    // Twenty digits exceed what the money type holds.
    retype(u"99999999999999999999"_qs);
    QString alert;
    {
        ModalAnswers answers;
        answerAlert(answers, &alert);
        // The save checks the figures first: the alert calls this one too large, focus returns to
        // it, the customer stays loaded and nothing reaches the ledger.
        press(Qt::Key_F10);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_TRUE(alert.contains(u"大きすぎます"_qs)) << alert.toStdString();
    EXPECT_EQ(focused(), box(Daityo_frm::GakuField(8)));
    EXPECT_EQ(screen->customer(), 1);
    EXPECT_EQ(ledger(db(), 1, 8, u"Gaku"_qs), yen(0));
}

} // namespace
