/*
 * Drives the route renumbering dialog (Jyunro_frm) and its caller RunRouteRenumbering through
 * keys, clicks and answers to the modal windows they open, against a temporary store. The fixture
 * seeds two districts, 1 and 3, and runs each test's keys inside the dialog's own exec loop,
 * closing it afterwards so exec always returns. The dialog tests check its captions, how the
 * district and number fields move the cursor or hold it, the F6 district picker and what Decide
 * leaves in ReceiveFlg and ReceiveValue1 to ReceiveValue4. The last test answers the dialog from
 * outside and checks the closing message and the stored route numbers.
 */
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/Jyunro_frm.h"
#include "masters/screens/RouteRenumbering.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// The dialog runs modally; the test's keys run inside its exec.
class JyunroFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Codes 1 and 3 leave 2 unused, so the tests can type an unknown district between two
        // known ones.
        store.db().execute(u"INSERT INTO Cku (Code, kana, Namae, Ryaku) VALUES "
                           "(1, 'ｷﾀ', '北地区', '北'), (3, 'ﾋｶﾞｼ', '東地区', '東')"_qs);
        dialog.init(u"Cku"_qs, 1);
    }

    // Runs the keys while the dialog is shown; afterwards the dialog is closed.
    void run(std::function<void()> keys)
    {
        // Steps are taken in the order windows open; the first one must be this dialog.
        ModalAnswers answers;
        answers.then([&](QWidget *w) {
            EXPECT_EQ(w, &dialog);
            screenWindow() = &dialog; // active again after an inner window closed
            keys();
            // Keys that end without Decide or Escape would leave exec blocking; rejecting here
            // makes it return.
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.exec();
        // Fails if the dialog never opened, since its one step was then never taken.
        EXPECT_TRUE(answers.allUsed());
    }

    TempStore store;
    ScreenServices services{store.ctx};
    Jyunro_frm dialog{services};
};

TEST_F(JyunroFrmTest, captions)
{
    EXPECT_EQ(dialog.windowTitle(), u"順路番号"_qs);
    EXPECT_EQ(dialog.Title->text(), u"順路番号再設定"_qs);
    EXPECT_EQ(dialog.Decide->text(), u"決 定"_qs);
    QStringList labels;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    for (const QString &caption : {u"地区"_qs, u"開始順路"_qs, u"順路間隔"_qs})
        EXPECT_TRUE(labels.contains(caption)) << caption.toStdString();
}

TEST_F(JyunroFrmTest, zeroAsFirstDistrictSelectsAllAndSkipsTheLast)
{
    run([&] {
        type(u"0"_qs, dialog.ebox[0]);
        // Set directly, so the test can see that accepting 0 in the first field clears it.
        dialog.ebox[1]->setText(u"3"_qs);
        press(Qt::Key_Return, Qt::NoModifier, dialog.ebox[0]);
        EXPECT_EQ(dialog.DistrictName[0]->text(), u"全地区"_qs);
        EXPECT_TRUE(dialog.ebox[1]->text().isEmpty());
        EXPECT_EQ(focused(), dialog.ebox[2]);
        type(u"10"_qs);
        press(Qt::Key_Return);
        type(u"5"_qs);
        // Tab, not Return, is what moves from the step field to Decide here.
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), dialog.Decide);
        press(Qt::Key_Return);
    });
    EXPECT_TRUE(dialog.ReceiveFlg);
    // The cleared last district is still returned as "0".
    EXPECT_EQ(dialog.ReceiveValue1, u"0"_qs);
    EXPECT_EQ(dialog.ReceiveValue2, u"0"_qs);
    EXPECT_EQ(dialog.ReceiveValue3, u"10"_qs);
    EXPECT_EQ(dialog.ReceiveValue4, u"5"_qs);
}

TEST_F(JyunroFrmTest, districtsShowTheirNamesAndAnUnknownOneKeepsTheCursor)
{
    run([&] {
        type(u"1"_qs, dialog.ebox[0]);
        press(Qt::Key_Return, Qt::NoModifier, dialog.ebox[0]);
        EXPECT_EQ(dialog.DistrictName[0]->text(), u"北地区"_qs);
        EXPECT_EQ(focused(), dialog.ebox[1]);
        type(u"2"_qs);
        // Down on an unknown code behaves like Return on one: the cursor stays and the name stays
        // empty.
        press(Qt::Key_Down);
        EXPECT_TRUE(dialog.DistrictName[1]->text().isEmpty());
        EXPECT_EQ(focused(), dialog.ebox[1]);
        type(u"3"_qs); // replaces the selected "2"
        press(Qt::Key_Return);
        EXPECT_EQ(dialog.DistrictName[1]->text(), u"東地区"_qs);
        EXPECT_EQ(focused(), dialog.ebox[2]);
        // Up walks back from the start field to the last district.
        press(Qt::Key_Up);
        EXPECT_EQ(focused(), dialog.ebox[1]);
    });
}

TEST_F(JyunroFrmTest, routeNumbersOfZeroOrLessKeepTheCursor)
{
    run([&] {
        for (int field : {2, 3}) {
            for (const QString &typed : {u""_qs, u"0"_qs, u"-4"_qs}) {
                // Focus is set each time because press sends to the focused widget, and a refused
                // value must leave it where it was.
                dialog.ebox[field]->setFocus();
                dialog.ebox[field]->setText(typed);
                press(Qt::Key_Return);
                EXPECT_EQ(focused(), dialog.ebox[field]) << field << " " << typed.toStdString();
            }
        }
    });
}

TEST_F(JyunroFrmTest, decideRefusesAMissingStepAndEscapeAcceptsNothing)
{
    QString alert;
    run([&] {
        ModalAnswers inner;
        answerAlert(inner, &alert);
        // Only the start is filled and the step left empty, so the step check is the one that
        // fires.
        dialog.ebox[2]->setText(u"10"_qs);
        dialog.Decide->click();
        EXPECT_TRUE(inner.allUsed());
        EXPECT_TRUE(dialog.isVisible());
        // After the alert the cursor is put on the step field that failed.
        EXPECT_EQ(focused(), dialog.ebox[3]);
        // Escape closes without accepting, so ReceiveFlg stays false.
        press(Qt::Key_Escape);
    });
    EXPECT_EQ(alert, u"1以上の数値を入力してください。"_qs);
    EXPECT_FALSE(dialog.ReceiveFlg);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(JyunroFrmTest, f6PicksADistrictAndActsAsReturn)
{
    run([&] {
        ModalAnswers inner;
        inner.then([](QWidget *w) {
            auto *help = qobject_cast<Help_frm *>(w);
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->pState, u"Cku"_qs);
            press(Qt::Key_Down, Qt::NoModifier, help->kana);
            press(Qt::Key_Return, Qt::NoModifier, help->kana);
        });
        press(Qt::Key_F6, Qt::NoModifier, dialog.ebox[0]);
        EXPECT_TRUE(inner.allUsed());
        EXPECT_EQ(dialog.ebox[0]->text(), u"3"_qs);
        EXPECT_EQ(dialog.DistrictName[0]->text(), u"東地区"_qs);
        EXPECT_EQ(focused(), dialog.ebox[1]);
    });
}

} // namespace

namespace {

// "順路再設定" as the ledger list runs it: the ranges asked, the routes renumbered, and the end
// told: how many districts and customers, or why nothing changed.
TEST(RouteRenumbering, TellsWhatItRenumbered)
{
    TempStore store;
    store.db().execute(u"INSERT INTO Cku (Code, Namae) VALUES (1, '北地区'), (3, '東地区')"_qs);
    // Customers 10 and 11 are in district 1 with Seikyu 5 and 7, so their route order is 10 then
    // 11; customer 12 is in district 3.
    store.db().execute(u"INSERT INTO Tor (Code, TbnCode, CkuCode, Seikyu, Namae) VALUES "
                       "(10, 1, 1, 5, 'あ'), (11, 1, 1, 7, 'い'), (12, 1, 3, 1, 'う')"_qs);
    ScreenServices services{store.ctx};
    QWidget parent;
    showActive(&parent);
    const struct
    {
        QString firstDistrict;
        const char16_t *text;
        QStyle::StandardPixmap icon;
    } cases[] = {
        {u"0"_qs, u"順路を再設定しました。\n地区 2 件の得意先 3 件に順路番号を付けました。", QStyle::SP_MessageBoxInformation},
        {u"9"_qs, u"順路は元のままです。地区の範囲と開始番号・増分を確かめてください。", QStyle::SP_MessageBoxWarning},
    };
    // Both cases run in turn on the same store; the warning case comes second and must leave the
    // first case's numbers in place.
    for (const auto &c : cases) {
        QString text;
        // A value no alert would report, so a missing alert shows up as a mismatch.
        QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
        ModalAnswers answers;
        answers.then([&](QWidget *w) {
            auto *dialog = qobject_cast<Jyunro_frm *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->ebox[0]->setText(c.firstDistrict);
            // Last district 0 goes with a first district of 0 (all districts) in the first case;
            // with 9 in the second, the range finds no district and the warning is expected.
            dialog->ebox[1]->setText(u"0"_qs);
            dialog->ebox[2]->setText(u"10"_qs);
            dialog->ebox[3]->setText(u"10"_qs);
            dialog->Decide->click();
        });
        // Queued after the dialog's step, so the message is answered once the dialog has closed.
        answerAlert(answers, &text, &icon);
        RunRouteRenumbering(services, &parent);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(text, QString::fromUtf16(c.text));
        EXPECT_EQ(icon, c.icon);
    }
    EXPECT_EQ(store.db().scalar(u"SELECT Seikyu FROM Tor WHERE Code = 11"_qs).toInt(), 20); // 10, 20 in route order
}

} // namespace
