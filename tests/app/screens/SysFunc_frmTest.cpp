/*
 * Keyboard-driven tests of SysFunc_frm, the editor for zSysFunc code and contents rows, each run
 * against a fresh TempStore. The fixture builds, scales and activates one form. Tests then type a
 * code and press Return to look it up, and use F10 to save, F2 to delete and F1 to clear. They
 * check the result by reading zSysFunc directly and by the form's scroll bar, whose maximum
 * follows the row count. Modal alerts and questions raised along the way are answered through
 * ModalAnswers, and each test checks that all of them were used.
 */
#include "app/LoginPassword.h"
#include "app/screens/SysFunc_frm.h"
#include "framework/OperatingSettingsLoader.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "reports/InvoicePaper.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

// Holds one open form per test; reopen() replaces it with a new one, which the password test needs
// after writing row 123 straight to the database.
class SysFuncFrmTest : public ::testing::Test
{
protected:
    void SetUp() override { reopen(); }
    // The previous form, if any, is destroyed when the new unique_ptr value takes its place.
    void reopen()
    {
        form = std::make_unique<SysFunc_frm>(services);
        ScaleForm(form.get(), store.ctx.settings); // as the opener does
        showActive(form.get());
    }
    QLineEdit *box(int i) const { return form->ebox(i); }
    // A missing row yields a null Value, which the delete and missing-password tests check with
    // isNull.
    Value contents(int code)
    {
        return store.db().scalar(u"SELECT contents FROM zSysFunc WHERE Code = ?"_qs, {code});
    }
    // Every text the window shows.
    QStringList shownTexts() const
    {
        // Text, displayText, tooltip and placeholder of every line edit are all gathered, so a
        // value hidden in any of them is caught by the password test.
        QStringList texts{form->windowTitle()};
        for (QLineEdit *e : form->findChildren<QLineEdit *>())
            texts << e->text() << e->displayText() << e->toolTip() << e->placeholderText();
        for (QLabel *l : form->findChildren<QLabel *>())
            texts << l->text();
        return texts;
    }

    // Declaration order matters: store is built before services, which reads store.ctx, and form
    // is destroyed first, before the services and store it uses.
    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<SysFunc_frm> form;
};

TEST_F(SysFuncFrmTest, captionsAndControls)
{
    EXPECT_EQ(form->windowTitle().trimmed(), u"System Function"_qs);
    QStringList labels;
    for (QLabel *l : form->findChildren<QLabel *>())
        labels << l->text();
    for (const QString &caption : {u"System Function"_qs, u"コード"_qs, u"内容"_qs, u"確認"_qs, u"参照"_qs})
        EXPECT_TRUE(labels.contains(caption)) << caption.toStdString();
    EXPECT_EQ(form->Command(1)->text(), u"画面クリア(F1)"_qs);
    EXPECT_EQ(form->Command(2)->text(), u"保存(F10)"_qs);
    EXPECT_EQ(form->Command(3)->text(), u"削除(F2)"_qs);
    // The fresh store holds the list-paper rows 21 and 23.
    EXPECT_EQ(form->Bar()->maximum(), 1);
}

TEST_F(SysFuncFrmTest, previewSettingRoundTrip)
{
    type(u"2"_qs);
    press(Qt::Key_Return);
    // The code box shows the number right-aligned in eight characters, so "2" becomes seven blanks
    // followed by 2.
    EXPECT_EQ(box(0)->text(), u"       2"_qs);
    EXPECT_EQ(form->mode()->text(), u"新規"_qs);
    EXPECT_EQ(focused(), box(1));
    type(u"1"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(contents(2).toString(), u"1"_qs);
    // Rows 2, 21 and 23 now exist, so the maximum is one less than the row count.
    EXPECT_EQ(form->Bar()->maximum(), 2);

    press(Qt::Key_F1);
    EXPECT_EQ(focused(), box(0));
    EXPECT_TRUE(box(1)->text().isEmpty());
    type(u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(0)->text(), u"       2"_qs);
    EXPECT_EQ(box(1)->text(), u"1"_qs);
    // A found row opens in 参照 mode, while an unknown code opens in 新規 mode.
    EXPECT_EQ(form->mode()->text(), u"参照"_qs);
    EXPECT_EQ(focused(), box(0)); // a found row keeps the focus on the code
    EXPECT_EQ(box(0)->selectedText(), box(0)->text());

    // Reports go to the preview after the next start.
    LoadOperatingSettings(store.ctx);
    EXPECT_TRUE(store.ctx.settings.PreviewMode);
}

TEST_F(SysFuncFrmTest, emptyContentsAreSavedAsOneBlank)
{
    type(u"77"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // contents left empty
    ASSERT_EQ(focused(), form->RecField());
    press(Qt::Key_Return); // the confirmation box saves and clears
    // Empty contents are stored as a single blank, not as an empty string or null.
    EXPECT_EQ(contents(77).toString(), u" "_qs);
    EXPECT_TRUE(box(0)->text().isEmpty());
    EXPECT_EQ(focused(), box(0));
}

TEST_F(SysFuncFrmTest, editingAFoundRowChangesIt)
{
    type(u"21"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(1)->text(), u"6720"_qs);
    // A second Return on a found row moves the focus into the contents box and switches the mode
    // to 修正.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(form->mode()->text(), u"修正"_qs);
    type(u"7000"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(contents(21).toString(), u"7000"_qs);
    // There are still two rows, so the save updated row 21 in place instead of adding one.
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM zSysFunc"_qs).toInt(), 2);
}

TEST_F(SysFuncFrmTest, numericSettingsRefuseOtherText)
{
    const struct
    {
        int code;
        QString typed;
        bool stored;
    } cases[] = {
        {1, u"abc"_qs, false},  {1, u"1,5"_qs, false}, {1, u"1.25"_qs, true}, {1, u""_qs, true},
        {2, u"yes"_qs, false},  {2, u"1"_qs, true},    {21, u""_qs, false},   {21, u"0"_qs, false},
        {23, u"16x"_qs, false}, {23, u"20000"_qs, true}, {40, u"なんでも"_qs, true},
    };
    // Each case pairs a code with the typed text. For example, code 1 takes 1.25 and an empty box
    // but not 1,5, code 21 refuses both an empty box and 0, and code 40 takes any text.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.typed.toStdString());
        // Rows 1, 2 and 40 are removed in every round so those codes always start as new; rows 21
        // and 23 remain and change only when a case is accepted.
        store.db().execute(u"DELETE FROM zSysFunc WHERE Code IN (1, 2, 40)"_qs);
        const Value before = contents(c.code);
        press(Qt::Key_F1);
        type(QString::number(c.code));
        press(Qt::Key_Return);
        if (focused() == box(0))
            press(Qt::Key_Return); // an existing row is shown first
        ASSERT_EQ(focused(), box(1));
        box(1)->clear();
        type(c.typed);
        QString alert;
        ModalAnswers answers;
        if (!c.stored)
            answerAlert(answers, &alert);
        press(Qt::Key_F10);
        EXPECT_TRUE(answers.allUsed());
        if (c.stored) {
            // Accepted empty text follows the same rule as elsewhere: one blank is stored.
            EXPECT_EQ(contents(c.code).toString(), c.typed.isEmpty() ? u" "_qs : c.typed);
        } else {
            EXPECT_TRUE(alert.startsWith(u"内容に不適切な値です。"_qs)) << alert.toStdString();
            EXPECT_EQ(contents(c.code), before);
            EXPECT_EQ(focused(), box(1));
            EXPECT_EQ(box(1)->text(), c.typed); // nothing typed is lost
        }
    }
}

// The invoice paper (row 22) by keys: plain A4 chosen, then a text that names no paper refused
// with the two choices.
TEST_F(SysFuncFrmTest, theInvoicePaperIsChosenByName)
{
    // A fresh store has no row 22 and reads as the Form layout; saving 白紙A4 switches it to Plain.
    EXPECT_EQ(ReadInvoiceLayout(store.db()), InvoiceLayout::Form);
    type(u"22"_qs);
    press(Qt::Key_Return);
    // With no row 22, the first Return goes straight to the contents box.
    ASSERT_EQ(focused(), box(1));
    type(u"白紙A4"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(contents(22).toString(), u"白紙A4"_qs);
    EXPECT_EQ(ReadInvoiceLayout(store.db()), InvoiceLayout::Plain);

    press(Qt::Key_F1);
    type(u"22"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(1)->text(), u"白紙A4"_qs);
    // The row now exists, so a second Return is needed before its contents can be edited.
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), box(1));
    box(1)->clear();
    type(u"白紙"_qs);
    QString alert;
    ModalAnswers answers;
    answerAlert(answers, &alert);
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(alert.contains(u"「専用用紙」か「白紙A4」"_qs)) << alert.toStdString();
    EXPECT_EQ(contents(22).toString(), u"白紙A4"_qs);
    EXPECT_EQ(box(1)->text(), u"白紙"_qs);
}

TEST_F(SysFuncFrmTest, thePasswordRowIsNeverShownNorWritten)
{
    LoginPassword::store(store.db(), u"himitsu"_qs);
    const QString hash = contents(123).toString();
    // The form is rebuilt after LoginPassword::store has written row 123 directly, so the new form
    // starts with that row in the table.
    reopen();
    type(u"123"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(1)->text(), u"設定済み"_qs);
    EXPECT_TRUE(box(1)->isReadOnly());
    for (const QString &text : shownTexts()) {
        EXPECT_FALSE(text.contains(hash)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"$argon"_qs)) << text.toStdString();
    }
    // Browsing to it shows the same.
    form->Bar()->setValue(0);
    // Moving to 0 first makes the move to the maximum a real change, because QScrollBar emits
    // valueChanged only when the value differs; the last row is 123.
    form->Bar()->setValue(form->Bar()->maximum());
    EXPECT_EQ(box(0)->text(), u"     123"_qs);
    EXPECT_EQ(box(1)->text(), u"設定済み"_qs);

    QString onSave, onDelete;
    ModalAnswers answers;
    answerAlert(answers, &onSave);
    answerAlert(answers, &onDelete);
    box(0)->setFocus();
    press(Qt::Key_F10);
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(onSave.startsWith(u"パスワードはここでは変更できません。"_qs));
    EXPECT_EQ(onDelete, onSave);
    // Both refusals leave the stored hash unchanged.
    EXPECT_EQ(contents(123).toString(), hash);

    // Another row shows its contents again, editable.
    press(Qt::Key_F1);
    type(u"21"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(1)->text(), u"6720"_qs);
    EXPECT_FALSE(box(1)->isReadOnly());
}

TEST_F(SysFuncFrmTest, aMissingPasswordRowShowsNotSetAndCannotBeCreatedHere)
{
    type(u"123"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(form->mode()->text(), u"新規"_qs);
    EXPECT_EQ(box(1)->text(), u"未設定"_qs);
    EXPECT_TRUE(box(1)->isReadOnly());
    QString alert;
    ModalAnswers answers;
    answerAlert(answers, &alert);
    press(Qt::Key_Return); // the confirmation box
    ASSERT_EQ(focused(), form->RecField());
    // Return on the confirmation field tries to save, which raises the alert and creates no row.
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_FALSE(alert.isEmpty());
    EXPECT_TRUE(contents(123).isNull());
}

TEST_F(SysFuncFrmTest, deleteAsksAndRemovesOnlyTheRowShown)
{
    type(u"23"_qs);
    press(Qt::Key_Return);
    QString text, title;
    ModalAnswers answers;
    answers.then([&](QWidget *w) {
        // The delete question is expected to be a QMessageBox, and Return accepts its default
        // button.
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(title, u"削除"_qs);
    EXPECT_EQ(text, u"コード : 23\n16080\nを削除してよろしいですか？"_qs);
    EXPECT_TRUE(contents(23).isNull());
    EXPECT_EQ(contents(21).toString(), u"6720"_qs);
    // Only row 21 is left, so the maximum of the bar drops to 0.
    EXPECT_EQ(form->Bar()->maximum(), 0);

    // A code without a row: nothing is asked, nothing deleted.
    type(u"99"_qs);
    press(Qt::Key_Return);
    // No ModalAnswers is set up here, because a code without a row asks no question before
    // deleting nothing.
    press(Qt::Key_F2);
    EXPECT_EQ(contents(21).toString(), u"6720"_qs);
}

} // namespace
