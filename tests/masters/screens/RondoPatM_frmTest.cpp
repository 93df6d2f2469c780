/*
 * Drives the pattern master screen with keys against a temporary store. The screen keeps one row
 * per pattern code, holding seven daily delivery quantities. The fixture installs report font
 * substitutes and shows the form scaled from the settings, with the cursor in the code box. Tests
 * seed patterns, customers and contracts through BillingRows. They then check the screen fields,
 * the state() text and the KohaiType text stored in Pat. Queued handlers answer the alerts,
 * questions, lookup list and print preview.
 */
#include "framework/screens/Alert_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LactPatHelp_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/RondoPatM_frm.h"
#include "print/ReportFonts.h"
#include "print/screens/FM.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

class RondoPatMFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallReportFontSubstitutes();
        form = std::make_unique<RondoPatM_frm>(services);
        ScaleForm(form.get(), store.ctx.settings);
        showActive(form.get());
        ASSERT_EQ(focused(), form->code());
    }

    Database &db() { return store.db(); }
    QLineEdit *day(int d) const { return form->quantity(d); }
    int patterns() { return db().scalar(u"SELECT COUNT(*) FROM Pat"_qs).toInt(); }
    // KohaiType holds the week as text, two characters per day starting with Sunday.
    QString stored(int code) { return db().scalar(u"SELECT KohaiType FROM Pat WHERE Code = ?"_qs, {code}).toString(); }

    // Types the quantities Sunday.. into the day fields, Enter after each; ends in the confirm box.
    void typeWeek(const QStringList &quantities)
    {
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(focused(), day(d)) << d;
            // Missing or empty entries leave the field untouched; Enter alone still moves to the
            // next day.
            if (d < quantities.size() && !quantities[d].isEmpty())
                type(quantities[d]);
            press(Qt::Key_Return);
        }
        EXPECT_EQ(focused(), form->RecField());
    }

    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<RondoPatM_frm> form;
};

} // namespace

TEST_F(RondoPatMFrmTest, CaptionsOfTheScreen)
{
    EXPECT_EQ(form->windowTitle().trimmed(), u"パターンマスター"_qs);
    QStringList captions;
    // Six command buttons, read in index order.
    for (int i = 0; i < 6; ++i)
        captions << form->Command(i)->text();
    EXPECT_EQ(captions, (QStringList{u"ﾒﾆｭｰに戻る(Esc)"_qs, u"クリア(F1)"_qs, u"削除(F2)"_qs, u"一覧(F6)"_qs,
                                     u"印刷(F9)"_qs, u"保存(F10)"_qs}));
    QStringList labels;
    for (QLabel *l : form->findChildren<QLabel *>())
        labels << l->text();
    for (const char16_t *text : {u"曜日", u"日", u"月", u"火", u"水", u"木", u"金", u"土", u"配達本数", u"確認"})
        EXPECT_TRUE(labels.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

TEST_F(RondoPatMFrmTest, NewPatternOneZeroTwelveIsStoredAsItsWeeklyText)
{
    press(Qt::Key_Return); // empty code: the next free code
    EXPECT_EQ(form->code()->text(), u"1"_qs);
    EXPECT_EQ(form->state(), u"new"_qs);
    typeWeek({u"1"_qs, u"0"_qs, u"12"_qs});
    EXPECT_EQ(day(3)->text(), u"0"_qs); // an empty quantity reads 0 once left
    press(Qt::Key_Return);              // Enter on "確認" saves

    // Quantities 1, 0 and 12 followed by four untouched days become 01 00 12 00 00 00 00. Each day
    // takes two digits, and empty days are stored as 00.
    EXPECT_EQ(stored(1), u"01001200000000"_qs);
    EXPECT_EQ(focused(), form->code());
    EXPECT_TRUE(form->code()->text().isEmpty());
    EXPECT_TRUE(day(2)->text().isEmpty());

    // The next empty code proposes 2; "0" does the same.
    type(u"0"_qs);
    // Down on the code box applies the same proposal as Enter. Here it proposes 2, because 1 is
    // now taken.
    press(Qt::Key_Down);
    EXPECT_EQ(form->code()->text(), u"2"_qs);
}

TEST_F(RondoPatMFrmTest, ShowsAPatternAndWalksBack)
{
    // -1050000000012 splits into -1, 05, 00, 00, 00, 00, 12; a negative quantity takes both
    // characters of its day.
    BillingRows::addPattern(db(), 3, u"-1050000000012"_qs);
    // Typed as 03, the code is shown without its leading zero.
    type(u"03"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(form->code()->text(), u"3"_qs);
    EXPECT_EQ(form->state(), u"found"_qs);
    EXPECT_EQ(focused(), day(0));
    const QStringList expected{u"-1"_qs, u"5"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"12"_qs};
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(day(d)->text(), expected[d]) << d;

    press(Qt::Key_Up);
    EXPECT_EQ(focused(), form->code());
    press(Qt::Key_Up); // nothing before the code
    EXPECT_EQ(focused(), form->code());
    // Up from the confirm field goes back to Saturday, the last day.
    form->RecField()->setFocus();
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), day(6));

    // Changing a quantity and F10 edits the shown pattern.
    day(6)->selectAll();
    type(u"2"_qs);
    press(Qt::Key_F10);
    // Only Saturday changes, from 12 to 02.
    EXPECT_EQ(stored(3), u"-1050000000002"_qs);
    // Saving resets the form, so the state returns to new.
    EXPECT_EQ(form->state(), u"new"_qs);

    // F1 empties everything.
    type(u"3"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_F1);
    EXPECT_TRUE(form->code()->text().isEmpty());
    EXPECT_TRUE(day(0)->text().isEmpty());
    EXPECT_EQ(form->state(), u"new"_qs);
    EXPECT_EQ(focused(), form->code());
}

TEST_F(RondoPatMFrmTest, SameQuantitiesUnderASecondCodeAreRefusedAndTheExistingCodeShown)
{
    // Pattern 1 already holds the week 1, 0, 12, which is then typed again under code 5.
    BillingRows::addPattern(db(), 1, u"01001200000000"_qs);
    type(u"5"_qs);
    press(Qt::Key_Return);
    typeWeek({u"1"_qs, u""_qs, u"12"_qs});

    ModalAnswers answers;
    QString text;
    answerAlert(answers, &text);
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"このパターンは、コード1で既に登録済みです。"_qs);
    EXPECT_EQ(patterns(), 1);
    // The screen shows the existing code 1 in place of 5 and clears the days for the next entry.
    EXPECT_EQ(form->code()->text(), u"1"_qs);
    EXPECT_EQ(focused(), form->code());
    EXPECT_TRUE(day(0)->text().isEmpty());
    EXPECT_EQ(form->state(), u"new"_qs);
}

TEST_F(RondoPatMFrmTest, QuantityThatCannotBeStoredIsRefused)
{
    type(u"4"_qs);
    press(Qt::Key_Return);
    // Sunday gets 1 and Monday .5, which is not a whole number.
    typeWeek({u"1"_qs, u".5"_qs});
    EXPECT_EQ(day(1)->text(), u".5"_qs); // left as typed

    ModalAnswers answers;
    QString text;
    answerAlert(answers, &text);
    // Enter on the confirm field checks every day before anything is saved.
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"配達本数は -9 から 99 までの整数で入力してください。"_qs);
    EXPECT_EQ(patterns(), 0);
    // The cursor goes back to the refused day.
    EXPECT_EQ(focused(), day(1));
    EXPECT_EQ(form->code()->text(), u"4"_qs); // nothing typed is lost
}

TEST_F(RondoPatMFrmTest, PatternInUseIsNotDeletedAnOtherOneAfterOk)
{
    // The contract for customer 1 uses pattern 1 and so puts it in use; pattern 2 has no contract.
    BillingRows::addCustomer(db(), {});
    BillingRows::addProduct(db(), u"0000000000001"_qs, u"牛乳"_qs, BillingRows::yen(110));
    BillingRows::addPattern(db(), 1, u"01000000000000"_qs);
    BillingRows::addPattern(db(), 2, u"02000000000000"_qs);
    BillingRows::addContract(db(), 1, 1, u"0000000000001"_qs, 1);

    type(u"1"_qs);
    press(Qt::Key_Return);
    {
        ModalAnswers answers;
        QString text;
        answerAlert(answers, &text);
        press(Qt::Key_F2);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(text, u"このパターンは戸配先で使用中のため、削除できません。"_qs);
    }
    EXPECT_EQ(patterns(), 2);

    // F1 clears the form before the next code is typed.
    press(Qt::Key_F1);
    type(u"2"_qs);
    press(Qt::Key_Return);
    {
        ModalAnswers answers;
        answers.then([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), u"削除"_qs);
            EXPECT_EQ(box->text(), u"コード : 2\r\nを削除してよろしいですか？"_qs);
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            // Cancel on the first question keeps pattern 2. The second F2 answers Ok, and the
            // pattern is deleted.
            box->button(QMessageBox::Cancel)->click();
        });
        answers.then([](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click(); });
        press(Qt::Key_F2);
        EXPECT_EQ(patterns(), 2);
        press(Qt::Key_F2);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(patterns(), 1);
    EXPECT_TRUE(form->code()->text().isEmpty());
    EXPECT_EQ(form->state(), u"new"_qs);
}

TEST_F(RondoPatMFrmTest, LookupListPutsThePickedCodeWithoutShowingIt)
{
    BillingRows::addPattern(db(), 1, u"01000000000000"_qs);
    BillingRows::addPattern(db(), 2, u"02000000000000"_qs);
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *list = qobject_cast<LactPatHelp_frm *>(w);
        ASSERT_NE(list, nullptr);
        // Down, then Enter, picks the second row, pattern 2.
        press(Qt::Key_Down, Qt::NoModifier, list->kana);
        press(Qt::Key_Return, Qt::NoModifier, list->kana);
    });
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    // The picked code is only placed in the code box; the days fill in after the Enter below.
    EXPECT_EQ(form->code()->text(), u"2"_qs);
    EXPECT_TRUE(day(0)->text().isEmpty());
    EXPECT_EQ(form->state(), u"new"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(day(0)->text(), u"2"_qs);
}

TEST_F(RondoPatMFrmTest, F9PreviewsTheListOfAtMostNinetyNinePatterns)
{
    // Sunday gets c mod 100 and Monday gets c / 100, each as two digits, so all 120 patterns have
    // different quantities. For example, code 120 reads 20 and 01.
    for (int c = 1; c <= 120; ++c)
        BillingRows::addPattern(db(), c,
                                QStringLiteral("%1%2").arg(c % 100, 2, 10, QLatin1Char('0')).arg(c / 100, 2, 10, QLatin1Char('0'))
                                    + u"0000000000"_qs);
    // With preview mode on, printing opens the FM window. The handler below copies its page and
    // closes it.
    store.ctx.settings.PreviewMode = true;

    RecordedPage page;
    ModalAnswers answers;
    answers.then([&page](QWidget *w) {
        auto *preview = qobject_cast<FM *>(w);
        ASSERT_NE(preview, nullptr);
        page = preview->page();
        preview->close();
    });
    press(Qt::Key_F9);
    EXPECT_TRUE(answers.allUsed());

    int left = 0, right = 0;
    // Only items with y above 240 are counted, sorted into two columns by their x position.
    for (const RecordedItem &item : page.items) {
        if (item.y > 240 && item.x == 240)
            ++left;
        if (item.y > 240 && item.x == 11040)
            ++right;
    }
    // Fifty rows on the left and forty-nine on the right make ninety-nine in all, so codes above
    // 99 are not listed.
    EXPECT_EQ(left, 50);
    EXPECT_EQ(right, 49);
    EXPECT_EQ(page.width, 21600);
}

TEST_F(RondoPatMFrmTest, EscCloses)
{
    // Esc closes the form from a day field as well.
    day(2)->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}
