/*
 * Tests the company settings screen (Kaisya_frm) against one seeded Com row in a temporary store,
 * driving it only by keys as an operator would. The fixture rewrites that row, opens the screen
 * with the cursor on the company name, and walkTo presses Return field by field until a target
 * field is reached. The tests cover what the row shows, the checks made on leaving the fiscal
 * start, the registration number and the debit fields, and how the start month and fiscal end
 * follow from the start and the closing day. They also cover when F10 and the confirmation field
 * save, which stored values the screen leaves untouched, and the refusal to delete. Alerts and
 * message boxes are answered by queued ModalAnswers steps, and allUsed confirms each expected one
 * opened.
 */
#include "masters/screens/Kaisya_frm.h"

#include "framework/screens/Alert_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/Recordset.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QMessageBox>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

class CompanyScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A tax rate with more places than its hidden field shows, a closing day of 20.
        db.execute(u"UPDATE Com SET Kaisya = 'ロンド乳業', Sime = 20, Zeiritu = 81250, Kake1 = 855000, "
                   u"Bank1 = '中央銀行', shurui1 = 2"_qs);
        screen = std::make_unique<Kaisya_frm>(services);
        showActive(screen.get());
        // Every key that follows goes to the focused widget, so the walk starts from the company
        // name.
        screen->ebox(0)->setFocus();
    }

    QString text(int box) const { return screen->ebox(box)->text(); }

    void walkTo(int box)
    {
        // Stopping at the confirmation field keeps a target that Return never reaches from looping
        // forever; the ASSERT then fails the test.
        while (focused() != screen->ebox(box) && focused() != screen->RecField())
            press(Qt::Key_Return);
        ASSERT_EQ(focused(), screen->ebox(box));
    }

    TempStore store;
    Database &db = store.db();
    ScreenServices services{store.ctx};
    std::unique_ptr<Kaisya_frm> screen;
};

TEST_F(CompanyScreenTest, showsTheCompanyRow)
{
    EXPECT_EQ(text(Kaisya_frm::CompanyBox), u"ロンド乳業"_qs);
    // The start is not set in SetUp, so 20100401 is the temporary store's own value.
    EXPECT_EQ(text(Kaisya_frm::StartBox), u"20100401"_qs);
    EXPECT_EQ(screen->startMonthBox()->text(), u"04"_qs);
    EXPECT_EQ(screen->endMonthBox()->text(), u"03"_qs);
    EXPECT_EQ(text(Kaisya_frm::ClosingDayBox), u"20"_qs);
    EXPECT_EQ(screen->cbox(Kaisya_frm::DepositList)->currentText(), u"当座"_qs);
    for (int i = Kaisya_frm::RateBox; i <= Kaisya_frm::TaxRateBox; ++i)
        EXPECT_FALSE(screen->ebox(i)->isVisible());
    EXPECT_FALSE(screen->Command(1)->isVisible());
}

TEST_F(CompanyScreenTest, leavingTheFiscalStartChecksItAndDerivesTheMonths)
{
    ModalAnswers answers;
    // Enter on an empty company name stays.
    retype(QString());
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::CompanyBox));
    type(u"ロンド乳業"_qs);
    walkTo(Kaisya_frm::StartBox);

    // A start day of 21 comes after closing day 20, so the first closed period ends 20 May: start
    // month 05, end one year on less a day, 20110420, end month 04.
    retype(u"20100421"_qs); // after the closing day 20: the fiscal year starts in May
    press(Qt::Key_Return);
    EXPECT_EQ(screen->startMonthBox()->text(), u"05"_qs);
    EXPECT_EQ(text(Kaisya_frm::EndBox), u"20110420"_qs);
    EXPECT_EQ(screen->endMonthBox()->text(), u"04"_qs);
    ASSERT_EQ(focused(), screen->ebox(Kaisya_frm::EndBox));
    press(Qt::Key_Up);

    QString message;
    answerAlert(answers, &message);
    // A valid date in the next fiscal year is refused here with its own message, unlike a
    // malformed one.
    retype(u"20110401"_qs); // well formed, but another year
    press(Qt::Key_Return);
    EXPECT_EQ(message, u"ここで、対象年度は変更できません。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::StartBox));

    answerAlert(answers, &message);
    retype(u"20101301"_qs);
    // Down checks the field just as Return does.
    press(Qt::Key_Down);
    EXPECT_EQ(message, u"開始会計期間の年度設定が間違ってます。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::StartBox));

    // Day 1 falls within closing day 20, so the start month is 04 and the end 20110331.
    retype(u"20100401"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->startMonthBox()->text(), u"04"_qs);
    EXPECT_EQ(text(Kaisya_frm::EndBox), u"20110331"_qs);
    EXPECT_EQ(screen->endMonthBox()->text(), u"03"_qs);
    EXPECT_TRUE(answers.allUsed());
}

TEST_F(CompanyScreenTest, f10SavesAndClosesLeavingTheHiddenRatesAndTheSettingsAlone)
{
    // Read before the save so the in-memory setting can be compared afterwards.
    const int closingDayRead = store.ctx.settings.ClosingDay;
    retype(u"ロンド乳業株式会社"_qs);
    walkTo(Kaisya_frm::ClosingDayBox);
    retype(u"25"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Down, Qt::NoModifier); // on to the tax notice list
    press(Qt::Key_F10);
    EXPECT_FALSE(screen->isVisible());

    Recordset rs(db, u"SELECT * FROM Com"_qs);
    EXPECT_EQ(rs.field(u"Kaisya"_qs).toString(), u"ロンド乳業株式会社"_qs);
    EXPECT_EQ(rs.field(u"Sime"_qs).toInt(), 25);
    EXPECT_EQ(rs.field(u"sTuki"_qs).toInt(), 4);
    EXPECT_EQ(rs.field(u"SKai"_qs).toString(), u"20100401"_qs);
    EXPECT_EQ(rs.field(u"Zeiritu"_qs).toInt64(), 81250); // 8.125 %, though shown as 8.13
    EXPECT_EQ(rs.field(u"Kake1"_qs).toInt64(), 855000);
    EXPECT_EQ(rs.field(u"shurui1"_qs).toInt(), 2);
    EXPECT_EQ(rs.field(u"Bank1"_qs).toString(), u"中央銀行"_qs);
    // A bank field never filled is stored as one space, not as an empty string.
    EXPECT_EQ(rs.field(u"Bank2"_qs).toString(), u" "_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Com"_qs).toInt(), 1);
    // What start-up read stays until the next start.
    EXPECT_EQ(store.ctx.settings.ClosingDay, closingDayRead);
}

TEST_F(CompanyScreenTest, theConfirmationBoxSavesAndStaysAnEmptiedWindowIsNeverSaved)
{
    ModalAnswers answers;
    retype(u"新社名"_qs);
    // Return on the confirmation field saves and keeps the screen open, then clears the fields for
    // the next entry.
    screen->RecField()->setFocus();
    press(Qt::Key_Return);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(db.scalar(u"SELECT Kaisya FROM Com"_qs).toString(), u"新社名"_qs);
    EXPECT_EQ(text(Kaisya_frm::CompanyBox), QString());
    EXPECT_EQ(screen->startMonthBox()->text(), QString());

    QString message;
    answerAlert(answers, &message);
    // F10 on the cleared screen fails the fiscal start check first and writes nothing, so the
    // earlier save stays.
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"開始会計期間の年度設定が間違ってます。"_qs);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(db.scalar(u"SELECT Kaisya FROM Com"_qs).toString(), u"新社名"_qs);
    EXPECT_TRUE(answers.allUsed());

    // The start typed and saved at once: the start month and the end follow it.
    type(u"新社名"_qs);
    // Set without leaving the field; F10 must still derive start month 5 and end 20110430 from
    // 20100501 and closing day 20.
    screen->ebox(Kaisya_frm::StartBox)->setText(u"20100501"_qs);
    screen->ebox(Kaisya_frm::ClosingDayBox)->setText(u"20"_qs);
    press(Qt::Key_F10);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(db.scalar(u"SELECT sTuki FROM Com"_qs).toInt(), 5);
    EXPECT_EQ(db.scalar(u"SELECT EKai FROM Com"_qs).toString(), u"20110430"_qs);
}

TEST_F(CompanyScreenTest, theReducedRateAndTheRegistrationNumberAreCheckedAndSaved)
{
    ModalAnswers answers;
    walkTo(Kaisya_frm::ReducedRateBox);
    // The reduced rate comes from the new store, since SetUp leaves it as it was.
    EXPECT_EQ(text(Kaisya_frm::ReducedRateBox), u" 8.00"_qs); // a new store's reduced rate
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->ebox(Kaisya_frm::RegistrationBox));
    EXPECT_EQ(text(Kaisya_frm::RegistrationBox), QString());

    // One value is too short and one lacks the leading T; both get the same message and keep the
    // cursor.
    for (const QString &wrong : {u"T123"_qs, u"1234567890123"_qs}) {
        QString message;
        answerAlert(answers, &message);
        retype(wrong);
        press(Qt::Key_Return);
        EXPECT_EQ(message, u"登録番号は「T」と13桁の数字で入力してください。"_qs) << qPrintable(wrong);
        EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::RegistrationBox));
    }
    // F10 with a wrong number saves nothing either.
    QString message;
    answerAlert(answers, &message);
    // F10 runs the same check, alerts, and leaves TorokuNo as its stored single space.
    press(Qt::Key_F10);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(db.scalar(u"SELECT TorokuNo FROM Com"_qs).toString(), u" "_qs);

    // Full width is taken as half width.
    retype(u"Ｔ１２３４５６７８９０１２３"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Kaisya_frm::RegistrationBox), u"T1234567890123"_qs);
    // Return has moved on, so focus goes back to the field before F10 saves.
    screen->ebox(Kaisya_frm::RegistrationBox)->setFocus();
    press(Qt::Key_F10);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(db.scalar(u"SELECT TorokuNo FROM Com"_qs).toString(), u"T1234567890123"_qs);
    // The rate shown as " 8.00" is stored as the currency value 8.
    EXPECT_EQ(db.scalar(u"SELECT KeigenZeiritu FROM Com"_qs).toCurrency().toString(), u"8"_qs);
}

TEST_F(CompanyScreenTest, theDebitSettingsAreCheckedAtTheirFieldsAndStoredConverted)
{
    ModalAnswers answers;
    QString message;
    walkTo(Kaisya_frm::ConsignorBox);
    answerAlert(answers, &message);
    // Five digits fail the ten-digit rule as soon as the field is left.
    type(u"12345"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(message, u"委託者コードは10桁の数字で入れて下さい。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::ConsignorBox));
    retype(u"0012345678"_qs);
    press(Qt::Key_Return);
    // The full-width katakana name is stored and shown as half-width katakana.
    type(u"ロンドミルク"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Kaisya_frm::ConsignorNameBox), u"ﾛﾝﾄﾞﾐﾙｸ"_qs);
    type(u"0005"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->ebox(Kaisya_frm::DebitBankNameBox));
    press(Qt::Key_F10);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(answers.allUsed());
    // Joined in one query so a single comparison checks code, name and bank code together.
    EXPECT_EQ(db.scalar(u"SELECT FkItaku || FkItakuMei || FkGinko FROM Com"_qs).toString(),
              u"0012345678ﾛﾝﾄﾞﾐﾙｸ0005"_qs);
}

TEST_F(CompanyScreenTest, theCompanyCannotBeDeleted)
{
    ModalAnswers answers;
    QString message, title;
    // Delete answers with a plain QMessageBox rather than the screen's own alert, so the step
    // checks its type.
    answers.then([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        message = box->text();
        title = box->windowTitle();
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F2);
    EXPECT_EQ(message, u"会社は削除できません｡"_qs);
    EXPECT_EQ(title, QString());
    // After the refusal the row is still there and the screen still shows it.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Com"_qs).toInt(), 1);
    EXPECT_EQ(text(Kaisya_frm::CompanyBox), u"ロンド乳業"_qs);
}

} // namespace
