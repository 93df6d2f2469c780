/*
 * Drives the stop window (留守止め) for customer 1 with key presses, then checks the stops it saved
 * with ReadStops and what its list and status line show. Customer 1 has contracts for both milk
 * and coffee, so a stop of every product and a stop of one product affect generated slips
 * differently. Tests cover adding, editing and deleting stops, refusing bad ranges and overlaps,
 * and taking stopped days out of generated slips. They also cover the contract screen, which opens
 * this window with F8 and shows a coming stop in a label chosen from the fiscal year and the
 * screen's today.
 */
#include "billing/ChangedLines.h"
#include "billing/SlipGeneration.h"
#include "billing/StoppedLines.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "masters/DeliveryStops.h"
#include "masters/screens/RondoPat_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RondoRusu_frm.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace ScreenKeys;
using BillingRows::yen;

namespace {

const QString milk = u"0000000000123"_qs;
const QString coffee = u"0000000000456"_qs;

// Customer 1 closing on the 31st with daily milk and coffee; the stops window on customer 1.
class RondoRusuFrmTest : public ::testing::Test
{
protected:
    // Fresh store per test: customer 1 closing on the 31st, milk at 110 and coffee at 150, each
    // with a contract row.
    void SetUp() override
    {
        Database &d = db();
        BillingRows::addCustomer(d, {.code = 1, .closingDay = 31, .name = u"山田商店"_qs});
        BillingRows::addProduct(d, milk, u"牛乳"_qs, yen(110));
        BillingRows::addProduct(d, coffee, u"コーヒー"_qs, yen(150));
        BillingRows::addPattern(d, 1, u"01010101010101"_qs);
        BillingRows::addContract(d, 1, 1, milk, 1);
        BillingRows::addContract(d, 1, 2, coffee, 1);
    }

    void open()
    {
        // Opened with empty StoppedSlipLines. Tests that need saved stops or generated slips
        // create them before this call.
        window = std::make_unique<RondoRusu_frm>(services, 1, StoppedSlipLines());
        ScaleForm(window.get(), store.ctx.settings);
        showActive(window.get());
    }

    // Types a stop into the four fields from 開始日 and saves it with Return on 備考.
    void typeStop(const QString &first, const QString &last, const QString &product = QString())
    {
        // Four Returns cover 開始日, 終了日, 商品 and 備考, with the note left as it is; that last Return
        // saves. An empty product means the stop covers every product, listed as 全商品.
        ASSERT_EQ(focused(), window->field(RondoRusu_frm::First));
        retype(first);
        press(Qt::Key_Return);
        retype(last);
        press(Qt::Key_Return);
        retype(product);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    }

    Database &db() { return store.db(); }

    // After a save the cursor is in the list: F1 starts the next stop in 開始日.
    void focusStopFields()
    {
        press(Qt::Key_F1);
        ASSERT_EQ(focused(), window->field(RondoRusu_frm::First));
    }

    // Declared before services, which is built from store.ctx. Members initialise in declaration
    // order and are destroyed in reverse, so this order must stay.
    TempStore store;
    ScreenServices services{store.ctx};
    std::unique_ptr<RondoRusu_frm> window;
};

} // namespace

TEST_F(RondoRusuFrmTest, AddsChangesAndDeletesFromTheKeyboard)
{
    open();
    EXPECT_EQ(window->windowTitle().trimmed(), u"留守止め"_qs);
    EXPECT_EQ(window->modeLabel()->text(), u"新規"_qs);
    typeStop(u"20100803"_qs, u"20100810"_qs);
    ASSERT_EQ(ReadStops(db(), 1).size(), 1u);
    EXPECT_EQ(ReadStops(db(), 1).front().last, QDate(2010, 8, 10));
    EXPECT_EQ(window->status()->text(), u"保存しました。"_qs);
    EXPECT_EQ(window->list()->rowCount(), 1);
    // No product was typed, so the third column reads 全商品.
    EXPECT_EQ(window->list()->item(0, 2)->text(), u"全商品"_qs);
    EXPECT_EQ(focused(), window->list());

    // A second, earlier stop of one product lists first (date order).
    press(Qt::Key_F1);
    // A coffee-only stop, entered by its short code 456.
    typeStop(u"20100701"_qs, u"20100702"_qs, u"456"_qs);
    ASSERT_EQ(window->list()->rowCount(), 2);
    EXPECT_EQ(window->list()->item(0, 0)->text(), u"2010/07/01"_qs);
    EXPECT_EQ(window->list()->item(0, 2)->text(), u"456 コーヒー"_qs);

    // Change the August stop: Down to it, Return, a later last day, save with F10.
    window->list()->setCurrentCell(0, 0);
    // Row 0 is the July stop; Down selects the August stop, and Return loads it in 訂正 mode.
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(window->modeLabel()->text(), u"訂正"_qs);
    EXPECT_EQ(window->field(RondoRusu_frm::First)->text(), u"20100803"_qs);
    // Return moves from 開始日 to 終了日. retype replaces the last day, and F10 saves without passing 商品
    // and 備考.
    press(Qt::Key_Return);
    retype(u"20100812"_qs);
    press(Qt::Key_F10);
    ASSERT_EQ(ReadStops(db(), 1).size(), 2u);
    EXPECT_EQ(ReadStops(db(), 1).back().last, QDate(2010, 8, 12));
    EXPECT_TRUE(window->changed());

    // Delete the July stop with F2 in the list, after the question.
    window->list()->setCurrentCell(0, 0);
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
    // The question gives the range as month/day without year, joined by ～.
    EXPECT_TRUE(question.contains(u"7/1～7/2"_qs)) << question.toStdString();
    EXPECT_EQ(window->status()->text(), u"7/1～7/2 の留守止めを削除しました。"_qs);
    ASSERT_EQ(ReadStops(db(), 1).size(), 1u);
    EXPECT_EQ(ReadStops(db(), 1).front().first, QDate(2010, 8, 3));
}

struct RefusedCase
{
    const char *name;
    const char16_t *first;
    const char16_t *last;
    const char16_t *product;
    const char16_t *message;
    RondoRusu_frm::Field field;
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class RondoRusuRefusalTest : public RondoRusuFrmTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// LastBeforeFirst leaves the cursor on 終了日. OverlapSameProduct puts a milk stop of 8/5 to 8/20
// over the 8/3 to 8/10 milk stop saved in the test, and sends the cursor back to 開始日.
INSTANTIATE_TEST_SUITE_P(Cases, RondoRusuRefusalTest,
                         ::testing::Values(RefusedCase{"LastBeforeFirst", u"20100810", u"20100803", u"",
                                                       u"終了日が開始日より前です。", RondoRusu_frm::Last},
                                           RefusedCase{"OverlapSameProduct", u"20100805", u"20100820", u"123",
                                                       u"他の留守止め（8/3～8/10）と期間が重なっています。",
                                                       RondoRusu_frm::First}));

TEST_P(RondoRusuRefusalTest, ShowsTheMessageKeepsTheFieldsAndSavesNothing)
{
    const RefusedCase &c = GetParam();
    // Saved before the window opens; the overlap case collides with this milk stop.
    SaveStop(db(), DeliveryStop{1, QDate(2010, 8, 3), QDate(2010, 8, 10), milk, QString()});
    open();
    // A stop saved first: the status line says so ...
    press(Qt::Key_F1);
    // A September stop of all products is saved first, so the status line holds 保存しました。 before the
    // refused attempt. It shares no days with the August milk stop.
    typeStop(u"20100901"_qs, u"20100902"_qs);
    ASSERT_EQ(window->status()->text(), u"保存しました。"_qs);
    focusStopFields();
    ModalAnswers answers;
    QString text;
    answerAlert(answers, &text);
    typeStop(QString::fromUtf16(c.first), QString::fromUtf16(c.last), QString::fromUtf16(c.product));
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, QString::fromUtf16(c.message));
    // ... and of the refused one that nothing was saved, not what became of the one before.
    EXPECT_EQ(window->status()->text(), u"保存していません。"_qs + QString::fromUtf16(c.message));
    EXPECT_EQ(focused(), window->field(c.field));
    // The refused dates stay in the fields for correction.
    EXPECT_EQ(window->field(RondoRusu_frm::First)->text(), QString::fromUtf16(c.first));
    // Two stops remain, the August milk stop and the September one; the refused attempt added
    // nothing.
    EXPECT_EQ(ReadStops(db(), 1).size(), 2u);
}

// August slips exist before the window opens, so saving a stop inside August asks whether to take
// the stopped days' lines out.
TEST_F(RondoRusuFrmTest, StopOverGeneratedSlipsOffersToTakeTheLinesOut)
{
    GenerateSlips(store.ctx, {8, 31, 0});
    open();
    ModalAnswers answers;
    QString question;
    answers.then([&question](QWidget *w) {
        auto *ask = qobject_cast<Confirm_frm *>(w);
        ASSERT_NE(ask, nullptr);
        question = ask->Frame->title();
        press(Qt::Key_Return, Qt::NoModifier, w); // 外す
    });
    typeStop(u"20100803"_qs, u"20100810"_qs, u"456"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(question.startsWith(u"作成済みの伝票があります。"_qs)) << question.toStdString();
    // 8/3 to 8/10 inclusive is 8 days, so 8 coffee lines are removed.
    EXPECT_EQ(window->status()->text(), u"留守止めの日の明細 8 件を伝票から外しました。"_qs);
    // August Gaku: 31 milk days at 110 plus 31 − 8 = 23 coffee days at 150, 3410 + 3450 = 6860.
    EXPECT_EQ(BillingRows::ledger(db(), 1, 8, u"Gaku"_qs), yen(31 * 110 + 23 * 150));

    // Another stop, left in the slips: "残す".
    ModalAnswers keep;
    // Down then Return picks the second button, 残す.
    keep.then([](QWidget *w) {
        press(Qt::Key_Down, Qt::NoModifier, w);
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
    press(Qt::Key_F1);
    // A one-day milk stop on 8/20. The slips stay as they were, so the total still counts that
    // day.
    typeStop(u"20100820"_qs, u"20100820"_qs, u"123"_qs);
    EXPECT_TRUE(keep.allUsed());
    EXPECT_EQ(window->status()->text(), u"作成済みの伝票は元のままです。"_qs);
    EXPECT_EQ(BillingRows::ledger(db(), 1, 8, u"Gaku"_qs), yen(31 * 110 + 23 * 150));
}

TEST_F(RondoRusuFrmTest, ContractScreenOpensTheStopsWithF8AndShowsTheStopAhead)
{
    SaveStop(db(), DeliveryStop{1, QDate(2010, 8, 3), QDate(2010, 8, 10), QString(), QString()});
    RondoPat_frm form(services, StoppedSlipLines(), ChangedSlipLines());
    // Fixes the screen's today at 7/20, which makes the 8/3 to 8/10 stop the one ahead and puts it
    // in the label.
    form.setToday(QDate(2010, 7, 20));
    ScaleForm(&form, store.ctx.settings);
    showActive(&form);
    type(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_EQ(form.stopLabel()->text(), u"留守止め: 8/3～8/10"_qs);
    QStringList buttons;
    for (QPushButton *b : form.findChildren<QPushButton *>())
        buttons << b->text();
    EXPECT_TRUE(buttons.contains(u"留守止め(F8)"_qs));

    ModalAnswers answers;
    answers.then([](QWidget *w) {
        auto *stops = qobject_cast<RondoRusu_frm *>(w);
        ASSERT_NE(stops, nullptr);
        EXPECT_EQ(stops->list()->rowCount(), 1);
        // Delete the stop, answering the question in a nested step, and close.
        ModalAnswers inner;
        // Queued inside the outer handler, because the delete question opens while the stop window
        // is itself modal; Return answers it.
        inner.then([](QWidget *ask) { press(Qt::Key_Return, Qt::NoModifier, ask); });
        press(Qt::Key_F2, Qt::NoModifier, stops->list());
        EXPECT_TRUE(inner.allUsed());
        press(Qt::Key_Escape, Qt::NoModifier, stops->list());
    });
    press(Qt::Key_F8);
    EXPECT_TRUE(answers.allUsed());
    // After the stop window closes, the label is empty and the store holds no stops.
    EXPECT_TRUE(form.stopLabel()->text().isEmpty());
    EXPECT_TRUE(ReadStops(db(), 1).empty());
}

// The red label shows the stop that touches the billing month the office works on (the
// customer closes on the 31st: the calendar month of "today", in the store's fiscal 2010), or
// else the next one; a day outside the fiscal year with its year.
TEST_F(RondoRusuFrmTest, TheStopLabelShowsTheStopOfTheWorkingMonthWithItsYearWhenNeeded)
{
    // Each case runs on the same fixture store. StartedEarlierInTheMonth shows the July stop over
    // the later August one. TheStoresYearNotTheClocks uses a 2026 today, yet the working month
    // still falls in the store's fiscal 2010. NextFiscalYear has an April 2011 stop past that
    // year, so the label carries the years. AllOver has a June stop that ended before the July
    // month, so the label stays empty.
    const struct
    {
        const char *name;
        std::vector<DeliveryStop> stops;
        QDate today;
        const char16_t *label;
    } cases[] = {
        {"StartedEarlierInTheMonth",
         {{1, QDate(2010, 7, 1), QDate(2010, 7, 5), QString(), QString()},
          {1, QDate(2010, 8, 3), QDate(2010, 8, 10), QString(), QString()}},
         QDate(2010, 7, 20),
         u"留守止め: 7/1～7/5"},
        {"TheNextOneAfterTheMonth", {{1, QDate(2010, 8, 3), QDate(2010, 8, 10), QString(), QString()}},
         QDate(2010, 7, 20), u"留守止め: 8/3～8/10"},
        {"TheStoresYearNotTheClocks", {{1, QDate(2010, 7, 1), QDate(2010, 7, 5), QString(), QString()}},
         QDate(2026, 7, 10), u"留守止め: 7/1～7/5"},
        {"NextFiscalYear", {{1, QDate(2011, 4, 5), QDate(2011, 4, 8), QString(), QString()}}, QDate(2010, 7, 20),
         u"留守止め: 2011/4/5～2011/4/8"},
        {"AllOver", {{1, QDate(2010, 6, 1), QDate(2010, 6, 5), QString(), QString()}}, QDate(2010, 7, 20), u""},
    };
    for (const auto &c : cases) {
        // Clears the stops between cases, since all cases share one store.
        db().execute(u"DELETE FROM Rusu"_qs);
        for (const DeliveryStop &stop : c.stops)
            SaveStop(db(), stop);
        // A new contract screen for each case, built after that case's stops are saved.
        RondoPat_frm form(services, StoppedSlipLines(), ChangedSlipLines());
        form.setToday(c.today);
        showActive(&form);
        type(u"1"_qs);
        press(Qt::Key_Return);
        EXPECT_EQ(form.stopLabel()->text(), QString::fromUtf16(c.label)) << c.name;
    }
}

TEST_F(RondoRusuFrmTest, Screenshot)
{
    // Saves two screenshots when RONDO_SHOTS names a folder, and skips the test otherwise.
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    SaveStop(db(), DeliveryStop{1, QDate(2010, 7, 1), QDate(2010, 7, 2), coffee, u"旅行"_qs});
    SaveStop(db(), DeliveryStop{1, QDate(2010, 8, 3), QDate(2010, 8, 10), QString(), u"帰省"_qs});
    open();
    // Selects row 1, the August stop.
    window->list()->setCurrentCell(1, 0);
    // mkpath creates the folder and any missing parents, and succeeds when the folder already
    // exists.
    QDir().mkpath(folder);
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(u"RondoRusu_frm.png"_qs)));
    RondoPat_frm form(services, StoppedSlipLines(), ChangedSlipLines());
    form.setToday(QDate(2010, 7, 20));
    ScaleForm(&form, store.ctx.settings);
    showActive(&form);
    type(u"1"_qs);
    press(Qt::Key_Return);
    EXPECT_TRUE(form.grab().save(QDir(folder).filePath(u"RondoPat_frm_stop.png"_qs)));
}
