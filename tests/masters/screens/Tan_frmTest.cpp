/*
 * Tests the staff master screen (担当者マスター) on the Tan table by typing into its five edit boxes, its
 * confirmation field and its position bar, and reads the table back with SQL. SetUp inserts staff
 * 1, 2 and 4, builds and shows the form, and checks that the cursor starts on the code box. Tests
 * cover field order and movement keys, looking up and editing a found record, number formatting
 * and byte limits, and saving new and edited rows. They also cover renumbering when a code is
 * taken meanwhile, deletion with its question, the code range check, and picking from the help
 * list with F6.
 */
#include "framework/screens/Alert_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/Tan_frm.h"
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

// The staff screen on a fresh store holding staff 1, 2 and 4.
class TanFrmTest : public ::testing::Test
{
protected:
    // Codes 1, 2 and 4 leave 3 free, and make 5 the code after the highest.
    void SetUp() override
    {
        Database &db = store.db();
        db.execute(u"INSERT INTO Tan (Code, kana, Namae, Ryaku, TanLevel) VALUES "
                   "(1, 'ﾔﾏﾀﾞ', '山田 太郎', '山田', 1), (2, 'ｽｽﾞｷ', '鈴木 花子', '鈴木', 2), "
                   "(4, 'ｻﾄｳ', '佐藤 一郎', '佐藤', 3)"_qs);
        form = std::make_unique<Tan_frm>(services);
        ScaleForm(form.get(), store.ctx.settings); // as the opener does
        showActive(form.get());
        ASSERT_EQ(focused(), form->ebox(0));
    }

    QLineEdit *box(int i) const { return form->ebox(i); }
    QString modeText() const { return form->mode()->text(); }
    // Counts the rows matching a WHERE clause pasted in as text; the default 1=1 counts them all.
    int count(const QString &where = u"1=1"_qs)
    {
        return store.db().scalar(u"SELECT COUNT(*) FROM Tan WHERE "_qs + where).toInt();
    }

    // Declared before services, which is built from store.ctx, so the store exists before services
    // and outlives form.
    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<Tan_frm> form;
};

TEST_F(TanFrmTest, captionLabelsAndTags)
{
    EXPECT_EQ(form->windowTitle().trimmed(), u"担当者マスター"_qs);
    EXPECT_EQ(form->titleLabel()->text(), u"担当者マスター"_qs);
    QStringList labels;
    for (QLabel *l : form->findChildren<QLabel *>())
        labels << l->text();
    for (const QString &caption : {u"コード"_qs, u"ﾌﾘｶﾞﾅ"_qs, u"担当者名"_qs, u"担当者略名"_qs, u"レベル"_qs, u"確認"_qs})
        EXPECT_TRUE(labels.contains(caption)) << caption.toStdString();
    // The tags are read and removed; the pattern gives the width of a number field.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(box(i)->text().isEmpty());
    EXPECT_EQ(box(4)->maxLength(), 3);
    // Three rows give bar positions 0 to 2.
    EXPECT_EQ(form->Bar()->maximum(), 2);
}

TEST_F(TanFrmTest, walksTheFieldsInTagOrderAndIntoTheConfirmationBox)
{
    // With 1, 2 and 4 taken, the proposal is 5, one past the highest rather than the gap 3. It is
    // right-aligned to the code box's five-character width.
    press(Qt::Key_Return); // empty code: next free code proposed
    EXPECT_EQ(box(0)->text(), u"    5"_qs);
    EXPECT_EQ(modeText(), u"新規"_qs);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(focused(), box(i)) << i;
        // Return and Tab both move to the next field; the loop alternates them.
        press(i % 2 ? Qt::Key_Return : Qt::Key_Tab);
    }
    EXPECT_EQ(focused(), form->RecField());
    EXPECT_EQ(form->message()->text(), u"リターンキーで登録、↑で前に戻る。"_qs);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(4));
    // Shift+Tab goes back one field.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), box(3));
    // Up from box 3 to box 0 takes three presses; the fourth checks that Up on the first box stays
    // there.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(0)); // Up on the first field stays there
}

TEST_F(TanFrmTest, foundRecordKeepsTheFocusThenEditing)
{
    // Looking up an existing code fills the boxes in 参照 mode and keeps the cursor on the code. A
    // second Return starts editing at ﾌﾘｶﾞﾅ in 修正 mode.
    type(u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(modeText(), u"参照"_qs);
    EXPECT_EQ(box(0)->text(), u"    2"_qs);
    EXPECT_EQ(box(1)->text(), u"ｽｽﾞｷ"_qs);
    EXPECT_EQ(box(2)->text(), u"鈴木 花子"_qs);
    EXPECT_EQ(box(3)->text(), u"鈴木"_qs);
    // Level 2 is right-aligned in the three-character level box.
    EXPECT_EQ(box(4)->text(), u"  2"_qs);
    // Staff 2 is the second row, so the bar sits at position 1.
    EXPECT_EQ(form->Bar()->value(), 1);

    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(modeText(), u"修正"_qs);
}

TEST_F(TanFrmTest, barShowsTheRowAtItsPosition)
{
    // Position 2 is the third row in code order, staff 4.
    form->Bar()->setValue(2);
    EXPECT_EQ(box(0)->text(), u"    4"_qs);
    EXPECT_EQ(box(2)->text(), u"佐藤 一郎"_qs);
}

TEST_F(TanFrmTest, numbersAreFormattedTextsCutAndTheShortNameCopied)
{
    // Code 7 is free, so Return opens a new record at ﾌﾘｶﾞﾅ. The next Return leaves the reading
    // empty and moves to 担当者名.
    type(u"7"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(1));
    press(Qt::Key_Return);
    // 12 full-width characters (24 bytes) into a 20-byte field: cut to 10 on Return.
    type(u"東西南北春夏秋冬上下左右"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(2)->text(), u"東西南北春夏秋冬上下"_qs);
    // Leaving the name filled the empty short name, cut to its 10 bytes.
    EXPECT_EQ(box(3)->text(), u"東西南北春"_qs);
    press(Qt::Key_Return);
    type(u"12"_qs);
    press(Qt::Key_Return);
    // 12 is right-aligned to three characters, and Return on the level box moves to the
    // confirmation field.
    EXPECT_EQ(box(4)->text(), u" 12"_qs);
    EXPECT_EQ(focused(), form->RecField());
}

TEST_F(TanFrmTest, aShortNameAlreadyTypedIsKept)
{
    type(u"7"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), box(2));
    // A short name set before leaving 担当者名 is not overwritten.
    box(3)->setText(u"高橋"_qs);
    type(u"高橋 次郎"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(3)->text(), u"高橋"_qs);
}

TEST_F(TanFrmTest, confirmationBoxSavesAndClears)
{
    press(Qt::Key_Return); // code 5 proposed
    press(Qt::Key_Return); // reading left empty
    type(u"高橋 次郎"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(u"3"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), form->RecField());
    press(Qt::Key_Return);

    Database &db = store.db();
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tan WHERE Code = 5"_qs).toString(), u"高橋 次郎"_qs);
    // The short name took the whole full name, because 高橋 次郎 is 4 + 1 + 4 = 9 bytes and fits in
    // 10.
    EXPECT_EQ(db.scalar(u"SELECT Ryaku FROM Tan WHERE Code = 5"_qs).toString(), u"高橋 次郎"_qs);
    EXPECT_EQ(db.scalar(u"SELECT kana FROM Tan WHERE Code = 5"_qs).toString(), u" "_qs); // empty as one blank
    EXPECT_EQ(db.scalar(u"SELECT TanLevel FROM Tan WHERE Code = 5"_qs).toInt(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(box(i)->text().isEmpty()) << i;
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(modeText(), u"参照"_qs);
    // Four rows now, so the bar runs 0 to 3.
    EXPECT_EQ(form->Bar()->maximum(), 3);
}

TEST_F(TanFrmTest, editingAFoundRecordChangesOnlyIt)
{
    type(u"2"_qs);
    press(Qt::Key_Return);
    // The second Return starts editing at ﾌﾘｶﾞﾅ and the third moves to 担当者名, where the typed name
    // replaces the old one. F10 saves from there.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(u"鈴木 花代"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 2"_qs).toString(), u"鈴木 花代"_qs);
    // Still three rows: the edit updated code 2 in place.
    EXPECT_EQ(count(), 3);
}

TEST_F(TanFrmTest, aCodeTakenMeanwhileIsRenumbered)
{
    type(u"5"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(modeText(), u"新規"_qs);
    // Another station saves staff 5 while this one is still typing.
    store.db().execute(u"INSERT INTO Tan (Code, Namae) VALUES (5, '伊藤')"_qs);
    press(Qt::Key_Return);
    type(u"高橋 次郎"_qs);

    ModalAnswers answers;
    QString alert;
    answerAlert(answers, &alert);
    // F10 saves at once. Code 5 is now taken, so the row goes to 6 and an alert names the new
    // code.
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"担当者は、No.6で登録しました。"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 6"_qs).toString(), u"高橋 次郎"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 5"_qs).toString(), u"伊藤"_qs);
    // Five rows, bar maximum 4.
    EXPECT_EQ(form->Bar()->maximum(), 4);
}

TEST_F(TanFrmTest, deleteAsksWithTheCodeAndName)
{
    type(u"2"_qs);
    press(Qt::Key_Return);

    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    ModalAnswers answers;
    // The first handler reads the question's title, text and icon, then clicks Cancel. The second
    // handler answers the next question with Return.
    answers.then([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        box->button(QMessageBox::Cancel)->click();
    });
    answers.then([&](QWidget *w) { press(Qt::Key_Return, Qt::NoModifier, w); }); // OK is the default
    press(Qt::Key_F2);
    EXPECT_EQ(title, u"削除"_qs);
    EXPECT_EQ(text, u"コード : 2\n鈴木 花子\nを削除してよろしいですか？"_qs);
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(count(u"Code = 2"_qs), 1); // Cancel keeps it
    EXPECT_EQ(box(2)->text(), u"鈴木 花子"_qs);

    // The second F2 meets the second handler, which confirms.
    press(Qt::Key_F2, Qt::NoModifier, box(0));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(count(u"Code = 2"_qs), 0);
    EXPECT_TRUE(box(2)->text().isEmpty());
    // Two rows left, bar 0 to 1.
    EXPECT_EQ(form->Bar()->maximum(), 1);
}

TEST_F(TanFrmTest, deletingAMissingCodeSaysSo)
{
    // Code 9 is not in the table, so Return starts a new record and moves on. The cursor is put
    // back on the code box before F2.
    type(u"9"_qs);
    press(Qt::Key_Return);
    box(0)->setFocus();
    ModalAnswers answers;
    QString alert;
    answerAlert(answers, &alert);
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"この担当者は有りません。"_qs);
    EXPECT_EQ(count(), 3);
}

TEST_F(TanFrmTest, aCodeBeyondTheColumnIsRefused)
{
    ModalAnswers answers;
    QString alert;
    answerAlert(answers, &alert);
    // 40000 exceeds the 32767 limit quoted in the alert.
    type(u"40000"_qs);
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"コードに不適切な数値です。\n32767以下にしてください。"_qs);
    EXPECT_EQ(focused(), box(0));
    EXPECT_EQ(modeText(), u"参照"_qs); // no new record was started

    // Nor can it be saved with F10.
    QString second;
    // A second handler on the same ModalAnswers catches the alert raised by F10.
    answerAlert(answers, &second);
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(second, alert);
    EXPECT_EQ(count(), 3);
}

TEST_F(TanFrmTest, f6PicksAStaffMemberFromTheList)
{
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *help = qobject_cast<Help_frm *>(w);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->pState, u"Tan"_qs);
        // Down from the first row picks staff 2. Return hands it back to the form, which loads it
        // and keeps the cursor on the code.
        press(Qt::Key_Down, Qt::NoModifier, help->kana);
        press(Qt::Key_Return, Qt::NoModifier, help->kana);
    });
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(box(0)->text(), u"    2"_qs);
    EXPECT_EQ(box(2)->text(), u"鈴木 花子"_qs);
    EXPECT_EQ(focused(), box(0));
}

TEST_F(TanFrmTest, escapeInTheListLeavesTheCode)
{
    ModalAnswers answers;
    // Escape closes the list without a choice, so the typed 3 stays unformatted and no record is
    // loaded.
    answers.then([](QWidget *w) { press(Qt::Key_Escape, Qt::NoModifier, qobject_cast<Help_frm *>(w)->kana); });
    type(u"3"_qs);
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(box(0)->text(), u"3"_qs);
    EXPECT_EQ(modeText(), u"参照"_qs);
}

} // namespace
