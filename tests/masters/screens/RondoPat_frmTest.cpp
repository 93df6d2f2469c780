/*
 * Drives the delivery contract screen with keys against a temporary store. On this screen each of
 * a customer's lines joins a product, a tax choice, a pattern and an optional contract period. The
 * fixture seeds three customers, two products with prices for levels 0 to 5 and two patterns. It
 * resets CustomerClass and shows the scaled form with the cursor on the customer code. Tests check
 * the header labels filled from the customer, each line's product name, price and day quantities,
 * the PatTor rows written on save, the refusal messages and the pattern master opened beside the
 * screen.
 */
#include "billing/ChangedLines.h"
#include "billing/StoppedLines.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/RondoPat_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "print/ReportFonts.h"
#include "store/Statement.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;
using BillingRows::yen;

namespace {

// Product codes as stored, padded to thirteen digits; the screen takes and shows them as 123 and
// 456.
const QString milk = u"0000000000123"_qs;
const QString coffee = u"0000000000456"_qs;

// One PatTor row as lines() reads it back; the defaulted == lets whole vectors of rows be
// compared.
struct StoredLine
{
    int torNo;
    QString hinCode;
    int zeiFlag;
    int patCode;
    QString keiyaku;
    bool operator==(const StoredLine &) const = default;
};

// Lets gtest print a StoredLine when a comparison fails.
void PrintTo(const StoredLine &l, std::ostream *os)
{
    *os << l.torNo << ' ' << l.hinCode.toStdString() << ' ' << l.zeiFlag << ' ' << l.patCode << " '"
        << l.keiyaku.toStdString() << "'";
}

// Customer 1 (level 3, district 5, transfer, closing day 20, route 1234567), customer 2
// (level 7) and customer 3 without lines; products 123 and 456; patterns 1 and 2.
class RondoPatFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Database &d = db();
        // Only customer 1 gets the full header data in the update below.
        BillingRows::addCustomer(d, {.code = 1, .closingDay = 20, .priceLevel = 3, .name = u"山田商店"_qs});
        BillingRows::addCustomer(d, {.code = 2, .priceLevel = 7, .name = u"鈴木"_qs});
        BillingRows::addCustomer(d, {.code = 3, .name = u"佐藤"_qs});
        d.execute(u"UPDATE Tor SET Yubin = '060-0001', Tel = '011-111-1111', Fax = '011-111-2222', "
                  "Addr1 = '札幌市中央区', Addr2 = '北1条', CkuCode = 5, Shicode = 3, Seikyu = 1234567 WHERE Code = 1"_qs);
        d.execute(u"INSERT INTO Cku (Code, kana, Namae, Ryaku) VALUES (5, 'ｷﾀ', '北地区', '北')"_qs);
        // Level 3 shows 103, the fourth amount given here.
        BillingRows::addProduct(d, milk, u"牛乳"_qs, yen(110), yen(105), yen(104), yen(103), yen(102), yen(101));
        BillingRows::addProduct(d, coffee, u"コーヒー"_qs, yen(150), yen(150), yen(150), yen(140));
        // Pattern 1 delivers 1 on every day; pattern 2 delivers 2 on Monday and Thursday only.
        BillingRows::addPattern(d, 1, u"01010101010101"_qs);
        BillingRows::addPattern(d, 2, u"00020000020000"_qs);

        // Set to 0 here; building the form sets it to 1, as the first test checks.
        store.ctx.settings.CustomerClass = 0;
        form = std::make_unique<RondoPat_frm>(services, StoppedSlipLines(), ChangedSlipLines());
        ScaleForm(form.get(), store.ctx.settings);
        showActive(form.get());
        ASSERT_EQ(focused(), form->ebox(0));
    }

    Database &db() { return store.db(); }

    // Rows are read in TorNo order, so each row's line number is part of every comparison.
    std::vector<StoredLine> lines(int customer)
    {
        std::vector<StoredLine> out;
        Statement st(db(), u"SELECT TorNo, HinCode, ZeiFlag, PatCode, Keiyaku FROM PatTor WHERE TorCode = ? "
                           "ORDER BY TorNo"_qs);
        st.bind(1, customer);
        while (st.step())
            out.push_back({st.column(0).toInt(), st.column(1).toString(), st.column(2).toInt(), st.column(3).toInt(),
                           st.column(4).toString()});
        return out;
    }
    // Counts every row of the customer, including a placeholder row without a product.
    int rows(int customer)
    {
        return db().scalar(u"SELECT COUNT(*) FROM PatTor WHERE TorCode = ?"_qs, {customer}).toInt();
    }

    void showCustomer(const QString &code)
    {
        type(code);
        press(Qt::Key_Return);
    }

    // Joins a line's eight day labels with |: seven days from Sunday, then the week's total.
    QString dayTexts(int line)
    {
        QStringList t;
        for (int d = 0; d < 8; ++d)
            t << form->dayLabel(line, d)->text();
        return t.join(u'|');
    }

    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<RondoPat_frm> form;
};

} // namespace

TEST_F(RondoPatFrmTest, FieldsLabelsAndButtons)
{
    EXPECT_EQ(form->windowTitle().trimmed(), u"戸配設定"_qs);
    EXPECT_EQ(form->eboxCount(), 21);
    EXPECT_EQ(form->cboxCount(), 5);
    EXPECT_EQ(form->bureaucrat().itemCount(), 26);
    EXPECT_EQ(form->mode()->text(), u"参照"_qs);
    EXPECT_EQ(store.ctx.settings.CustomerClass, 1);
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(form->taxBox(k)->count(), 2);
        EXPECT_EQ(form->taxBox(k)->itemText(0), u"有"_qs);
        EXPECT_EQ(form->taxBox(k)->itemText(1), u"無"_qs);
        EXPECT_EQ(form->taxBox(k)->currentIndex(), 0);
        EXPECT_EQ(form->productBox(k)->maxLength(), 13);
        EXPECT_EQ(form->startBox(k)->maxLength(), 8);
    }
    QStringList labels;
    for (QLabel *l : form->findChildren<QLabel *>())
        labels << l->text();
    for (const char16_t *text : {u"戸配先名", u"郵便番号", u"電話番号", u"ﾌｧｯｸｽ番号", u"地区名", u"住所１", u"住所２",
                                 u"集金方法", u"集金日", u"順路番号", u"商品名", u"単価", u"数", u"契約期間", u"～", u"確認"})
        EXPECT_TRUE(labels.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
    QStringList buttons;
    for (QPushButton *b : form->findChildren<QPushButton *>())
        buttons << b->text();
    for (const char16_t *text : {u"ﾒﾆｭｰに戻る(Esc)", u"クリア(F1)", u"削除(F2)", u"一覧(F6)", u"保存(F10)"})
        EXPECT_TRUE(buttons.contains(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
}

// Measured with the office's fonts: a 13-digit JAN code shows whole in every product field.
TEST_F(RondoPatFrmTest, AThirteenDigitProductCodeIsNotCutOff)
{
    InstallReportFontSubstitutes();
    for (int k = 0; k < 5; ++k) {
        QLineEdit *box = form->productBox(k);
        QStyleOptionFrame option;
        option.initFrom(box);
        option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const int room = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() - 4;
        EXPECT_LE(box->fontMetrics().horizontalAdvance(u"4900000000016"_qs), room) << k;
    }
}

TEST_F(RondoPatFrmTest, CustomerCodeShowsTheCustomerOrKeepsTheCursor)
{
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    // 99 is not a customer. The alert is answered, and no header is filled.
    showCustomer(u"99"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(message, u"この戸配先は登録されていません。"_qs);
    EXPECT_EQ(focused(), form->ebox(0)); // no such customer: the cursor stays
    EXPECT_TRUE(form->header(RondoPat_frm::Name)->text().isEmpty());

    // The 99 is selected so that typing 1 replaces it.
    form->ebox(0)->selectAll();
    showCustomer(u"1"_qs);
    EXPECT_EQ(focused(), form->productBox(0));
    EXPECT_EQ(form->header(RondoPat_frm::Name)->text(), u"山田商店"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::PostalCode)->text(), u"060-0001"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::Phone)->text(), u"011-111-1111"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::Fax)->text(), u"011-111-2222"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::District)->text(), u"北地区"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::Address1)->text(), u"札幌市中央区"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::Address2)->text(), u"北1条"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::Collection)->text(), u"振  込"_qs);
    EXPECT_EQ(form->header(RondoPat_frm::ClosingDay)->text(), u"20"_qs);
    // Seikyu 1234567 shows as the route with thousands separators.
    EXPECT_EQ(form->header(RondoPat_frm::Route)->text(), u"1,234,567"_qs);
}

TEST_F(RondoPatFrmTest, LinesOnOneAndThreeAreStoredWithTheirNumbers)
{
    showCustomer(u"1"_qs);
    // Line 1: product, tax "有", pattern, start completing the end.
    type(u"123"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(form->productName(0)->text(), u"牛乳"_qs);
    EXPECT_EQ(form->price(0)->text(), u"103.00"_qs); // price level 3
    EXPECT_EQ(focused(), form->taxBox(0));
    press(Qt::Key_Return);
    type(u"1"_qs);
    press(Qt::Key_Return);
    // Pattern 1 gives 1 on each day, right aligned in two characters, and a total of 7.
    EXPECT_EQ(dayTexts(0), u" 1| 1| 1| 1| 1| 1| 1|7"_qs);
    type(u"20100401"_qs);
    press(Qt::Key_Return);
    // The start 20100401 completes the end as 20110331, one year less a day. The cursor then goes
    // to the end so it can be changed.
    EXPECT_EQ(form->endBox(0)->text(), u"20110331"_qs);
    EXPECT_EQ(focused(), form->endBox(0));
    press(Qt::Key_Return);

    // Line 2 left empty: Enter passes its blank fields.
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Return);
    EXPECT_EQ(focused(), form->productBox(2));

    // Line 3: another product, not taxed (keypad 2 picks "無", 1 "有", as in every choice
    // list), pattern 2, no period.
    type(u"456"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_2, Qt::KeypadModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(form->taxBox(2)->currentText(), u"無"_qs);
    // Up goes back to the tax box to try keypad 1 and then keypad 2 again.
    press(Qt::Key_Up);
    press(Qt::Key_1, Qt::KeypadModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(form->taxBox(2)->currentText(), u"有"_qs);
    press(Qt::Key_Up);
    press(Qt::Key_2, Qt::KeypadModifier);
    press(Qt::Key_Return);
    type(u"2"_qs);
    press(Qt::Key_Return);
    // Pattern 2 leaves zero days blank, shows 2 on Monday and Thursday and totals 4.
    EXPECT_EQ(dayTexts(2), u"  | 2|  |  | 2|  |  |4"_qs);
    press(Qt::Key_F10);

    EXPECT_EQ(lines(1), (std::vector<StoredLine>{{1, milk, 0, 1, u"2010040120110331"_qs}, {3, coffee, 1, 2, u" "_qs}}));
    // Register clears the screen.
    EXPECT_TRUE(form->ebox(0)->text().isEmpty());
    EXPECT_TRUE(form->productName(0)->text().isEmpty());
    EXPECT_TRUE(form->dayLabel(2, 7)->text().isEmpty());
    EXPECT_EQ(focused(), form->ebox(0));

    // Shown again: line 3 is on ③, the product without its leading zeros.
    showCustomer(u"1"_qs);
    EXPECT_EQ(form->productBox(0)->text(), u"123"_qs);
    EXPECT_EQ(form->startBox(0)->text(), u"20100401"_qs);
    EXPECT_EQ(form->endBox(0)->text(), u"20110331"_qs);
    EXPECT_EQ(form->productBox(1)->text(), u"456"_qs); // the rows in order, on the first lines
    EXPECT_EQ(form->taxBox(1)->currentText(), u"無"_qs);
}

TEST_F(RondoPatFrmTest, UnknownProductOrPatternIsRefusedWithAMessageAndKeepsTheCursor)
{
    showCustomer(u"1"_qs);
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    type(u"999"_qs);
    press(Qt::Key_Return);
    // Messages name the line by its circled number. The unknown code is left selected so that
    // typing replaces it.
    EXPECT_EQ(message, u"①の商品コード 999 は登録されていません。"_qs);
    EXPECT_EQ(focused(), form->productBox(0));
    EXPECT_EQ(form->productBox(0)->selectedText(), u"999"_qs);
    type(u"123"_qs);
    press(Qt::Key_Return);
    // With 123 accepted, this Enter passes the tax box to reach the pattern.
    press(Qt::Key_Return);
    answerAlert(answers, &message);
    type(u"9"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(message, u"①のパターンコード 9 は登録されていません。"_qs);
    EXPECT_EQ(focused(), form->patternBox(0));
    answerAlert(answers, &message);
    retype(QString());
    press(Qt::Key_Return); // a line with a product needs its pattern
    EXPECT_EQ(message, u"①のパターンコードを入力してください。"_qs);
    EXPECT_EQ(focused(), form->patternBox(0));
    EXPECT_TRUE(answers.allUsed());
}

TEST_F(RondoPatFrmTest, ABlankTaxChoiceIsRefusedNotSavedAsTaxed)
{
    showCustomer(u"1"_qs);
    type(u"123"_qs);
    press(Qt::Key_Return);
    // Keypad 7 has no entry in the two-item list, so currentIndex drops to -1.
    press(Qt::Key_7, Qt::KeypadModifier); // no such entry: the choice is left blank
    press(Qt::Key_Return);
    EXPECT_EQ(form->taxBox(0)->currentIndex(), -1);
    type(u"1"_qs);
    press(Qt::Key_Return);
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(message, u"①の税を「有」か「無」で選んでください。"_qs);
    EXPECT_EQ(focused(), form->taxBox(0));
    EXPECT_EQ(rows(1), 1); // the placeholder only
}

TEST_F(RondoPatFrmTest, DeletingLineOneRenumbersTheRest)
{
    BillingRows::addContract(db(), 1, 1, milk, 1, u"2010040120110331"_qs);
    BillingRows::addContract(db(), 1, 3, coffee, 2);
    showCustomer(u"1"_qs);
    form->patternBox(0)->setFocus();

    ModalAnswers answers;
    QString question;
    answers.then([&question](QWidget *w) {
        auto *ask = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(ask, nullptr);
        question = ask->Frame->title();
        // Return alone confirms this question.
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(question, u"牛乳を削除しますか？"_qs);

    EXPECT_EQ(lines(1), (std::vector<StoredLine>{{1, coffee, 0, 2, u" "_qs}}));
    EXPECT_EQ(form->productBox(0)->text(), u"456"_qs);
    EXPECT_EQ(form->productName(0)->text(), u"コーヒー"_qs);
    EXPECT_TRUE(form->productBox(1)->text().isEmpty());
}

TEST_F(RondoPatFrmTest, DeleteAnsweredNoKeepsTheLine)
{
    BillingRows::addContract(db(), 1, 1, milk, 1);
    showCustomer(u"1"_qs);
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        // Down moves to the second option before Return, and the line is kept.
        press(Qt::Key_Down, Qt::NoModifier, w);
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(rows(1), 1);
}

TEST_F(RondoPatFrmTest, PlaceholderRowAppearsForACustomerWithoutLinesAndGoesOnSave)
{
    EXPECT_EQ(rows(3), 0);
    // Showing a customer without lines writes one placeholder row with no product.
    showCustomer(u"3"_qs);
    EXPECT_EQ(rows(3), 1);
    EXPECT_TRUE(db().scalar(u"SELECT HinCode FROM PatTor WHERE TorCode = 3"_qs).isNull());
    EXPECT_EQ(form->header(RondoPat_frm::Name)->text(), u"佐藤"_qs);
    EXPECT_TRUE(form->productBox(0)->text().isEmpty());

    // Saving with no line entered removes the placeholder again.
    press(Qt::Key_F10);
    EXPECT_EQ(rows(3), 0);
}

TEST_F(RondoPatFrmTest, PriceLevelSevenShowsNoPriceAndSaysWhy)
{
    BillingRows::addContract(db(), 2, 1, milk, 1);
    ModalAnswers answers;
    QString message;
    answerAlert(answers, &message);
    showCustomer(u"2"_qs);
    EXPECT_TRUE(answers.allUsed());
    // Level 7 is outside the levels 0 to 5 that have prices. After the alert the product name
    // shows and the price stays blank.
    EXPECT_EQ(message, u"この戸配先のランク 7 には単価がありません。得意先登録でランクを 0 から 5 にしてください。"_qs);
    EXPECT_EQ(form->productName(0)->text(), u"牛乳"_qs);
    EXPECT_TRUE(form->price(0)->text().isEmpty());
}

TEST_F(RondoPatFrmTest, BadContractDatesAreRefusedWithAMessage)
{
    showCustomer(u"1"_qs);
    type(u"123"_qs);
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    type(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), form->startBox(0));

    {
        ModalAnswers answers;
        QString text;
        answerAlert(answers, &text);
        // February 31 is not a date, so the end is not completed.
        type(u"20100231"_qs);
        press(Qt::Key_Return);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(text, u"①の契約開始日は年月日８桁（例 20100401）の正しい日付で入力してください。"_qs);
        EXPECT_EQ(focused(), form->startBox(0));
        EXPECT_TRUE(form->endBox(0)->text().isEmpty());
    }

    // A start of six digits is refused the same way and leaves the end alone.
    form->endBox(0)->setText(u"20110331"_qs);
    form->startBox(0)->selectAll();
    {
        ModalAnswers answers;
        QString text;
        answerAlert(answers, &text);
        type(u"201004"_qs);
        press(Qt::Key_Return);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(form->startBox(0)->text(), u"201004"_qs);
        EXPECT_EQ(form->endBox(0)->text(), u"20110331"_qs);
    }

    // An end before the start is refused on Enter and on saving; nothing is written.
    form->startBox(0)->selectAll();
    // Typed without Enter; the end is then set to a date before the start.
    type(u"20100401"_qs);
    form->endBox(0)->setText(u"20100301"_qs);
    {
        ModalAnswers answers;
        QString onEnter, onSave;
        answerAlert(answers, &onEnter);
        answerAlert(answers, &onSave);
        press(Qt::Key_Return); // the start: the end is there, and before it
        press(Qt::Key_F10);
        EXPECT_TRUE(answers.allUsed());
        EXPECT_EQ(onEnter, u"①の契約終了日が契約開始日より前です。"_qs);
        EXPECT_EQ(onSave, u"①の契約終了日が契約開始日より前です。"_qs);
        // Both refusals put the cursor on the end date.
        EXPECT_EQ(focused(), form->endBox(0));
    }
    EXPECT_EQ(rows(1), 1); // the placeholder only
    EXPECT_EQ(form->productBox(0)->text(), u"123"_qs); // nothing typed is lost
}

TEST_F(RondoPatFrmTest, F5OpensThePatternMasterBesideItInsideTheScreen)
{
    form->productBox(0)->setFocus();
    // F5 from a product field opens the pattern master as its own window, which does not block
    // this one.
    press(Qt::Key_F5);
    ASSERT_NE(form->patternMaster(), nullptr);
    EXPECT_TRUE(form->patternMaster()->isVisible());
    EXPECT_FALSE(form->patternMaster()->isModal());
    const QRect area = form->screen()->availableGeometry();
    const QRect here = form->frameGeometry();
    const QRect beside = form->patternMaster()->frameGeometry();
    EXPECT_TRUE(area.contains(beside)) << beside.x() << ',' << beside.y() << ' ' << beside.width() << 'x'
                                       << beside.height();
    // Where there is room on the right it goes there; the contract screen stays uncovered.
    if (here.right() + beside.width() <= area.right()) {
        EXPECT_GT(beside.left(), here.right());
    }
    form->patternMaster()->close();
}

TEST_F(RondoPatFrmTest, F6OnTheCustomerPicksAndShowsIt)
{
    BillingRows::addContract(db(), 1, 1, milk, 1);
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *list = qobject_cast<Help_frm *>(w);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->pSup1, u"1"_qs); // the customers of the customer class
        press(Qt::Key_Return, Qt::NoModifier, list->kana); // the first customer
    });
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(form->header(RondoPat_frm::Name)->text(), u"山田商店"_qs);
    EXPECT_EQ(form->productBox(0)->text(), u"123"_qs);
    EXPECT_EQ(focused(), form->productBox(0));
}

TEST_F(RondoPatFrmTest, ConfirmBoxSavesOnEnterOrF10AndClosesOnEsc)
{
    BillingRows::addContract(db(), 1, 1, milk, 1);
    showCustomer(u"1"_qs);
    // The second line is typed without Enter, and F10 on the confirm field saves what stands in
    // the box.
    form->productBox(1)->setFocus();
    type(u"456"_qs);
    form->RecField()->setFocus();
    press(Qt::Key_F10);
    // Customer 1 now has its earlier contract line plus the new line for 456.
    EXPECT_EQ(rows(1), 2);
    EXPECT_TRUE(form->ebox(0)->text().isEmpty());

    form->RecField()->setFocus();
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST(DeliveryScreens, AreWindowsOfTheirOwnWhenGivenAParent)
{
    TempStore store;
    ScreenServices services(store.ctx);
    QWidget menu;
    // Both screens get the menu as parent and must still be top-level windows.
    RondoPat_frm contracts(services, StoppedSlipLines(), ChangedSlipLines(), &menu);
    RondoPatM_frm patterns(services, &menu);
    EXPECT_TRUE(contracts.isWindow());
    EXPECT_TRUE(patterns.isWindow());
}

// With RONDO_SHOTS set to a folder, keeps a picture of the screen showing a customer.
TEST_F(RondoPatFrmTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    BillingRows::addContract(db(), 1, 1, milk, 1, u"2010040120110331"_qs);
    // The picture shows two lines: one with a full period and one with only a start.
    BillingRows::addContract(db(), 1, 2, coffee, 2, u"20100601"_qs, 1);
    showCustomer(u"1"_qs);
    // The folder is created if needed before the grab is saved in it as RondoPat_frm.png.
    QDir().mkpath(folder);
    EXPECT_TRUE(form->grab().save(QDir(folder).filePath(u"RondoPat_frm.png"_qs)));
}
