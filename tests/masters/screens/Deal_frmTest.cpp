/*
 * Drives the customer master screen Deal_frm through simulated keys and clicks, then checks the
 * widgets and the rows written to Tor. ModalAnswers queues one answer per expected modal window,
 * in the order the windows open, and allUsed() confirms each answer was consumed. answerAlert
 * records an alert's message into a string. The fixture seeds districts 1 and 3, staff 1 and 2,
 * two company accounts, and three customers in district 3 with routes 10, 20 and 35 and closing
 * day 31. That makes the next free code 4 and the default new route in district 3 45.
 */
#include "masters/screens/Deal_frm.h"

#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/Recordset.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QGroupBox>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

class CustomerScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execute(u"INSERT INTO Tbn (Code, Namae) VALUES (2, '業務')"_qs);
        db.execute(u"INSERT INTO Cku (Code, kana, Namae) VALUES (1, 'きた', '北町'), (3, 'みなみ', '南町')"_qs);
        db.execute(u"INSERT INTO Chi (Code, Namae) VALUES (1, '一般')"_qs);
        db.execute(u"INSERT INTO Tan (Code, Namae) VALUES (1, '佐藤'), (2, '鈴木')"_qs);
        // Bank choice 2 later shows koza2, 7654321, in the account label.
        db.execute(u"UPDATE Com SET koza1 = '1234567', koza2 = '7654321'"_qs);
        // Route 35 is the highest in district 3, which gives the default route 45 for a new
        // customer there.
        const int routes[] = {10, 20, 35};
        for (int i = 0; i < 3; ++i)
            db.execute(u"INSERT INTO Tor (Code, TbnCode, kana, Namae, CkuCode, Seikyu, Sime) VALUES (?, 1, ?, ?, 3, ?, 31)"_qs,
                       {i + 1, u"ｶﾅ"_qs, u"南の客"_qs + QString::number(i + 1), routes[i]});
    }

    void open()
    {
        screen = std::make_unique<Deal_frm>(services);
        // False means customer classes exist and the screen may open. A failed ASSERT here ends
        // only open(); the calling test goes on running.
        ASSERT_FALSE(screen->CheckTbnSbn());
        showActive(screen.get());
        // Keys typed next go to the code box.
        screen->ebox(0)->setFocus();
    }

    QString text(int box) const { return screen->ebox(box)->text(); }

    // A keypad digit and Return: how a choice is picked by its code.
    void pick(int digit)
    {
        // pick(3), for example, sends keypad 3 and then Return.
        press(Qt::Key_0 + digit, Qt::KeypadModifier);
        press(Qt::Key_Return);
    }

    TempStore store;
    Database &db = store.db();
    ScreenServices services{store.ctx};
    // Declared last, so it is destroyed before the services and store it uses.
    std::unique_ptr<Deal_frm> screen;
};

TEST_F(CustomerScreenTest, aNewCustomerByKeysThroughSaveAndFind)
{
    open();
    ModalAnswers answers;
    press(Qt::Key_Return); // an empty code: the next free one
    // The next free code, 4, is shown right-aligned in seven characters, and the mode switches to
    // new.
    EXPECT_EQ(text(Deal_frm::CodeBox), u"      4"_qs);
    EXPECT_EQ(screen->mode()->text(), u"新規"_qs);
    ASSERT_EQ(focused(), screen->cbox(Deal_frm::ClassList));
    pick(1);
    type(u"やまだ"_qs);
    press(Qt::Key_Return);
    type(u"あいうえおかきくけこさし"_qs); // twelve two-byte characters
    press(Qt::Key_Return);
    // Twelve characters are 24 bytes: the name keeps the first 20 bytes, ten characters, and the
    // short name is filled with the first five.
    EXPECT_EQ(text(Deal_frm::ShortNameBox), u"あいうえお"_qs);
    // Accepts each field from the short name through the contact as it stands.
    for (int field = Deal_frm::ShortNameBox; field <= Deal_frm::ContactBox; ++field)
        press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->cbox(Deal_frm::StatusList));
    press(Qt::Key_Return);
    press(Qt::Key_Return); // honorific
    ASSERT_EQ(focused(), screen->cbox(Deal_frm::DistrictList));
    EXPECT_EQ(screen->cbox(Deal_frm::DistrictList)->currentText(), u"北町"_qs); // the first district
    // Keypad 3 picks district 3 by its code.
    pick(3);
    EXPECT_EQ(screen->cbox(Deal_frm::DistrictList)->currentText(), u"南町"_qs);
    // Each list from the tax notice to the collection method is accepted at its default; the
    // stored row later shows Zeituuchi 1.
    for (int list = Deal_frm::TaxNoticeList; list <= Deal_frm::CollectionMethodList; ++list)
        press(Qt::Key_Return);
    pick(2); // staff
    ASSERT_EQ(focused(), screen->ebox(Deal_frm::RankBox));

    QString refusal;
    // The rank alert's message lands in refusal once the alert opens.
    answerAlert(answers, &refusal);
    type(u"6"_qs);
    press(Qt::Key_Return); // rank 6: refused with a message, the cursor stays
    EXPECT_EQ(refusal, u"ランクは 0 から 5 までの数字で入れて下さい。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::RankBox));
    retype(u"2"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->ebox(Deal_frm::ClosingDayBox));
    press(Qt::Key_Return); // left at 0: the company's closing day
    EXPECT_EQ(text(Deal_frm::ClosingDayBox), u"31"_qs);
    press(Qt::Key_Return); // collection month
    type(u"25"_qs);
    press(Qt::Key_Return);
    // Shown with a thousands separator, right-aligned in eleven characters, but stored as 50000.
    type(u"50000"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Deal_frm::CreditLimitBox), u"     50,000"_qs);
    // Bank choice 2 picks the company's second account.
    type(u"2"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->accountLabel()->text(), u"7654321"_qs);
    ASSERT_EQ(focused(), screen->ebox(Deal_frm::RouteBox));
    press(Qt::Key_Return); // left at 0: the district's highest route + 10
    EXPECT_EQ(text(Deal_frm::RouteBox), u"    45"_qs);
    ASSERT_EQ(focused(), screen->ebox(Deal_frm::DebitBankBox)); // the supplier fields are skipped
    for (int field = 0; field < 8; ++field) // no debit account
        press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->RecField());
    // Return on the record field saves the customer.
    press(Qt::Key_Return);
    EXPECT_TRUE(answers.allUsed());

    Recordset rs(db, u"SELECT * FROM Tor WHERE Code = 4"_qs);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(u"TbnCode"_qs).toInt(), 1);
    EXPECT_EQ(rs.field(u"kana"_qs).toString(), u"やまだ"_qs);
    EXPECT_EQ(rs.field(u"Namae"_qs).toString(), u"あいうえおかきくけこ"_qs); // cut to 20 bytes
    EXPECT_EQ(rs.field(u"Ryaku"_qs).toString(), u"あいうえお"_qs);
    // An empty shop name is stored as a single space.
    EXPECT_EQ(rs.field(u"Tenmei"_qs).toString(), u" "_qs);
    EXPECT_EQ(rs.field(u"CkuCode"_qs).toInt(), 3);
    EXPECT_EQ(rs.field(u"TanCode"_qs).toInt(), 2);
    EXPECT_EQ(rs.field(u"KeishoCode"_qs).toInt(), 1);
    EXPECT_EQ(rs.field(u"Zeituuchi"_qs).toInt(), 1);
    EXPECT_EQ(rs.field(u"RCode"_qs).toInt(), 2);
    // The 31 filled in from the company's closing day is what gets stored.
    EXPECT_EQ(rs.field(u"Sime"_qs).toInt(), 31);
    EXPECT_EQ(rs.field(u"KHi"_qs).toInt(), 25);
    EXPECT_EQ(rs.field(u"UMax"_qs).toCurrency().toString(), u"50000"_qs);
    EXPECT_EQ(rs.field(u"BankCode"_qs).toInt(), 2);
    EXPECT_EQ(rs.field(u"Seikyu"_qs).toInt(), 45);
    EXPECT_EQ(screen->rememberedDistrict(), 3);
    // The bar counts from zero, so four customers give a maximum of 3; finding customer 4 below
    // sets it to 3.
    EXPECT_EQ(screen->Bar()->maximum(), 3);

    // Saved and cleared; found again by its code.
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::CodeBox));
    EXPECT_EQ(screen->accountLabel()->text(), QString());
    type(u"4"_qs);
    press(Qt::Key_Return);
    // An existing code opens in reference mode; the next Return switches to correction.
    EXPECT_EQ(screen->mode()->text(), u"参照"_qs);
    EXPECT_EQ(text(Deal_frm::NameBox), u"あいうえおかきくけこ"_qs);
    EXPECT_EQ(text(Deal_frm::RouteBox), u"    45"_qs);
    EXPECT_EQ(screen->cbox(Deal_frm::DistrictList)->currentText(), u"南町"_qs);
    EXPECT_EQ(screen->accountLabel()->text(), u"7654321"_qs);
    EXPECT_EQ(screen->Bar()->value(), 3);
    press(Qt::Key_Return);
    EXPECT_EQ(screen->mode()->text(), u"修正"_qs);

    // The next new customer is offered the district saved last.
    press(Qt::Key_F1);
    type(u"9"_qs);
    press(Qt::Key_Return);
    // Thirteen Returns walk from the class list to the district list without changing anything.
    for (int i = 0; i < 13; ++i)
        press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->cbox(Deal_frm::DistrictList));
    EXPECT_EQ(screen->cbox(Deal_frm::DistrictList)->currentText(), u"南町"_qs);
}

TEST_F(CustomerScreenTest, checkCustomerBeforeF10AndTheConfirmationBox)
{
    open();
    ModalAnswers answers;
    type(u"8"_qs);
    press(Qt::Key_Return);
    QString message;
    answerAlert(answers, &message);
    // F10 checks the customer before saving and stops at the first problem, moving the cursor to
    // its field: closing day first, then class, then district.
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"締日が記入されてません。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::ClosingDayBox));
    type(u"20"_qs);
    answerAlert(answers, &message);
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"分類コードが設定されていません。"_qs);
    EXPECT_EQ(focused(), screen->cbox(Deal_frm::ClassList));
    pick(1);
    answerAlert(answers, &message);
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"地区コードが設定されていません。"_qs);
    // None of the refused attempts wrote a row.
    EXPECT_TRUE(db.scalar(u"SELECT 1 FROM Tor WHERE Code = 8"_qs).isNull());

    // A closing day beyond the month's days is refused, not stored.
    screen->cbox(Deal_frm::DistrictList)->setCurrentIndex(0);
    // Set directly with no key handling, so only the F10 check sees the out-of-range value.
    screen->ebox(Deal_frm::ClosingDayBox)->setText(u"40000"_qs);
    answerAlert(answers, &message);
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"請求締日は0～31の範囲で入力してください。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::ClosingDayBox));
    retype(u"20"_qs);
    // With every check met, F10 saves without opening another alert.
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(db.scalar(u"SELECT Sime FROM Tor WHERE Code = 8"_qs).toInt(), 20);
}

TEST_F(CustomerScreenTest, theSaveButtonSkipsCheckCustomer)
{
    open();
    type(u"8"_qs);
    press(Qt::Key_Return);
    // Command(2) saves straight away: the unchecked closing day and class go in as 0.
    screen->Command(2)->click();
    Recordset rs(db, u"SELECT * FROM Tor WHERE Code = 8"_qs);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(u"Sime"_qs).toInt(), 0);
    EXPECT_EQ(rs.field(u"TbnCode"_qs).toInt(), 0);
}

TEST_F(CustomerScreenTest, aCodeTakenMeanwhileIsRenumbered)
{
    open();
    type(u"7"_qs);
    press(Qt::Key_Return);
    screen->cbox(Deal_frm::ClassList)->setCurrentIndex(0);
    screen->cbox(Deal_frm::DistrictList)->setCurrentIndex(0);
    screen->ebox(Deal_frm::NameBox)->setText(u"新しい客"_qs);
    screen->ebox(Deal_frm::ClosingDayBox)->setText(u"20"_qs);
    // Another window saves customer 7 first.
    db.execute(u"INSERT INTO Tor (Code, Namae) VALUES (7, '先の客')"_qs);
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    // The code taken after the screen offered it moves the new customer to the next free code, 8,
    // and an alert says so; customer 7 is left as it was.
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"マスターは、No.8で登録しました。"_qs);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 7"_qs).toString(), u"先の客"_qs);
    EXPECT_EQ(db.scalar(u"SELECT Namae FROM Tor WHERE Code = 8"_qs).toString(), u"新しい客"_qs);
}

TEST_F(CustomerScreenTest, deleteWithSalesAsksAndRemovesEverythingOfTheCustomer)
{
    // Rows for customer 2 in every table the delete clears, so sales exist and the question
    // mentions them.
    db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode) VALUES (2, 1, '0000000000123')"_qs);
    db.execute(u"INSERT INTO Dur (Dno, EigCode, TorCode) VALUES (10, 1, 2)"_qs);
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, TorCode) VALUES (10, 1, 1, 2)"_qs);
    db.execute(u"INSERT INTO Dny (Dno, Eda, EigCode, TorCode) VALUES (10, 1, 1, 2)"_qs);
    db.execute(u"INSERT INTO Tto (TorCode, NouCode, EigCode) VALUES (2, 0, 1)"_qs);
    db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo) VALUES (2, 0, 1, 0)"_qs);
    open();
    type(u"2"_qs);
    press(Qt::Key_Return);
    ModalAnswers answers;
    QString question;
    bool wholeQuestionShown = false;
    // The first answer reads the question and declines, so nothing is deleted.
    answers.then([&](QWidget *w) {
        auto *confirm = qobject_cast<Confirm_frm *>(w);
        question = confirm->Frame->title();
        // The frame is wide enough for its title: nothing of the question is cut off.
        wholeQuestionShown = QFontMetrics(confirm->Frame->font()).horizontalAdvance(question) < confirm->Frame->width();
        QTest::keyClick(w, Qt::Key_Return); // opens on いいえ
    });
    press(Qt::Key_F2);
    EXPECT_EQ(question, u"この得意先に売上がありますが、削除しますか？"_qs);
    EXPECT_TRUE(wholeQuestionShown);
    EXPECT_FALSE(db.scalar(u"SELECT 1 FROM Tor WHERE Code = 2"_qs).isNull());

    // The second answer moves to はい before Return, and the delete goes through.
    answers.then([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Up); // はい
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    for (const char16_t *table : {u"PatTor", u"Dur", u"Dud", u"Dny", u"Tto", u"TtoD"})
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_qs + QString::fromUtf16(table) + u" WHERE TorCode = 2"_qs).toInt(), 0)
            << QString::fromUtf16(table).toStdString();
    EXPECT_TRUE(db.scalar(u"SELECT 1 FROM Tor WHERE Code = 2"_qs).isNull());
    // Two customers remain, so the zero-based bar's maximum drops to 1; the emptied fields show
    // the screen was cleared.
    EXPECT_EQ(screen->Bar()->maximum(), 1);
    EXPECT_EQ(text(Deal_frm::NameBox), QString());
}

TEST_F(CustomerScreenTest, deleteWithoutSalesAndOfAMissingCustomer)
{
    open();
    ModalAnswers answers;
    QString question, message;
    // Answers are used in order: the confirmation for code 99 opens first, then the alert that no
    // such customer exists.
    answers.then([&](QWidget *w) {
        question = qobject_cast<Confirm_frm *>(w)->Frame->title();
        QTest::keyClick(w, Qt::Key_Up);
        QTest::keyClick(w, Qt::Key_Return);
    });
    answerAlert(answers, &message);
    // No Return follows 99, so nothing is looked up before F2; the question comes first, and only
    // then is the missing customer reported.
    type(u"99"_qs);
    press(Qt::Key_F2);
    EXPECT_EQ(question, u"この得意先を削除しますか？"_qs);
    EXPECT_EQ(message, u"この得意先は有りません。"_qs);

    // Customer 3 has no rows in the sales tables, so the shorter question is asked and one yes
    // deletes it.
    type(u"3"_qs);
    press(Qt::Key_Return);
    answers.then([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Up);
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(db.scalar(u"SELECT 1 FROM Tor WHERE Code = 3"_qs).isNull());
}

TEST_F(CustomerScreenTest, f6PicksAClassThenACustomerAndShowsIt)
{
    open();
    ModalAnswers answers;
    QStringList states;
    // Each Help_frm list records its pState and takes its first row with Return in the kana box.
    auto pickFirstRow = [&](QWidget *w) {
        auto *list = qobject_cast<Help_frm *>(w);
        states << list->pState;
        QTest::keyClick(list->kana, Qt::Key_Return);
    };
    answers.then(pickFirstRow).then(pickFirstRow);
    // F6 opens the class list and then the customer list; the first row of the second gives 南の客1.
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(states, (QStringList{u"Tbn"_qs, u"Tor"_qs}));
    EXPECT_EQ(screen->mode()->text(), u"参照"_qs);
    EXPECT_EQ(text(Deal_frm::NameBox), u"南の客1"_qs);
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::CodeBox));
}

TEST_F(CustomerScreenTest, browsingWithTheBarShowsEachCustomer)
{
    open();
    // Bar positions count from zero, so 1 shows the second customer.
    screen->Bar()->setValue(1);
    EXPECT_EQ(text(Deal_frm::NameBox), u"南の客2"_qs);
    EXPECT_EQ(text(Deal_frm::CodeBox), u"      2"_qs);
}

TEST_F(CustomerScreenTest, withoutCustomerClassesTheScreenDoesNotOpen)
{
    db.execute(u"DELETE FROM Tbn"_qs);
    // Built directly without open(), since here CheckTbnSbn should refuse.
    Deal_frm deal(services);
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    // True means no customer class exists: the alert is shown and the screen stays hidden.
    EXPECT_TRUE(deal.CheckTbnSbn());
    EXPECT_EQ(message, u"得意先分類が登録されていません。"_qs);
    EXPECT_FALSE(deal.isVisible());
}

// The debit account by keys: a bank code of three digits and a holder in hiragana are refused
// at their fields; full-width katakana are shown and stored in half width.
TEST_F(CustomerScreenTest, theDebitAccountIsCheckedAtEachField)
{
    open();
    type(u"1"_qs);
    press(Qt::Key_Return);
    ModalAnswers answers;
    QString refusal;
    screen->ebox(Deal_frm::DebitBankBox)->setFocus();
    answerAlert(answers, &refusal);
    // Three digits are refused with a message, and the cursor stays in the bank code box.
    type(u"005"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(refusal, u"銀行コードは4桁の数字で入れて下さい。"_qs);
    EXPECT_EQ(focused(), screen->ebox(Deal_frm::DebitBankBox));
    // Full-width digits are accepted and turned into half width.
    retype(u"０００５"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Deal_frm::DebitBankBox), u"0005"_qs);
    // Full-width katakana become half width; the voiced ビ becomes two characters, ﾋﾞ.
    type(u"ミツビシ"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Deal_frm::DebitBankNameBox), u"ﾐﾂﾋﾞｼ"_qs);
    type(u"123"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // no branch name
    pick(1);               // 普通
    // The account number is padded with zeros to seven digits, while the branch code 123 is kept
    // as typed.
    type(u"77"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Deal_frm::DebitNumberBox), u"0000077"_qs);
    answerAlert(answers, &refusal);
    // The refusal names the first character that may not be used.
    type(u"やまだ"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(refusal, u"口座名義に使えない文字があります（「や」）。半角カナ・数字・英大文字で入れて下さい。"_qs);
    // The full-width space becomes a half-width space along with the katakana.
    retype(u"ヤマダ　ショウテン"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(Deal_frm::DebitHolderBox), u"ﾔﾏﾀﾞ ｼﾖｳﾃﾝ"_qs);
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());

    Recordset rs(db, u"SELECT FkGinko, FkGinkoMei, FkShiten, FkShurui, FkKoza, FkMeigi, FkKokyaku FROM Tor WHERE Code = 1"_qs);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(u"FkGinko"_qs).toString(), u"0005"_qs);
    EXPECT_EQ(rs.field(u"FkGinkoMei"_qs).toString(), u"ﾐﾂﾋﾞｼ"_qs);
    EXPECT_EQ(rs.field(u"FkShiten"_qs).toString(), u"123"_qs);
    EXPECT_EQ(rs.field(u"FkShurui"_qs).toInt(), 1);
    EXPECT_EQ(rs.field(u"FkKoza"_qs).toString(), u"0000077"_qs);
    EXPECT_EQ(rs.field(u"FkMeigi"_qs).toString(), u"ﾔﾏﾀﾞ ｼﾖｳﾃﾝ"_qs);
    // The unset customer number is stored as a single space.
    EXPECT_EQ(rs.field(u"FkKokyaku"_qs).toString(), u" "_qs);
}

TEST_F(CustomerScreenTest, supplierFieldsStayHidden)
{
    open();
    // Edit boxes from the end of the customer fields up to the debit bank box belong to the
    // supplier band and stay hidden, and so do the lists before the debit kind list.
    for (int i = Deal_frm::CustomerEboxCount; i < Deal_frm::DebitBankBox; ++i)
        EXPECT_FALSE(screen->ebox(i)->isVisible()) << i;
    for (int i = Deal_frm::CustomerCboxCount; i < Deal_frm::DebitKindList; ++i)
        EXPECT_FALSE(screen->cbox(i)->isVisible()) << i;
    // The direct-debit account stands where the supplier band would.
    for (int i = Deal_frm::DebitBankBox; i <= Deal_frm::DebitCustomerNumberBox; ++i)
        EXPECT_TRUE(screen->ebox(i)->isVisible()) << i;
    EXPECT_TRUE(screen->cbox(Deal_frm::DebitKindList)->isVisible());
    // Hidden widgets keep their indexes, so they are part of these counts.
    EXPECT_EQ(screen->eboxCount(), 31);
    EXPECT_EQ(screen->cboxCount(), 18);
    // The window ends below the last customer field and its buttons.
    EXPECT_GT(screen->Command(0)->y(), screen->ebox(Deal_frm::RouteBox)->y());
    EXPECT_LE(screen->Command(0)->geometry().bottom(), screen->height());
}

} // namespace
