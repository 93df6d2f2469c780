/*
 * Drives the master-entry form by keystrokes for the three tables it accepts (districts, statuses
 * and units) and checks its captions, visible fields, code allocation, byte-limited input, saving,
 * range checks and deletion against a temporary database. Each test sets the current table in the
 * shared settings before the form is built, because the form reads it while it is constructed. The
 * fixture's open does this, then scales and shows the form. Keys, typed text and answers to modal
 * boxes go through the ScreenKeys helpers, and results are read back from the database with scalar
 * queries.
 */
#include "framework/screens/Alert_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/ms_frm.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace ScreenKeys;

namespace {

class MsFrmTest : public ::testing::Test
{
protected:
    // CurrentTable must be set before make_unique, because the constructor picks captions and
    // fields from it and throws on an unknown table, as anotherTableIsAProgramError shows.
    void open(const QString &table)
    {
        store.ctx.settings.CurrentTable = table;
        form = std::make_unique<ms_frm>(services);
        ScaleForm(form.get(), store.ctx.settings); // as the opener does
        showActive(form.get());
    }
    // Indices match fieldLabel: 0 is the code, 1 the reading, 2 the name and 3 the short name, as
    // the captions test pairs them.
    QLineEdit *box(int i) const { return form->ebox(i); }

    // services is built from store.ctx, so store must stay declared first. form is replaced by
    // each call to open.
    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<ms_frm> form;
};

TEST_F(MsFrmTest, captionsFollowTheCurrentTable)
{
    const struct
    {
        QString table, title, label0, label1, label2, label3;
        // Whether the reading and short name (indices 1 and 3) are shown; the unit table has only
        // a code and a name.
        bool shortFields;
    } cases[] = {
        {u"Cku"_qs, u"地区マスター登録"_qs, u"コード"_qs, u"ふりがな"_qs, u"地区名称"_qs, u"地区略称"_qs, true},
        {u"Chi"_qs, u"地位マスター登録"_qs, u"コード"_qs, u"ふりがな"_qs, u"地位名"_qs, u"地位略称"_qs, true},
        {u"Tni"_qs, u"単位マスター登録"_qs, u"単位コード"_qs, QString(), u"単位名"_qs, QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        open(c.table);
        EXPECT_EQ(form->windowTitle().trimmed(), c.title);
        EXPECT_EQ(form->titleLabel()->text(), c.title);
        EXPECT_EQ(form->fieldLabel(0)->text(), c.label0);
        EXPECT_EQ(form->fieldLabel(2)->text(), c.label2);
        EXPECT_EQ(form->fieldLabel(1)->isVisible(), c.shortFields);
        EXPECT_EQ(form->fieldLabel(3)->isVisible(), c.shortFields);
        EXPECT_EQ(box(1)->isVisible(), c.shortFields);
        EXPECT_EQ(box(3)->isVisible(), c.shortFields);
        // Texts of hidden labels are not checked, so what a unit form puts in them is not part of
        // the contract.
        if (c.shortFields) {
            EXPECT_EQ(form->fieldLabel(1)->text(), c.label1);
            EXPECT_EQ(form->fieldLabel(3)->text(), c.label3);
        }
    }
}

TEST_F(MsFrmTest, anotherTableIsAProgramError)
{
    // An empty name, and a valid name followed by more text, are refused like any other table; the
    // throw comes from the constructor.
    for (const QString &table : {u"Tan"_qs, u"Tor"_qs, u""_qs, u"Cku; DROP TABLE Tor"_qs}) {
        store.ctx.settings.CurrentTable = table;
        EXPECT_THROW(ms_frm form(services), std::invalid_argument) << table.toStdString();
    }
}

TEST_F(MsFrmTest, unitsEnterOnlyCodeAndAFourByteName)
{
    open(u"Tni"_qs);
    // Return on a blank code in an empty table fills in 1, right-aligned to five characters.
    press(Qt::Key_Return); // empty table: code 1
    EXPECT_EQ(box(0)->text(), u"    1"_qs);
    EXPECT_EQ(focused(), box(2)); // the reading is hidden and skipped
    type(u"リットル"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(2)->text(), u"リッ"_qs); // 4 bytes: two full-width characters
    // After the last visible field, focus goes to RecField; Up then walks back through the visible
    // boxes only.
    EXPECT_EQ(focused(), form->RecField());
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(2));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), box(0));
    press(Qt::Key_Return); // code 1 is new: no record shown, on to the name
    EXPECT_EQ(focused(), box(2));
    press(Qt::Key_Return);
    press(Qt::Key_Return); // confirmation box saves
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tni WHERE Code = 1"_qs).toString(), u"リッ"_qs);

    // After saving, focus is back on the code; entering 1 now finds the stored row and shows it
    // with the mode label 参照.
    type(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(2)->text(), u"リッ"_qs);
    EXPECT_EQ(form->mode()->text(), u"参照"_qs);
}

TEST_F(MsFrmTest, aUnitCodeTakenMeanwhileGetsTheHighestPlusOne)
{
    // Codes 1 and 7 exist. After 3 is inserted behind the form's back, saving 3 finds it taken and
    // files the record under 7 + 1 = 8, leaving the other row at 3 as it was.
    store.db().execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本'), (7, '個')"_qs);
    open(u"Tni"_qs);
    type(u"3"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(form->mode()->text(), u"新規"_qs);
    store.db().execute(u"INSERT INTO Tni (Code, Namae) VALUES (3, '箱')"_qs); // another station
    type(u"袋"_qs);

    // answerAlert queues one reply for the next modal alert and captures its text. allUsed shows
    // that the reply was used, so the alert did appear.
    ModalAnswers answers;
    QString alert;
    answerAlert(answers, &alert);
    // F10 saves straight from the name field, without walking through the remaining fields with
    // Return.
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(alert, u"マスターは、No.8で登録しました。"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tni WHERE Code = 8"_qs).toString(), u"袋"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tni WHERE Code = 3"_qs).toString(), u"箱"_qs);
}

TEST_F(MsFrmTest, aNewDistrictWithCodeZeroGetsTheNextCode)
{
    store.db().execute(u"INSERT INTO Cku (Code, kana, Namae, Ryaku) VALUES (1, 'ｷﾀ', '北地区', '北')"_qs);
    open(u"Cku"_qs);
    // Code 0 on a new entry asks for the next code: the highest existing code, 1, plus one gives
    // 2.
    type(u"0"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(box(0)->text(), u"    2"_qs);
    EXPECT_EQ(form->mode()->text(), u"新規"_qs);
    type(u"みなみちく"_qs);
    press(Qt::Key_Return);
    type(u"南地区駅前通り商店街"_qs); // 20 bytes
    press(Qt::Key_Return);
    EXPECT_EQ(box(3)->text(), u"南地区駅前"_qs); // copied, cut to 10 bytes
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    Database &db = store.db();
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Cku WHERE Code = 2"_qs).toString(), u"南地区駅前通り商店街"_qs);
    EXPECT_EQ(db.scalar(u"SELECT Ryaku FROM Cku WHERE Code = 2"_qs).toString(), u"南地区駅前"_qs);
    EXPECT_EQ(db.scalar(u"SELECT kana FROM Cku WHERE Code = 2"_qs).toString(), u"みなみちく"_qs);
    EXPECT_EQ(form->Bar()->maximum(), 1);
}

TEST_F(MsFrmTest, aCodeAbove32000IsRefused)
{
    open(u"Chi"_qs);
    ModalAnswers answers;
    QString onReturn, onLeaving;
    // Answers are used in order: the first catches the alert from Return, the second the alert
    // raised when a click tries to leave the code box.
    answerAlert(answers, &onReturn);
    answerAlert(answers, &onLeaving);
    type(u"32001"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), box(0));
    // Leaving the code by another way (a click into the name) is refused as well.
    settle();
    box(2)->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(answers.allUsed());
    const QString expected = u"コードに不適切な数値です。\n32000以下にしてください。"_qs;
    EXPECT_EQ(onReturn, expected);
    EXPECT_EQ(onLeaving, expected);
    EXPECT_EQ(focused(), box(0));

    // 32000 itself is accepted, so the limit is inclusive; an unused code opens a new entry with
    // focus on the reading.
    box(0)->clear();
    type(u"32000"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(form->mode()->text(), u"新規"_qs);
    EXPECT_EQ(focused(), box(1));
}

TEST_F(MsFrmTest, deletingADistrictStillUsedByCustomersSucceeds)
{
    Database &db = store.db();
    // Customer 10 refers to district 3. Deleting the district is not blocked by this, and the
    // customer's CkuCode stays 3.
    db.execute(u"INSERT INTO Cku (Code, kana, Namae, Ryaku) VALUES (3, 'ﾋｶﾞｼ', '東地区', '東')"_qs);
    db.execute(u"INSERT INTO Tor (Code, Namae, CkuCode) VALUES (10, '山田', 3)"_qs);
    open(u"Cku"_qs);
    type(u"3"_qs);
    press(Qt::Key_Return);
    QString text;
    ModalAnswers answers;
    // The confirmation text is read from the box's text property, then Return accepts it so the
    // delete goes ahead.
    answers.then([&](QWidget *w) {
        text = w->property("text").toString();
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"コード : 3\n東地区\nを削除してよろしいですか？"_qs);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM Cku"_qs).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT CkuCode FROM Tor WHERE Code = 10"_qs).toInt(), 3);

    QString missing;
    // With the row gone, F2 on code 3 raises the not-found alert instead of a confirmation.
    answerAlert(answers, &missing);
    type(u"3"_qs);
    press(Qt::Key_F2);
    EXPECT_EQ(missing, u"該当コードは有りません。"_qs);
}

} // namespace
