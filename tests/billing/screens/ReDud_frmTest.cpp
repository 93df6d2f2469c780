/*
 * Tests the ledger recalculation window ReDud_frm, which takes a month from 0 to 12 and then runs
 * either a sales recalculation or a deletion of that month's payments, each after a yes-or-no
 * question. The fixture builds on WaitingSlipsTest, runs the ledger run once, and adds a third
 * slip and three payments. run() types the month, picks the button, answers the question and the
 * closing alert, and returns the alert text. Tests then compare the ledger, the slip flags and the
 * payment rows with what the answer allows.
 */
#include "billing/screens/ReDud_frm.h"
#include "billing/LedgerRun.h"
#include "billing/screens/AfterWork_frm.h"
#include "billing/screens/WaitingSlipsTest.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "support/ScreenKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

// The recalculation window on the store of waiting slips after a ledger run, with a third
// slip of month 5 whose line was marked posted without reaching the ledger: only a
// recalculation takes it in.
class ReDudFrmTest : public WaitingSlipsTest
{
protected:
    void SetUp() override
    {
        WaitingSlipsTest::SetUp();
        // After this run the waiting slip lines are in the ledger, leaving month 5's sales at
        // 1,200.
        ActionAfterWork(store.ctx);
        addSlip(db(), 3, 1, QDate(2010, 5, 14));
        addSlipLine(db(), 3, 1, 1, 5, yen(300));
        db().execute(u"UPDATE Dud SET ThiFlag = 0 WHERE Dno = 3"_qs);
        // Two payments fall in month 5 and one in month 6, so deleting month 5 removes 2 and
        // leaves 1.
        addPayment(db(), 1, 1, 5, yen(700));
        addPayment(db(), 2, 1, 5, yen(100), 3);
        addPayment(db(), 3, 1, 6, yen(900));

        screen = new ReDud_frm(services);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        showActive(screen);
        screen->ebox[0]->setFocus();
    }
    void TearDown() override { delete screen.data(); }

    // Types the month, Return to "売上再集計", Down to "入金削除" when asked, and Return on
    // the button; answers the question with the given answer and reads the message after
    // it. The payments' question opens on "いいえ", the recalculation's on "はい".
    QString run(const QString &month, bool deletePayments, bool yes, QString *question = nullptr)
    {
        QString alert;
        ModalAnswers answers;
        answers.then([&](QWidget *w) {
            auto *confirm = qobject_cast<Confirm_frm *>(w);
            EXPECT_NE(confirm, nullptr);
            if (question && confirm)
                *question = confirm->Frame->title();
            if (confirm) {
                EXPECT_EQ(confirm->Option[1]->isChecked(), deletePayments);
            }
            // Up moves the payments question to yes and Down moves the recalculation question to
            // no, since each opens on the other answer; Return then answers.
            if (yes && deletePayments)
                press(Qt::Key_Up, Qt::NoModifier, w);
            if (!yes && !deletePayments)
                press(Qt::Key_Down, Qt::NoModifier, w);
            press(Qt::Key_Return, Qt::NoModifier, w);
        });
        // Only a yes is followed by an alert, so only then is one expected.
        if (yes)
            answerAlert(answers, &alert);
        type(month, screen->ebox[0]);
        press(Qt::Key_Return, Qt::NoModifier, screen->ebox[0]);
        // Return in the month field moves focus to the first button.
        EXPECT_EQ(focused(), screen->Command[0]);
        if (deletePayments)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_TRUE(answers.allUsed());
        return alert;
    }

    QPointer<ReDud_frm> screen;
};

TEST_F(ReDudFrmTest, CaptionsAndButtonKeys)
{
    EXPECT_EQ(screen->windowTitle(), u"台帳再集計"_qs);
    EXPECT_EQ(screen->Command[0]->text(), u"売上再集計"_qs);
    EXPECT_EQ(screen->Command[1]->text(), u"入金削除"_qs);
    EXPECT_EQ(screen->Hint[0]->text(), u"指定月度で集計します"_qs);
    EXPECT_EQ(screen->Hint[1]->text(), u"     月度を入れて下さい"_qs);

    type(u"0"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->Command[0]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), screen->Command[1]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), screen->Command[0]);
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen.isNull() || !screen->isVisible());
}

TEST_F(ReDudFrmTest, AMonthOutsideZeroToTwelveIsRefusedWithAMessage)
{
    // Over 12, empty, negative and non-numeric months all give the same message and keep focus in
    // the month field.
    for (const QString &month : {u"13"_qs, u""_qs, u"-1"_qs, u"x"_qs}) {
        QString alert;
        ModalAnswers answers;
        answerAlert(answers, &alert);
        screen->ebox[0]->setText(month);
        press(Qt::Key_Return, Qt::NoModifier, screen->ebox[0]);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(alert, u"月度は 0 から 12 までの数字で入れて下さい。"_qs) << month.toStdString();
        EXPECT_EQ(focused(), screen->ebox[0]);
    }
    // A click on a button with a bad month is refused the same way: no question, no run.
    ModalAnswers answers;
    // Only one modal, the alert, is answered here, and the payment rows stay at 3.
    answers.then([&](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); });
    screen->ebox[0]->setText(u"13"_qs);
    screen->Command[1]->click();
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 3);
}

TEST_F(ReDudFrmTest, RecalculationAnsweredNoChangesNothing)
{
    const int headers = count(u"SELECT COUNT(*) FROM Tto"_qs);
    QString question;
    run(u"5"_qs, false, false, &question);
    EXPECT_EQ(question, u"売上台帳再集計を実行しますか?"_qs);
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1200));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Tto"_qs), headers);
    EXPECT_EQ(flagged(), 0);
    EXPECT_EQ(focused(), screen->ebox[0]);
    // After a no, focus returns to the month field with its text selected for retyping.
    EXPECT_EQ(screen->ebox[0]->selectedText(), u"5"_qs);
}

TEST_F(ReDudFrmTest, RecalculationAnsweredYesRebuildsTheMonthFromTheSlips)
{
    EXPECT_EQ(run(u"5"_qs, false, true), u"5月度の売上台帳再集計が終了しました。\n明細 %1 行を台帳に計上しました。"_qs
                                             .arg(count(u"SELECT COUNT(*) FROM Dud WHERE Getudo = 5"_qs)));
    // The recalculation takes in slip 3's 300 that the ledger run left out: 1,200 + 300 = 1,500.
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1500));
    EXPECT_EQ(flagged(), 0);
    EXPECT_TRUE(hasHeader(db(), 1));
    // The recalculation shows no AfterWork window and leaves no override cursor.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<AfterWork_frm *>(w) && w->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(focused(), screen->ebox[0]);
}

TEST_F(ReDudFrmTest, PaymentDeletionAskedAndDoneForTheMonthOnly)
{
    QString question;
    run(u"5"_qs, true, false, &question);
    EXPECT_EQ(question, u"5月度の入金データを削除しますか?"_qs);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny"_qs), 3);

    // The month field is cleared so the second run types 5 into an empty field.
    screen->ebox[0]->clear();
    const QString alert = run(u"5"_qs, true, true);
    EXPECT_EQ(alert, u"5月度の入金データを 2 件削除しました。"_qs);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny WHERE Getudo = 5"_qs), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dny WHERE Getudo = 6"_qs), 1);
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1200)); // sales untouched
}

} // namespace
