/*
 * Drives the one-off change window (臨時変更) for customer 1 with simulated key presses, then checks
 * what it stored with ReadDayChanges and what its list, status line and mode label show. Each test
 * gets a fresh TempStore from SetUp and opens the window with open(). It then types through 日付,
 * 商品, 数量 and 備考 in that order. Modal dialogs raised along the way are answered by callbacks queued
 * on ModalAnswers before the key that opens them. Later tests cover refused input through a
 * parameterised suite, changes in a month whose slips already exist, and reaching the window from
 * the contract screen with F7.
 */
#include "billing/ChangedLines.h"
#include "billing/SlipGeneration.h"
#include "billing/StoppedLines.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "masters/DayChanges.h"
#include "masters/screens/RondoPat_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RondoRinji_frm.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;
using BillingRows::yen;

namespace {

// Full product codes. The tests type only the short forms "123" and "456", and the stored
// DayChange in the first test shows that the window resolves the short form to these.
const QString milk = u"0000000000123"_qs;
const QString coffee = u"0000000000456"_qs;

// Customer 1 closing on the 31st with daily milk; coffee is in no contract. The change window
// on customer 1.
class RondoRinjiFrmTest : public ::testing::Test
{
protected:
    // Runs before each test on an empty temporary store: one customer, two priced products,
    // pattern 1 and a contract row for milk only, so coffee exists as a product but has no
    // contract.
    void SetUp() override
    {
        Database &d = db();
        BillingRows::addCustomer(d, {.code = 1, .closingDay = 31, .name = u"山田商店"_qs});
        BillingRows::addProduct(d, milk, u"牛乳"_qs, yen(110));
        BillingRows::addProduct(d, coffee, u"コーヒー"_qs, yen(150));
        BillingRows::addPattern(d, 1, u"01010101010101"_qs);
        BillingRows::addContract(d, 1, 1, milk, 1);
    }

    // Builds the window for customer 1 with an empty ChangedSlipLines, scales it from the store
    // settings and shows it active. Each test calls this itself, and the slip test generates its
    // slips before the call.
    void open()
    {
        window = std::make_unique<RondoRinji_frm>(services, 1, ChangedSlipLines());
        ScaleForm(window.get(), store.ctx.settings);
        showActive(window.get());
    }

    // Types a change into the four fields from 日付 and saves it with Return on 備考.
    void typeChange(const QString &date, const QString &product, const QString &quantity,
                    const QString &note = QString())
    {
        // A failed ASSERT in a void helper returns only from the helper, so typing stops but the
        // calling test carries on and reports the failure.
        ASSERT_EQ(focused(), window->field(RondoRinji_frm::Date));
        // Return after each field moves on. The Return on the last field, 備考, is the one that
        // saves, so an empty note still costs one Return.
        for (const QString &text : {date, product, quantity, note}) {
            retype(text);
            press(Qt::Key_Return);
        }
    }

    Database &db() { return store.db(); }

    // Declared before services, which is built from store.ctx. Members initialise in declaration
    // order and are destroyed in reverse, so window goes first and store last; this order must
    // stay.
    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<RondoRinji_frm> window;
};

} // namespace

TEST_F(RondoRinjiFrmTest, AddsChangesAndDeletesFromTheKeyboard)
{
    open();
    EXPECT_EQ(window->windowTitle().trimmed(), u"臨時変更"_qs);
    EXPECT_EQ(window->modeLabel()->text(), u"新規"_qs);
    typeChange(u"20100805"_qs, u"123"_qs, u"3"_qs, u"来客"_qs);
    // The short code 123 is stored as the full milk code, together with the typed quantity and
    // note.
    ASSERT_EQ(ReadDayChanges(db(), 1), (std::vector<DayChange>{{1, QDate(2010, 8, 5), milk, 3, u"来客"_qs}}));
    EXPECT_EQ(window->status()->text(), u"保存しました。"_qs);
    // After a save the cursor lands in the list, so the next step presses F1 before typing a new
    // entry.
    EXPECT_EQ(focused(), window->list());

    // An earlier extra delivery lists first (date order).
    press(Qt::Key_F1);
    // Coffee has no contract yet is accepted as an extra delivery; 8/1 sorts above the 8/5 milk
    // row.
    typeChange(u"20100801"_qs, u"456"_qs, u"2"_qs);
    ASSERT_EQ(window->list()->rowCount(), 2);
    EXPECT_EQ(window->list()->item(0, 0)->text(), u"2010/08/01"_qs);
    EXPECT_EQ(window->list()->item(0, 1)->text(), u"456 コーヒー"_qs);
    EXPECT_EQ(window->list()->item(0, 2)->text(), u"2"_qs);

    // Change the milk's quantity: Down to it, Return, Down to 数量, 0, save with F10.
    window->list()->setCurrentCell(0, 0);
    // From row 0 (8/1 coffee), Down selects row 1, the 8/5 milk change. Return loads it in 訂正 mode
    // with the cursor on 日付.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(window->modeLabel()->text(), u"訂正"_qs);
    EXPECT_EQ(window->field(RondoRinji_frm::Date)->text(), u"20100805"_qs);
    EXPECT_EQ(window->productName()->text(), u"牛乳"_qs);
    // Two Downs move from 日付 through 商品 to 数量. F10 then saves from 数量 without passing 備考.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    retype(u"0"_qs);
    press(Qt::Key_F10);
    // Still two rows, so the edit replaced the milk change instead of adding one. back() is
    // expected to be the edited milk row, now quantity 0 with its note kept.
    ASSERT_EQ(ReadDayChanges(db(), 1).size(), 2u);
    EXPECT_EQ(ReadDayChanges(db(), 1).back().quantity, 0);
    EXPECT_EQ(ReadDayChanges(db(), 1).back().note, u"来客"_qs);

    // Delete the coffee with F2 in the list, after the question.
    window->list()->setCurrentCell(0, 0);
    // Runs when the confirmation dialog opens: it records the frame title and presses Return,
    // which confirms the delete.
    ModalAnswers answers;
    QString question;
    answers.then([&question](QWidget *w) {
        auto *ask = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(ask, nullptr);
        question = ask->Frame->title();
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F2, Qt::NoModifier, window->list());
    EXPECT_TRUE(answers.allUsed());
    // The question gives the date as month/day without year, and the product as code plus name.
    EXPECT_TRUE(question.contains(u"8/1 の臨時変更（456 コーヒー）"_qs)) << question.toStdString();
    EXPECT_EQ(window->status()->text(), u"8/1 の臨時変更を削除しました。"_qs);
    ASSERT_EQ(ReadDayChanges(db(), 1).size(), 1u);
    EXPECT_EQ(ReadDayChanges(db(), 1).front().product, milk);

    // Escape in the list closes the window.
    press(Qt::Key_Escape, Qt::NoModifier, window->list());
    EXPECT_FALSE(window->isVisible());
}

// Return on 日付 moves to 商品, where F6 opens the product help list. Return on its kana field takes
// the first product in code order, milk (123 before 456), and the cursor comes back to 商品.
TEST_F(RondoRinjiFrmTest, F6InTheProductFieldPicksFromTheProductList)
{
    open();
    retype(u"20100805"_qs);
    press(Qt::Key_Return);
    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *products = qobject_cast<Help_frm *>(w);
        ASSERT_NE(products, nullptr);
        QTest::keyClick(products->kana, Qt::Key_Return); // the first product, in code order
    });
    press(Qt::Key_F6);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(window->productName()->text(), u"牛乳"_qs);
    EXPECT_EQ(focused(), window->field(RondoRinji_frm::Product));
}

// One refused entry: the text typed into each field, the expected alert message and the field the
// cursor must stay on.
struct RefusedChange
{
    const char *name;
    const char16_t *date;
    const char16_t *product;
    const char16_t *quantity;
    const char16_t *message;
    RondoRinji_frm::Field field;
};

// Lets gtest print a case by its name instead of dumping its raw pointers.
void PrintTo(const RefusedChange &c, std::ostream *os)
{
    *os << c.name;
}

class RondoRinjiRefusalTest : public RondoRinjiFrmTest, public ::testing::WithParamInterface<RefusedChange>
{
};

// Each case has one bad field among otherwise valid input. 20110401 lies past the store's fiscal
// year. The lambda names each generated test after its case, such as NotADate.
INSTANTIATE_TEST_SUITE_P(
    Cases, RondoRinjiRefusalTest,
    ::testing::Values(
        RefusedChange{"NotADate", u"20100832", u"123", u"1", u"日付を yyyymmdd の日付で入力してください。",
                    RondoRinji_frm::Date},
        RefusedChange{"OutsideTheFiscalYear", u"20110401", u"123", u"1", u"日付が年度の範囲外です。", RondoRinji_frm::Date},
        RefusedChange{"UnknownProduct", u"20100805", u"999", u"1", u"商品が登録されていません。", RondoRinji_frm::Product},
        RefusedChange{"NoProduct", u"20100805", u"", u"1", u"商品が登録されていません。", RondoRinji_frm::Product},
        RefusedChange{"NotAQuantity", u"20100805", u"123", u"-1", u"数量は 0～99 で入力してください。",
                    RondoRinji_frm::Quantity},
        RefusedChange{"NoQuantity", u"20100805", u"123", u"", u"数量は 0～99 で入力してください。",
                    RondoRinji_frm::Quantity}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_P(RondoRinjiRefusalTest, ShowsTheMessageKeepsTheFieldAndSavesNothing)
{
    const RefusedChange &c = GetParam();
    open();
    ModalAnswers answers;
    QString text;
    // Queues a handler for the alert that captures its message into text.
    answerAlert(answers, &text);
    ASSERT_EQ(focused(), window->field(RondoRinji_frm::Date));
    // Feeds the fields in order. After each Return the loop stops as soon as the alert has been
    // answered, so fields after the refused one are never typed. The final empty string is the
    // note, whose Return runs the save-time checks.
    for (const char16_t *typed : {c.date, c.product, c.quantity, u""}) {
        retype(QString::fromUtf16(typed));
        press(Qt::Key_Return);
        if (answers.allUsed())
            break; // refused where it was typed, or by the save on 備考
    }
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, QString::fromUtf16(c.message));
    EXPECT_EQ(focused(), window->field(c.field));
    // Whatever the case, nothing reaches the table.
    EXPECT_TRUE(ReadDayChanges(db(), 1).empty());
}

// August slips are generated before the window opens, so saving an August change asks whether to
// write it into them.
TEST_F(RondoRinjiFrmTest, ChangeOverGeneratedSlipsOffersToWriteItIntoThem)
{
    GenerateSlips(store.ctx, {8, 31, 0});
    open();
    ModalAnswers answers;
    QString question;
    answers.then([&question](QWidget *w) {
        auto *ask = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(ask, nullptr);
        question = ask->Frame->title();
        press(Qt::Key_Return, Qt::NoModifier, w); // 書き込む
    });
    typeChange(u"20100805"_qs, u"456"_qs, u"2"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(question.startsWith(u"8/5 の月は伝票を作成済みです。"_qs)) << question.toStdString();
    EXPECT_EQ(window->status()->text(), u"8/5 の伝票に臨時変更を書き込みました。"_qs);
    // August Gaku: 31 milk days at 110 plus the 2 coffees at 150 written in, 3410 + 300 = 3710.
    EXPECT_EQ(BillingRows::ledger(db(), 1, 8, u"Gaku"_qs), yen(31 * 110 + 2 * 150));

    // Another change, left out of the slips: "書き込まない".
    ModalAnswers keep;
    // Down moves the dialog to its second button, 書き込まない, and Return takes it.
    keep.then([](QWidget *w) {
        press(Qt::Key_Down, Qt::NoModifier, w);
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F1);
    typeChange(u"20100806"_qs, u"123"_qs, u"0"_qs);
    EXPECT_TRUE(keep.allUsed());
    EXPECT_EQ(window->status()->text(), u"作成済みの伝票は元のままです。"_qs);
    // The total stays 3710 although the 8/6 milk change to 0 is stored; the table holds both
    // changes.
    EXPECT_EQ(BillingRows::ledger(db(), 1, 8, u"Gaku"_qs), yen(31 * 110 + 2 * 150));
    EXPECT_EQ(ReadDayChanges(db(), 1).size(), 2u);
}

TEST_F(RondoRinjiFrmTest, ContractScreenOpensTheChangesWithF7)
{
    // The contract screen is built with empty line sets. Typing 1 and Return loads customer 1;
    // after that a 臨時変更(F7) button exists, and F7 opens the change window modally.
    RondoPat_frm form(services, StoppedSlipLines(), ChangedSlipLines());
    ScaleForm(&form, store.ctx.settings);
    showActive(&form);
    type(u"1"_qs);
    press(Qt::Key_Return);
    QStringList buttons;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(u"臨時変更(F7)"_qs));

    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *changes = qobject_cast<RondoRinji_frm *>(w);
        ASSERT_NE(changes, nullptr);
        EXPECT_EQ(changes->windowTitle().trimmed(), u"臨時変更"_qs);
        // Escape on 日付 closes the change window, which returns control to the F7 press.
        press(Qt::Key_Escape, Qt::NoModifier, changes->field(RondoRinji_frm::Date));
    });
    press(Qt::Key_F7);
    EXPECT_TRUE(answers.allUsed());
}
