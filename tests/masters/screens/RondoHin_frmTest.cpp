/*
 * Drives the product master screen with simulated keys against a temporary store. Each test seeds
 * unit and product rows, then types into the screen's edit and choice boxes. Queued handlers
 * answer any list, alert or question that opens. Each test then checks both the fields on screen
 * and the Hin row in the database. Covered are a new product from code through save and refind,
 * the tax rate class, padded short codes, the F6 list, refused deletes and amounts too long for
 * their field. A last test checks that the screen stays a window of its own when it has a parent
 * widget.
 */
#include "masters/screens/RondoHin_frm.h"

#include "framework/screens/Alert_frm.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "store/Recordset.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;

namespace {

// Each test starts with the screen shown and active and the cursor in the code box. The store
// holds units 1 本 and 2 個 and one product, whose code 123 is stored padded to thirteen digits.
class ProductScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.execute(u"INSERT INTO Tni (Code, Namae) VALUES (1, '本'), (2, '個')"_qs);
        // Teika 1200000 later shows as 120.00 in the list price box, so this column holds amounts
        // at ten thousand times their value.
        db.execute(u"INSERT INTO Hin (Code, Namae, Ryaku, Kana, TniCode, Teika) VALUES "
                   u"('0000000000123', 'コーヒー牛乳', 'ｺｰﾋｰ', 'こーひー', 2, 1200000)"_qs);
        screen = std::make_unique<RondoHin_frm>(services);
        showActive(screen.get());
        screen->ebox(0)->setFocus();
    }

    QString text(int box) const { return screen->ebox(box)->text(); }

    // Declared before db and services so that it is built first, because both members are
    // initialized from it in declaration order.
    TempStore store;
    Database &db = store.db();
    ScreenServices services{store.ctx};
    std::unique_ptr<RondoHin_frm> screen;
};

TEST_F(ProductScreenTest, aNewProductByKeysThroughSaveAndFind)
{
    ModalAnswers answers;
    // The asterisk is completed to 4. That matches the EAN-13 check digit of the twelve digits
    // typed: their weighted sum is 126 and the next multiple of ten is 130. The code is not stored
    // yet, so the mode becomes 新規.
    type(u"490123456789*"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(0), u"4901234567894"_qs);
    EXPECT_EQ(screen->mode()->text(), u"新規"_qs);
    ASSERT_EQ(focused(), screen->ebox(1));

    type(u"特選牛乳"_qs);
    press(Qt::Key_Return);
    type(u"ﾄｸｾﾝ"_qs);
    // Tab after the short name moves on to the kana field just as Enter would.
    press(Qt::Key_Tab);
    type(u"とくせん"_qs);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->cbox(0));
    // No unit yet: Enter opens the unit list; its first row ("本") is picked.
    bool appendShown = false;
    answers.then([&](QWidget *w) {
        auto *list = qobject_cast<Help_frm *>(w);
        // Recorded while the list is open: when the list is reached from an empty unit, its Append
        // control must be visible.
        appendShown = list->Append->isVisible();
        QTest::keyClick(list->kana, Qt::Key_Return);
    });
    press(Qt::Key_Return);
    EXPECT_TRUE(appendShown);
    EXPECT_EQ(screen->cbox(0)->currentText(), u"本"_qs);
    ASSERT_EQ(focused(), screen->ebox(RondoHin_frm::ListPriceBox));

    type(u"150"_qs);
    press(Qt::Key_Return);
    // Amounts are shown right aligned in twelve characters with two decimals.
    EXPECT_EQ(text(RondoHin_frm::ListPriceBox), u"      150.00"_qs);
    type(u"85.5"_qs);
    press(Qt::Key_Return); // rate 1 proposes price 1
    // The proposal is the list price times the rate as a percentage: 150 × 85.5 / 100 = 128.25.
    EXPECT_EQ(text(RondoHin_frm::priceBox(1)), u"      128.25"_qs);
    ASSERT_EQ(focused(), screen->ebox(RondoHin_frm::priceBox(1)));
    press(Qt::Key_Return);
    type(u"90"_qs);
    press(Qt::Key_Return);
    // Rate 2 of 90 proposes 150 × 0.90 = 135.00 before 136 is typed over it.
    EXPECT_EQ(text(RondoHin_frm::priceBox(2)), u"      135.00"_qs);
    retype(u"136"_qs); // the proposal can be typed over
    // F10 saves from the middle of the price fields. Rates and prices never reached are stored as
    // 0, as Kake3 and STeika show below.
    press(Qt::Key_F10);
    EXPECT_TRUE(answers.allUsed());

    Recordset rs(db, u"SELECT * FROM Hin WHERE Code = '4901234567894'"_qs);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(u"Namae"_qs).toString(), u"特選牛乳"_qs);
    EXPECT_EQ(rs.field(u"Ryaku"_qs).toString(), u"ﾄｸｾﾝ"_qs);
    EXPECT_EQ(rs.field(u"Kana"_qs).toString(), u"とくせん"_qs);
    EXPECT_EQ(rs.field(u"TniCode"_qs).toInt(), 1);
    // Currency values print without trailing zeros, so 150.00 reads 150.
    EXPECT_EQ(rs.field(u"Teika"_qs).toCurrency().toString(), u"150"_qs);
    EXPECT_EQ(rs.field(u"Kake1"_qs).toCurrency().toString(), u"85.5"_qs);
    EXPECT_EQ(rs.field(u"Uri1"_qs).toCurrency().toString(), u"128.25"_qs);
    EXPECT_EQ(rs.field(u"Uri2"_qs).toCurrency().toString(), u"136"_qs);
    EXPECT_EQ(rs.field(u"Kake3"_qs).toCurrency().toString(), u"0"_qs);
    EXPECT_EQ(rs.field(u"STeika"_qs).toCurrency().toString(), u"0"_qs);

    // Saved: the window is empty again, ready for the next code.
    EXPECT_EQ(text(0), QString());
    EXPECT_EQ(focused(), screen->ebox(0));
    EXPECT_EQ(screen->mode()->text(), u"参照"_qs);

    // Found again: the first Enter shows it and stays, the second moves on.
    type(u"4901234567894"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(text(1), u"特選牛乳"_qs);
    EXPECT_EQ(text(RondoHin_frm::priceBox(1)), u"      128.25"_qs);
    EXPECT_EQ(screen->mode()->text(), u"参照"_qs);
    EXPECT_EQ(focused(), screen->ebox(0));
    // Moving on into the fields of a found product is what turns the mode from 参照 to 修正.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), screen->ebox(1));
    EXPECT_EQ(screen->mode()->text(), u"修正"_qs);
}

TEST_F(ProductScreenTest, theTaxRateClassIsStandardUntilChosenAndKeptWithTheProduct)
{
    type(u"123"_qs);
    press(Qt::Key_Return); // an existing product without a class: the standard rate
    QComboBox *rateClass = screen->cbox(RondoHin_frm::RateClassList);
    EXPECT_EQ(rateClass->currentText(), u"標準税率"_qs);
    // Exactly two classes are offered, so only the keys 1 and 2 can pick one.
    ASSERT_EQ(rateClass->count(), 2);
    // As in every choice list: 2 (main keyboard or keypad) is the second entry, 1 the first.
    rateClass->setFocus();
    press(Qt::Key_2);
    press(Qt::Key_Return);
    EXPECT_EQ(rateClass->currentText(), u"軽減税率"_qs);
    // After a choice, Enter jumps to the confirm field rather than to the next box.
    ASSERT_EQ(focused(), screen->RecField());
    rateClass->setFocus();
    press(Qt::Key_1, Qt::KeypadModifier);
    press(Qt::Key_Return);
    EXPECT_EQ(rateClass->currentText(), u"標準税率"_qs);
    rateClass->setFocus();
    press(Qt::Key_2, Qt::KeypadModifier);
    press(Qt::Key_Return);
    press(Qt::Key_Return); // in "確認": saves and clears
    // Keigen 1 is what is stored for the second entry, 軽減税率.
    EXPECT_EQ(db.scalar(u"SELECT Keigen FROM Hin WHERE Code = '0000000000123'"_qs).toInt(), 1);
    EXPECT_EQ(rateClass->currentText(), u"標準税率"_qs); // cleared for the next product
    // The save is told, with the product.
    EXPECT_EQ(screen->message()->text(), u"商品 123 コーヒー牛乳 を保存しました。"_qs);

    // Finding the product again reads the stored class back into the list.
    type(u"123"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(rateClass->currentText(), u"軽減税率"_qs);
}

TEST_F(ProductScreenTest, aShortCodeFindsItsPaddedProductAndShowsWithoutZeros)
{
    type(u"123"_qs);
    press(Qt::Key_Return);
    // The code box keeps the code as typed, without the padding zeros of the stored 0000000000123.
    EXPECT_EQ(text(0), u"123"_qs);
    EXPECT_EQ(text(1), u"コーヒー牛乳"_qs);
    // The unit list shows the name of unit 2, the TniCode stored with the product.
    EXPECT_EQ(screen->cbox(0)->currentText(), u"個"_qs);
    EXPECT_EQ(text(RondoHin_frm::ListPriceBox), u"      120.00"_qs);
    EXPECT_EQ(screen->lastShownCode(), u"123"_qs);

    // Up on the code only selects it.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), screen->ebox(0));
    EXPECT_EQ(screen->ebox(0)->selectedText(), u"123"_qs);
}

TEST_F(ProductScreenTest, f6PicksAProductFromTheListAndShowsIt)
{
    ModalAnswers answers;
    QString state;
    answers.then([&](QWidget *w) {
        auto *list = qobject_cast<Help_frm *>(w);
        // The list is opened with pState Hin, the table the seeded product is in.
        state = list->pState;
        // Enter in the kana box takes the first row, here the only product.
        QTest::keyClick(list->kana, Qt::Key_Return);
    });
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(state, u"Hin"_qs);
    EXPECT_EQ(text(0), u"123"_qs);
    EXPECT_EQ(text(1), u"コーヒー牛乳"_qs);
    EXPECT_EQ(screen->mode()->text(), u"参照"_qs);
}

TEST_F(ProductScreenTest, deleteRefusedWhileASlipOrAContractLineUsesTheProduct)
{
    // Each case pairs one row that refers to product 123 with the refusal message that row must
    // bring.
    const struct { const char16_t *use; const char16_t *message; } cases[] = {
        {u"INSERT INTO Dud (Dno, Eda, EigCode, HinCode) VALUES (1, 1, 1, '0000000000123')",
         u"この商品は伝票に存在するので、削除はできません。"},
        {u"INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag, PatCode) VALUES (5, 1, '0000000000123', 0, 1)",
         u"この商品は戸配先で使用中のため、削除できません。"},
    };
    for (const auto &c : cases) {
        db.execute(QString::fromUtf16(c.use));
        retype(u"123"_qs);
        press(Qt::Key_Return);
        ModalAnswers answers;
        QString message;
        answerAlert(answers, &message);
        // Remembered before F2, so the test can check that the refusal hands the keys back to the
        // same field.
        QWidget *field = focused();
        press(Qt::Key_F2);
        EXPECT_EQ(message, QString::fromUtf16(c.message));
        EXPECT_TRUE(answers.allUsed());
        EXPECT_FALSE(db.scalar(u"SELECT 1 FROM Hin WHERE Code = '0000000000123'"_qs).isNull());
        EXPECT_EQ(focused(), field); // the keys go on in the screen, in the field they were in
        // Both referring tables are emptied, so the next case and the final delete each see only
        // their own rows.
        db.execute(u"DELETE FROM Dud"_qs);
        db.execute(u"DELETE FROM PatTor"_qs);
    }

    // Unused, it goes after the question, which opens on "いいえ": Return alone keeps it.
    ModalAnswers answers;
    bool noSelected = false;
    // First F2: the question starts on its second option, and Return alone keeps the product.
    answers.then([&](QWidget *w) {
        noSelected = qobject_cast<Confirm_frm *>(w)->Option[1]->isChecked();
        QTest::keyClick(w, Qt::Key_Return);
    });
    answers.then([](QWidget *w) {
        QTest::keyClick(w, Qt::Key_Up); // はい
        QTest::keyClick(w, Qt::Key_Return);
    });
    press(Qt::Key_F2);
    EXPECT_TRUE(noSelected);
    EXPECT_FALSE(db.scalar(u"SELECT 1 FROM Hin WHERE Code = '0000000000123'"_qs).isNull());
    press(Qt::Key_F2);
    EXPECT_TRUE(answers.allUsed());
    // After the confirmed delete the row is gone and the code box is cleared.
    EXPECT_TRUE(db.scalar(u"SELECT 1 FROM Hin WHERE Code = '0000000000123'"_qs).isNull());
    EXPECT_EQ(text(0), QString());
}

TEST_F(ProductScreenTest, numbersTooLongForTheirFieldAreRefusedNotCut)
{
    ModalAnswers answers;
    type(u"55"_qs);
    press(Qt::Key_Return);
    // Code 55 is new. Three Enters pass the empty name, short name and kana, and the first unit is
    // set directly so that Enter reaches the list price.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Return);
    screen->cbox(0)->setCurrentIndex(0);
    press(Qt::Key_Return);
    ASSERT_EQ(focused(), screen->ebox(RondoHin_frm::ListPriceBox));

    // Twelve digits would show as 9,999,999.99's last twelve characters.
    QString message;
    answerAlert(answers, &message);
    type(u"123456789012"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(message, u"標準小売価格の桁数が多すぎます。"_qs);
    // The digits stay as typed and the cursor stays on the field, so nothing is cut to fit.
    EXPECT_EQ(focused(), screen->ebox(RondoHin_frm::ListPriceBox));
    EXPECT_EQ(text(RondoHin_frm::ListPriceBox), u"123456789012"_qs);

    // A proposal that does not fit its price field leaves the price as it was.
    retype(u"9999999"_qs);
    press(Qt::Key_Return);
    answerAlert(answers, &message);
    // Rate 999 would propose 9,999,999 × 9.99 = 99,899,990.01, more than the price field can show.
    // The price stays empty and the cursor stays on the rate.
    type(u"999"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(message, u"販売価格１の桁数が多すぎます。"_qs);
    EXPECT_EQ(text(RondoHin_frm::priceBox(1)), QString());
    EXPECT_EQ(focused(), screen->ebox(RondoHin_frm::rateBox(1)));

    // Saving checks every amount too.
    screen->ebox(RondoHin_frm::PurchasePriceBox)->setText(u"99999999"_qs);
    // The rate becomes 50, so the proposed price fits and the purchase price is the only amount
    // that is too long.
    retype(u"50"_qs);
    answerAlert(answers, &message);
    press(Qt::Key_F10);
    EXPECT_EQ(message, u"標準仕入価格の桁数が多すぎます。"_qs);
    // One refused amount means nothing is written for code 55.
    EXPECT_TRUE(db.scalar(u"SELECT 1 FROM Hin WHERE Code = '0000000000055'"_qs).isNull());
    EXPECT_TRUE(answers.allUsed());
}

} // namespace

namespace {

// Built with a menu widget as its parent, the screen must still be a top-level window and carry
// its own title.
TEST(MasterWindows, stayWindowsOfTheirOwnWhenTheMenuIsTheirParent)
{
    TempStore store;
    ScreenServices services(store.ctx);
    QWidget menu;
    RondoHin_frm product(services, &menu);
    EXPECT_TRUE(product.isWindow());
    EXPECT_EQ(product.windowTitle(), u"商品マスター"_qs);
}

} // namespace
