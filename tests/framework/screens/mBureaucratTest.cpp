#include "StaffTestScreen.h"

#include "framework/ChoiceLists.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/ComboFill.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Help_frm.h"
#include "store/Statement.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

const QStringList StaffTags = {u"00_N####0"_qs, u"01_S10"_qs, u"02_S20"_qs, u"03_S10"_qs, u"04_N###"_qs};
const QString ConfirmHint = u"リターンキーで登録、↑で前に戻る。"_qs;

class EntryControllerTest : public ::testing::Test
{
protected:
    void open(const QStringList &eboxTags, const QStringList &cboxTags = {}, bool aOption = true)
    {
        screen = std::make_unique<StaffTestScreen>(services, eboxTags, cboxTags, aOption);
        showActive(screen.get());
        screen->ebox(0)->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), screen->ebox(0));
    }

    void addStaff(int code, const QString &name, int level = 0)
    {
        store.db().execute(u"INSERT INTO Tan (Code, kana, Namae, Ryaku, TanLevel) VALUES (?, ?, ?, ?, ?)"_qs,
                           {code, u"ｶﾅ"_qs, name, u" "_qs, level});
    }

    static QWidget *focus() { return QApplication::focusWidget(); }

    QString modeLabel() const { return screen->mode()->text(); }

    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<StaffTestScreen> screen;
};

TEST_F(EntryControllerTest, WalksInTagOrderWhateverTheControlIndices)
{
    // ebox indices 0..4 carry positions 0, 3, 1, 4, 2.
    open({u"00_N####0"_qs, u"03_S10"_qs, u"01_S10"_qs, u"04_N###"_qs, u"02_S20"_qs});
    press(Qt::Key_Return); // empty code: 1 is proposed, a new record starts
    EXPECT_EQ(focus(), screen->ebox(2));
    press(Qt::Key_Down);
    EXPECT_EQ(focus(), screen->ebox(4));
    press(Qt::Key_Tab); // Tab acts as Return
    EXPECT_EQ(focus(), screen->ebox(1));
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), screen->ebox(3));
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), screen->RecField());
    EXPECT_EQ(screen->message()->text(), ConfirmHint);
    press(Qt::Key_Up); // back to the last field
    EXPECT_EQ(focus(), screen->ebox(3));
    press(Qt::Key_Backtab, Qt::ShiftModifier); // Shift+Tab acts as Up
    EXPECT_EQ(focus(), screen->ebox(1));
    press(Qt::Key_Up);
    EXPECT_EQ(focus(), screen->ebox(4));

    // The tab order follows the positions.
    EXPECT_EQ(screen->ebox(0)->nextInFocusChain(), screen->ebox(2));
    EXPECT_EQ(screen->ebox(2)->nextInFocusChain(), screen->ebox(4));
    EXPECT_EQ(screen->ebox(4)->nextInFocusChain(), screen->ebox(1));
    EXPECT_EQ(screen->ebox(1)->nextInFocusChain(), screen->ebox(3));
}

TEST_F(EntryControllerTest, UpOnTheFirstFieldStaysThere)
{
    open(StaffTags);
    press(Qt::Key_Up);
    EXPECT_EQ(focus(), screen->ebox(0));
    EXPECT_EQ(screen->bureaucrat().currentItem(), 0);
}

TEST_F(EntryControllerTest, EmptyCodeProposesTheNextFreeCode)
{
    open(StaffTags);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->ebox(0)->text(), u"    1"_qs); // 1 in an empty table, formatted "####0"
    EXPECT_EQ(modeLabel(), u"新規"_qs);
    EXPECT_EQ(screen->bureaucrat().recordMode(), RecordMode::New);
    EXPECT_EQ(focus(), screen->ebox(1));

    addStaff(1, u"田中"_qs);
    addStaff(2, u"青木"_qs);
    addStaff(5, u"佐藤"_qs);
    screen->bureaucrat().Action(EntryAction::Clear);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->ebox(0)->text().trimmed(), u"6"_qs); // the last code + 1
    EXPECT_EQ(modeLabel(), u"新規"_qs);
}

// A code typed with the input method on is the code it shows: "２０１" finds record 201 instead
// of proposing a new code.
TEST_F(EntryControllerTest, FullWidthDigitsInTheCodeFindTheRecord)
{
    addStaff(201, u"田中"_qs);
    open(StaffTags);
    screen->updateBarRange();
    type(u"２０１"_qs); // as the input method commits it
    press(Qt::Key_Return);
    EXPECT_EQ(screen->ebox(2)->text(), u"田中"_qs);
    EXPECT_EQ(modeLabel(), u"参照"_qs);
}

TEST_F(EntryControllerTest, FoundRecordKeepsTheFocusThenEdits)
{
    addStaff(1, u"田中"_qs, 3);
    addStaff(2, u"青木"_qs, 12);
    addStaff(5, u"佐藤"_qs);
    open(StaffTags);
    screen->updateBarRange();
    QTest::keyClicks(focus(), u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), screen->ebox(0)); // the focus stays on the code
    EXPECT_EQ(screen->ebox(2)->text(), u"青木"_qs);
    EXPECT_EQ(screen->ebox(4)->text(), u" 12"_qs);
    EXPECT_EQ(modeLabel(), u"参照"_qs);
    EXPECT_EQ(screen->bureaucrat().recordMode(), RecordMode::Edit);
    EXPECT_EQ(screen->Bar()->value(), 1); // the record's position
    EXPECT_FALSE(screen->pBarLockFlg);
    EXPECT_EQ(screen->ebox(0)->selectedText(), u"2"_qs);

    press(Qt::Key_Return); // second Return: on to the next field
    EXPECT_EQ(focus(), screen->ebox(1));
    EXPECT_EQ(modeLabel(), u"修正"_qs);

    press(Qt::Key_Return);
    screen->ebox(2)->setText(u"青木一郎"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->RecField());
    press(Qt::Key_Return); // saves, then clears
    EXPECT_EQ(screen->lastRegisterMode, RecordMode::Edit);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 2"_qs).toString(), u"青木一郎"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tan"_qs).toInt(), 3);
    EXPECT_EQ(screen->ebox(2)->text(), QString());
    EXPECT_EQ(modeLabel(), u"参照"_qs);
    EXPECT_EQ(screen->bureaucrat().recordMode(), RecordMode::View);
    EXPECT_EQ(screen->bureaucrat().lastCode(), 0);
    EXPECT_EQ(focus(), screen->ebox(0));
}

TEST_F(EntryControllerTest, NewRecordIsSavedFromTheConfirmationBox)
{
    open(StaffTags);
    QTest::keyClicks(focus(), u"7"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(modeLabel(), u"新規"_qs);
    type(u"ﾔﾏﾀﾞ"_qs);
    press(Qt::Key_Return);
    type(u"山田太郎"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QTest::keyClicks(focus(), u"5"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->RecField());
    press(Qt::Key_Return);
    EXPECT_EQ(screen->lastRegisterMode, RecordMode::New);
    Statement st = store.db().prepare(u"SELECT kana, Namae, Ryaku, TanLevel FROM Tan WHERE Code = 7"_qs);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.column(0).toString(), u"ﾔﾏﾀﾞ"_qs);
    EXPECT_EQ(st.column(1).toString(), u"山田太郎"_qs);
    EXPECT_EQ(st.column(2).toString(), u" "_qs);
    EXPECT_EQ(st.column(3).toInt(), 5);
    EXPECT_EQ(focus(), screen->ebox(0));
}

TEST_F(EntryControllerTest, NumberFieldsTakeTheirPicture)
{
    open({u"00_N####0"_qs, u"01_N#,###,##0"_qs, u"02_N##0.00"_qs, u"03_N###"_qs}, {}, false);
    EXPECT_EQ(screen->ebox(3)->maxLength(), 3);
    EXPECT_EQ(screen->ebox(1)->maxLength(), 9);
    // The face of the text fields, the figures ending at the box's right edge.
    const QLineEdit textField(screen.get());
    EXPECT_EQ(screen->ebox(1)->font(), textField.font());
    EXPECT_TRUE(screen->ebox(1)->alignment() & Qt::AlignRight);

    press(Qt::Key_Return);
    QTest::keyClicks(focus(), u"12"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->ebox(1)->text(), u"       12"_qs); // right-aligned in nine characters
    press(Qt::Key_Return); // an empty "##0.00" field shows 0.00 in six characters
    EXPECT_EQ(screen->ebox(2)->text(), u"  0.00"_qs);
    QTest::keyClicks(focus(), u"12345"_qs);
    EXPECT_EQ(screen->ebox(3)->text(), u"123"_qs); // "###" takes three characters
    press(Qt::Key_Up); // Up formats too
    EXPECT_EQ(screen->ebox(3)->text(), u"123"_qs);
    EXPECT_EQ(focus(), screen->ebox(2));
    screen->ebox(2)->setText(u"1234.5"_qs);
    press(Qt::Key_Up);
    EXPECT_EQ(screen->ebox(2)->text(), u"234.50"_qs); // a longer result keeps its rightmost characters
}

TEST_F(EntryControllerTest, AnAmountIsFormattedFromItsExactValue)
{
    open({u"00_N####0"_qs, u"01_N###,###,###,###,##0.00"_qs}, {}, false);
    press(Qt::Key_Return);
    // Seventeen figures: more than a double carries (it would show ...477.60).
    QTest::keyClicks(focus(), u"922337203685477.58"_qs);
    press(Qt::Key_Up);
    EXPECT_EQ(screen->ebox(1)->text(), u"922,337,203,685,477.58"_qs);
    // Beyond what money holds the text stays as typed, for the field's check to refuse.
    screen->ebox(1)->setText(u"99999999999999999999"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    EXPECT_EQ(screen->ebox(1)->text(), u"99999999999999999999"_qs);
}

TEST_F(EntryControllerTest, TextFieldsAreCutToTheirBytes)
{
    open(StaffTags);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->ebox(2)); // "02_S20"

    type(u"あいうえおかきくけこさしすせそ"_qs); // fifteen full-width characters, 30 bytes
    press(Qt::Key_Return);
    EXPECT_EQ(screen->ebox(2)->text(), u"あいうえおかきくけこ"_qs); // ten of them: 20 bytes

    // A text copied in by the screen is cut on Up as well...
    screen->ebox(3)->setText(u"あいうえおかき"_qs); // "03_S10": 14 bytes
    ASSERT_EQ(focus(), screen->ebox(3));
    press(Qt::Key_Up);
    EXPECT_EQ(screen->ebox(3)->text(), u"あいうえお"_qs);
    ASSERT_EQ(focus(), screen->ebox(2));

    // ... and on leaving the field, after which the screen's own handler runs.
    screen->ebox(2)->setText(u"1234567890123456789あ"_qs); // 21 bytes
    screen->lostFocus.clear();
    screen->ebox(1)->setFocus();
    EXPECT_EQ(screen->ebox(2)->text(), u"1234567890123456789"_qs);
    EXPECT_EQ(screen->lostFocus, QList<int>{2});

    // F10 saves without leaving the field: the text still goes in within its width.
    screen->ebox(1)->setFocus();
    type(u"ﾀﾅｶ"_qs);
    screen->ebox(2)->setText(u"あいうえおかきくけこさ"_qs);
    screen->ebox(2)->setFocus();
    press(Qt::Key_F10);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 1"_qs).toString(), u"あいうえおかきくけこ"_qs);

    // Half-width katakana count one byte each.
    screen->ebox(0)->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    screen->ebox(2)->setText(u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃあ"_qs);
    screen->ebox(2)->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(screen->ebox(2)->text(), u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃ"_qs);
}

TEST_F(EntryControllerTest, ComboBoxesClearWithDeleteAndTakeKeypadDigits)
{
    open({u"00_N####0"_qs}, {u"01*"_qs, u"02"_qs}, false);
    FillFixedList(screen->cbox(0), ChoiceLists::RoundingList());
    FillFixedList(screen->cbox(1), ChoiceLists::RoundingList());
    press(Qt::Key_Return);
    ASSERT_EQ(focus(), screen->cbox(0));
    // The guidance says what the keys of a choice field do.
    EXPECT_EQ(screen->message()->text(), u"番号＋リターンで選択、←→で切替、スペースで一覧。Deleteでクリア、↑で戻る。"_qs);

    screen->cbox(0)->setCurrentIndex(2);
    press(Qt::Key_Delete); // "01*": the first entry
    EXPECT_EQ(screen->cbox(0)->currentIndex(), 0);

    press(Qt::Key_3, Qt::KeypadModifier); // typed on the keypad, taken on Return
    EXPECT_EQ(screen->cbox(0)->currentIndex(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(ComboItemData(screen->cbox(0)), 3);
    EXPECT_EQ(screen->cbox(0)->currentText(), u"切り上げ"_qs);
    ASSERT_EQ(focus(), screen->cbox(1));

    screen->cbox(1)->setCurrentIndex(1);
    press(Qt::Key_Delete); // "02": no entry
    EXPECT_EQ(screen->cbox(1)->currentIndex(), -1);

    press(Qt::Key_9, Qt::KeypadModifier); // no entry stores 9: none is selected
    press(Qt::Key_Return);
    EXPECT_EQ(screen->cbox(1)->currentIndex(), -1);
    EXPECT_EQ(focus(), screen->RecField());

    // More digits than a code holds select nothing either, whatever they wrap to.
    for (const char16_t *digits : {u"4294967299", u"99999999999", u"000000000003"}) {
        screen->cbox(1)->setFocus();
        screen->cbox(1)->setCurrentIndex(1);
        for (const char16_t *d = digits; *d; ++d)
            press(static_cast<Qt::Key>(Qt::Key_0 + (*d - u'0')), Qt::KeypadModifier);
        press(Qt::Key_Return);
        const bool leadingZeros = digits[0] == u'0';
        EXPECT_EQ(ComboItemData(screen->cbox(1)), leadingZeros ? 3 : 0) << QString::fromUtf16(digits).toStdString();
        EXPECT_EQ(screen->cbox(1)->currentIndex(), leadingZeros ? 2 : -1) << QString::fromUtf16(digits).toStdString();
    }

    // Up and Down walk and never change the selection.
    press(Qt::Key_Up);
    ASSERT_EQ(focus(), screen->cbox(1));
    press(Qt::Key_Up);
    ASSERT_EQ(focus(), screen->cbox(0));
    EXPECT_EQ(screen->cbox(0)->currentIndex(), 2);
    press(Qt::Key_Down);
    EXPECT_EQ(focus(), screen->cbox(1));
    EXPECT_EQ(screen->cbox(0)->currentIndex(), 2);
}

// Every choice list takes its number the same way: 1 is the first entry, whatever the list
// stores, typed on the main keyboard or on the keypad; ← and → step through the entries.
TEST_F(EntryControllerTest, ChoiceListsTakeTheNumberOfTheirEntryFromEitherKeyboard)
{
    open({u"00_N####0"_qs}, {u"01*"_qs}, false);
    QComboBox *box = screen->cbox(0);
    const struct
    {
        const char *name;
        ChoiceList list;
        QString digits;
        Qt::KeyboardModifiers keys;
        int index; // the entry selected, -1 for none
    } cases[] = {
        {"RateClassOneOnTheKeypadIsTheFirst", ChoiceLists::TaxRateClassList(), u"1"_qs, Qt::KeypadModifier, 0},
        {"RateClassTwoOnTheMainKeyboard", ChoiceLists::TaxRateClassList(), u"2"_qs, Qt::NoModifier, 1},
        {"RateClassZeroIsNone", ChoiceLists::TaxRateClassList(), u"0"_qs, Qt::KeypadModifier, -1},
        {"RoundingThreeOnTheMainKeyboard", ChoiceLists::RoundingList(), u"3"_qs, Qt::NoModifier, 2},
        {"DepositKindOneIsTheFirstWithAText", ChoiceLists::DepositKindList(), u"1"_qs, Qt::NoModifier, 1},
        {"DepositKindZeroIsTheEmptyEntry", ChoiceLists::DepositKindList(), u"0"_qs, Qt::NoModifier, 0},
        {"TwoDigits", ChoiceLists::CollectionMethodList(), u"06"_qs, Qt::NoModifier, 5},
    };
    for (const auto &c : cases) {
        FillFixedList(box, c.list);
        const int before = c.index == 0 ? 1 : 0;
        box->setCurrentIndex(before);
        box->setFocus();
        for (QChar d : c.digits)
            press(Qt::Key_0 + d.digitValue(), c.keys);
        EXPECT_EQ(box->currentIndex(), before) << c.name << ": taken on Return only";
        press(Qt::Key_Return);
        EXPECT_EQ(box->currentIndex(), c.index) << c.name;
        EXPECT_EQ(focus(), screen->RecField()) << c.name; // and Return walks on
    }

    FillFixedList(box, ChoiceLists::TaxRateClassList());
    box->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(box->currentText(), u"軽減税率"_qs);
    press(Qt::Key_Right); // the last stays
    EXPECT_EQ(box->currentText(), u"軽減税率"_qs);
    press(Qt::Key_Left);
    EXPECT_EQ(box->currentText(), u"標準税率"_qs);
    EXPECT_EQ(focus(), box);
    // Digits typed and then the field left and entered again are forgotten.
    press(Qt::Key_2);
    press(Qt::Key_Up);
    box->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(box->currentText(), u"標準税率"_qs);
}

TEST_F(EntryControllerTest, HiddenFieldsAreSkippedBothWays)
{
    open({u"00_N####0"_qs, u"01_S10"_qs, u"02_S04"_qs, u"03_S10"_qs});
    screen->bureaucrat().setVisibleFalse(u"E"_qs, 1);
    screen->bureaucrat().setVisibleFalse(u"E"_qs, 3);
    screen->bureaucrat().setVisibleFalse(u"C"_qs, 0); // no such combo box: nothing happens
    EXPECT_FALSE(screen->ebox(1)->isVisible());
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), screen->ebox(2));
    press(Qt::Key_Return);
    EXPECT_EQ(focus(), screen->RecField());
    press(Qt::Key_Up);
    EXPECT_EQ(focus(), screen->ebox(2));
    press(Qt::Key_Up);
    EXPECT_EQ(focus(), screen->ebox(0));
}

TEST_F(EntryControllerTest, FunctionKeysClearDeleteAndClose)
{
    addStaff(4, u"鈴木"_qs);
    open(StaffTags);
    screen->updateBarRange();
    QTest::keyClicks(focus(), u"4"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(screen->ebox(2)->text(), u"鈴木"_qs);

    press(Qt::Key_F1);
    EXPECT_EQ(screen->ebox(0)->text(), QString());
    EXPECT_EQ(screen->ebox(2)->text(), QString());
    EXPECT_EQ(screen->bureaucrat().lastCode(), 0);

    QTest::keyClicks(focus(), u"4"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tan"_qs).toInt(), 0);
    EXPECT_EQ(screen->ebox(2)->text(), QString());

    press(Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(EntryControllerTest, WithoutCodeHandlingClearIsTheScreens)
{
    open(StaffTags, {}, false);
    screen->ebox(2)->setText(u"x"_qs);
    press(Qt::Key_F1);
    EXPECT_EQ(screen->clearDisplayCalls, 1);
    EXPECT_EQ(screen->ebox(2)->text(), QString());
    // The mode is the screen's and goes to Register unchanged.
    screen->bureaucrat().setRecordMode(RecordMode::Edit);
    press(Qt::Key_F10);
    EXPECT_EQ(screen->lastRegisterMode, RecordMode::Edit);
    EXPECT_EQ(screen->bureaucrat().recordMode(), RecordMode::View);
}

TEST_F(EntryControllerTest, NothingIsSavedWithoutACodeOrWhenTheScreenRefuses)
{
    open(StaffTags);
    press(Qt::Key_F10); // a cleared form: no record to save
    EXPECT_EQ(screen->registerCalls, 0);
    EXPECT_EQ(store.db().scalar(u"SELECT COUNT(*) FROM Tan"_qs).toInt(), 0);

    QTest::keyClicks(focus(), u"3"_qs);
    press(Qt::Key_Return);
    type(u"ﾃｽﾄ"_qs);
    screen->refuseRegister = true;
    press(Qt::Key_F10);
    EXPECT_EQ(screen->registerCalls, 1);
    EXPECT_EQ(screen->ebox(1)->text(), u"ﾃｽﾄ"_qs); // the typed fields stay
    EXPECT_EQ(modeLabel(), u"新規"_qs);
}

TEST_F(EntryControllerTest, F6PicksACodeFromTheLookupList)
{
    addStaff(1, u"田中"_qs);
    addStaff(2, u"青木"_qs);
    open(StaffTags);
    screen->updateBarRange();
    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<Help_frm *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list->kana, Qt::Key_Down);
        QTest::keyClick(list->kana, Qt::Key_Return);
    });
    press(Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_EQ(focus(), screen->ebox(0));
    // The picked code was taken as if Return had been pressed: the record is shown.
    EXPECT_EQ(screen->ebox(0)->text(), u"2"_qs);
    EXPECT_EQ(screen->ebox(2)->text(), u"青木"_qs);
    EXPECT_EQ(screen->bureaucrat().recordMode(), RecordMode::Edit);

    QTimer::singleShot(0, [] {
        auto *list = qobject_cast<Help_frm *>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        QTest::keyClick(list->kana, Qt::Key_Escape);
    });
    press(Qt::Key_F6);
    EXPECT_FALSE(services.help().ReceiveFlg);
    EXPECT_EQ(screen->ebox(0)->text(), u"2"_qs); // unchanged
    // The screen has the keyboard again, on the field that opened the list.
    EXPECT_EQ(QApplication::activeWindow(), screen.get());
    EXPECT_EQ(focus(), screen->ebox(0));
}

// A code typed over a shown record, then F10: the record with the new code is not replaced
// unasked. The question names both codes and opens on "いいえ".
TEST_F(EntryControllerTest, ACodeChangedOverAShownRecordDoesNotReplaceAnotherUnasked)
{
    addStaff(1, u"田中"_qs);
    addStaff(9, u"佐藤"_qs);
    open(StaffTags);
    type(u"9"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(screen->field(2)->text(), u"佐藤"_qs);
    retype(u"1"_qs);

    ModalAnswers answers;
    QString question;
    bool noSelected = false;
    answers.then([&](QWidget *w) {
        auto *confirm = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(confirm, nullptr);
        question = confirm->Frame->title();
        noSelected = confirm->Option[1]->isChecked();
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F10);
    EXPECT_EQ(question, u"コード 9 の内容で、登録済みのコード 1 を置き換えますか？"_qs);
    EXPECT_TRUE(noSelected);
    EXPECT_EQ(screen->registerCalls, 0);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 1"_qs).toString(), u"田中"_qs);
    EXPECT_EQ(focus(), screen->ebox(0));
    EXPECT_EQ(screen->field(2)->text(), u"佐藤"_qs); // nothing typed is lost

    // Answered "はい", it replaces record 1 as asked.
    answers.then([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Up);
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F10);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 1"_qs).toString(), u"佐藤"_qs);

    // A code typed and saved at once, without looking it up, is asked about too.
    answers.then([&](QWidget *w) {
        question = qobject_cast<Confirm_frm *>(w)->Frame->title();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    type(u"9"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(question, u"コード 9 は登録済みです。入力した内容で置き換えますか？"_qs);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 9"_qs).toString(), u"佐藤"_qs);
    EXPECT_TRUE(answers.allUsed());
    // The shown record itself saves without a question.
    press(Qt::Key_Return);
    screen->field(2)->setText(u"佐藤花子"_qs);
    press(Qt::Key_F10);
    EXPECT_EQ(store.db().scalar(u"SELECT Namae FROM Tan WHERE Code = 9"_qs).toString(), u"佐藤花子"_qs);
}

TEST_F(EntryControllerTest, AClickOnTheBrowserLeavesTheKeysWithTheField)
{
    addStaff(1, u"田中"_qs);
    addStaff(2, u"青木"_qs);
    open(StaffTags);
    ScaleForm(screen.get(), 1.0);
    screen->updateBarRange();
    screen->ebox(2)->setFocus();
    QScrollBar *bar = screen->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2)); // the right arrow
    EXPECT_EQ(bar->value(), 1);
    EXPECT_EQ(screen->ebox(2)->text(), u"青木"_qs);
    EXPECT_EQ(focus(), screen->ebox(2));
    press(Qt::Key_Return); // still reaches the controller
    EXPECT_EQ(focus(), screen->field(3));
}

TEST_F(EntryControllerTest, TheBrowserShowsTheRowAtItsPosition)
{
    addStaff(1, u"田中"_qs);
    addStaff(2, u"青木"_qs);
    addStaff(5, u"佐藤"_qs);
    open(StaffTags);
    screen->updateBarRange();
    EXPECT_EQ(screen->Bar()->maximum(), 2);
    screen->Bar()->setValue(2);
    EXPECT_EQ(screen->ebox(2)->text(), u"佐藤"_qs);
    screen->pBarLockFlg = true; // the controller moving the bar: the screen shows nothing
    screen->Bar()->setValue(0);
    EXPECT_EQ(screen->ebox(2)->text(), u"佐藤"_qs);
}

TEST_F(EntryControllerTest, MakeCBoxFillsFromAQueryWithoutSelecting)
{
    store.db().execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本'), (2, NULL), (3, '箱')"_qs);
    open({u"00_N####0"_qs}, {u"01"_qs}, false);
    screen->bureaucrat().makeCBox(u"SELECT Code, Namae FROM Tni WHERE Code < ? ORDER BY Code"_qs, 0, {3});
    QComboBox *box = screen->cbox(0);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QString()); // a Null name
    EXPECT_EQ(box->itemData(1).toInt(), 2);
    EXPECT_EQ(box->currentIndex(), -1);
}

TEST_F(EntryControllerTest, BadTagsAreRefusedAtLoad)
{
    EXPECT_THROW(StaffTestScreen(services, {u"00_N####0"_qs, u"00_S10"_qs}), std::invalid_argument);
    EXPECT_THROW(StaffTestScreen(services, {u"00_N####0"_qs, u"02_S10"_qs}), std::invalid_argument);
    EXPECT_THROW(StaffTestScreen(services, {u"00_X10"_qs}), std::invalid_argument);
}

} // namespace
