/*
 * Drives the slip generation window with real keystrokes against a temporary store, then checks
 * its fields, focus moves, alerts and the rows a run writes. The fixture opens a fresh window for
 * each test. Helpers seed products, delivery patterns, customers and contracts, and fill the four
 * entry fields. Another helper presses Return in the confirm field while a queued modal answer
 * captures the alert text and icon. Three parameterised suites tabulate opening defaults,
 * fiscal-range checks and refusals; each prints under its case name. The plain tests cover
 * customer lookup and F6 help, full runs and their summaries, rollback on a store failure, Escape,
 * and layout.
 */
#include "billing/screens/RondoDur_frm.h"
#include "framework/screens/Alert_frm.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "print/ReportFonts.h"
#include "support/BillingRows.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStyle>
#include <gtest/gtest.h>
#include <ostream>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

const QString milk = u"0000000000001"_qs;    // 110 yen
const QString yogurt = u"0000000000002"_qs;  // 80 yen
const QString monThu = u"00020000020000"_qs; // two on Monday and Thursday
const QString everyDay = u"01010101010101"_qs;

// A fiscal-2010 store from April (periods 201004 to 201103) with the generation window open
// and active. The window's defaults are set for a fixed day, so the tests do not depend on
// today's date.
class RondoDurFrmTest : public ::testing::Test
{
protected:
    // Builds the window for each test and marks it to delete itself on close, so a successful run
    // that closes it turns `screen` null through the QPointer. setDefaults runs before showActive
    // so the fields hold fixed values when focus arrives.
    void SetUp() override
    {
        screen = new RondoDur_frm(services);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->setDefaults(QDate(2010, 6, 10));
        showActive(screen);
    }
    // Deleting through data() covers both endings: if the window has already deleted itself, the
    // QPointer gives null and the delete does nothing.
    void TearDown() override { delete screen.data(); }

    Database &db() { return store.db(); }
    // Reads the first column of the first row as an int; used for COUNT, MIN and the slip counter
    // column alike.
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    // Two customers of closing day 20 with contracts, one of class 2 that a run for all
    // customers leaves out.
    void addBusiness()
    {
        // Product prices feed the ledger checks: 110 yen milk and 80 yen yogurt.
        addProduct(db(), milk, u"牛乳"_qs, yen(110));
        addProduct(db(), yogurt, u"ヨーグルト"_qs, yen(80));
        addPattern(db(), 1, monThu);
        addPattern(db(), 2, everyDay);
        addCustomer(db(), {.code = 1, .closingDay = 20, .name = u"山田商店"_qs});
        // Customer 1 takes milk on pattern 1 and customer 2 yogurt on pattern 2. From 21 May to 20
        // June that gives 4 Mondays plus 4 Thursdays, 8 slips, and 31 daily slips: the counts the
        // run test expects.
        addContract(db(), 1, 1, milk, 1);
        addCustomer(db(), {.code = 2, .closingDay = 20, .name = u"鈴木牛乳店"_qs});
        addContract(db(), 2, 1, yogurt, 2);
        addCustomer(db(), {.code = 3, .closingDay = 20, .classCode = 2, .name = u"別区分"_qs});
        addContract(db(), 3, 1, milk, 2);
        // Customer 4 closes on the 25th, so a run for closing day 20 passes it over; the lookup
        // test uses it to show the closing day following the chosen customer.
        addCustomer(db(), {.code = 4, .closingDay = 25, .name = u"二十五日締"_qs});
        addContract(db(), 4, 1, milk, 2);
    }

    // Sets the texts directly, without key events, so no field's leave check runs; the values are
    // first checked when Return is pressed in the confirm field.
    void fill(const QString &year, const QString &month, const QString &closingDay, const QString &customer)
    {
        screen->ebox[RondoDur_frm::YearField]->setText(year);
        screen->ebox[RondoDur_frm::MonthField]->setText(month);
        screen->ebox[RondoDur_frm::ClosingDayField]->setText(closingDay);
        screen->ebox[RondoDur_frm::CustomerField]->setText(customer);
    }

    // Return in the confirm field; the alert that follows is read and closed. `icon` gets
    // the icon it showed: the information or the warning icon.
    QString confirmAndReadAlert(QStyle::StandardPixmap *icon = nullptr)
    {
        QString alert;
        ModalAnswers answers;
        // The answer is queued before the key press because the alert blocks in its own event loop
        // until answered.
        answerAlert(answers, &alert, icon);
        // Focus moves to RecField and the key goes to that widget explicitly, so Return acts as
        // the confirm key rather than a field's move-on.
        screen->RecField->setFocus();
        press(Qt::Key_Return, Qt::NoModifier, screen->RecField);
        // allUsed fails the test if the confirm step showed no alert at all.
        EXPECT_TRUE(answers.allUsed());
        return alert;
    }

    // Members initialise in declaration order, and services is built from store.ctx, so the store
    // must be declared first.
    TempStore store;
    ScreenServices services{store.ctx};
    // A guarded pointer, so tests can tell whether the window closed and deleted itself.
    QPointer<RondoDur_frm> screen;
};

// One row of the defaults table: settings to apply, the day given to setDefaults, and the expected
// year, month and era label texts.
struct DefaultsCase
{
    const char *name;
    int fiscalYear;
    int startMonth;
    int eraDisplay;
    int closingDay;
    QDate today;
    const char16_t *year;
    const char16_t *month;
    const char16_t *era;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const DefaultsCase &c, std::ostream *os)
{
    *os << c.name;
}

class RondoDurDefaultsTest : public RondoDurFrmTest, public ::testing::WithParamInterface<DefaultsCase>
{
};

// A parameterised case feeds one row of the defaults table through setDefaults a second time and
// checks every field it resets.
TEST_P(RondoDurDefaultsTest, OpeningFields)
{
    const DefaultsCase &c = GetParam();
    OperatingSettings &s = store.ctx.settings;
    s.FiscalYear = c.fiscalYear;
    s.FiscalStartMonth = c.startMonth;
    s.EraDisplay = c.eraDisplay;
    s.ClosingDay = c.closingDay;
    s.CustomerClass = 0;
    // A closing day typed before the call shows that setDefaults empties it again.
    screen->ebox[RondoDur_frm::ClosingDayField]->setText(u"15"_qs);
    screen->setDefaults(c.today);

    EXPECT_EQ(screen->ebox[RondoDur_frm::YearField]->text(), QString::fromUtf16(c.year));
    EXPECT_EQ(screen->ebox[RondoDur_frm::MonthField]->text(), QString::fromUtf16(c.month));
    EXPECT_EQ(screen->EraName->text(), QString::fromUtf16(c.era));
    EXPECT_TRUE(screen->ebox[RondoDur_frm::ClosingDayField]->text().isEmpty());
    EXPECT_TRUE(screen->ebox[RondoDur_frm::CustomerField]->text().isEmpty());
    // CustomerClass was set to 0 above; setDefaults puts it back to 1.
    EXPECT_EQ(s.CustomerClass, 1);
    EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::YearField]);
}

// With closing day 20, 19 June is still month 6 but 20 June is month 7. Closing on the 31st keeps
// 30 June in month 6. After 20 December the month is 1 and the year is raised to 2011 for an April
// start, but stays 2010 for a January start. Era display 1 shows the era year, 22 for 2010.
INSTANTIATE_TEST_SUITE_P(
    Table, RondoDurDefaultsTest,
    ::testing::Values(
        DefaultsCase{"BeforeClosingDayThisMonth", 2010, 4, 0, 20, QDate(2010, 6, 19), u"2010", u"6", u""},
        DefaultsCase{"OnClosingDayNextMonth", 2010, 4, 0, 20, QDate(2010, 6, 20), u"2010", u"7", u""},
        DefaultsCase{"MonthEndClosingStaysInTheMonth", 2010, 4, 0, 31, QDate(2010, 6, 30), u"2010", u"6", u""},
        DefaultsCase{"DecemberAfterClosingRaisesTheYear", 2010, 4, 0, 20, QDate(2010, 12, 25), u"2011", u"1", u""},
        DefaultsCase{"FebruaryBeforeAprilStartRaisesTheYear", 2010, 4, 0, 20, QDate(2011, 2, 5), u"2011", u"2", u""},
        DefaultsCase{"FiscalYearFromJanuaryIsNotRaised", 2010, 1, 0, 20, QDate(2010, 12, 25), u"2010", u"1", u""},
        DefaultsCase{"HeiseiEraYear", 2010, 4, 1, 20, QDate(2010, 6, 10), u"22", u"6", u"平成"},
        DefaultsCase{"HeiseiEraYearRaised", 2010, 4, 1, 20, QDate(2011, 1, 10), u"23", u"1", u"平成"},
        DefaultsCase{"ReiwaEraYear", 2026, 4, 1, 20, QDate(2026, 5, 21), u"8", u"6", u"令和"}),
    [](const auto &info) { return std::string(info.param.name); });

// One row of the range table: the era setting, the typed year and month, and whether the month
// field lets the cursor move on.
struct RangeCase
{
    const char *name;
    int eraDisplay;
    const char16_t *year;
    const char16_t *month;
    bool accepted;
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.name;
}

class RondoDurMonthRangeTest : public RondoDurFrmTest, public ::testing::WithParamInterface<RangeCase>
{
};

// The year is set silently, then the month is typed and left with Return so the month field's own
// leave check runs.
TEST_P(RondoDurMonthRangeTest, LeavingTheMonthChecksTheFiscalYear)
{
    const RangeCase &c = GetParam();
    store.ctx.settings.EraDisplay = c.eraDisplay;
    fill(QString::fromUtf16(c.year), QString(), QString(), QString());
    screen->ebox[RondoDur_frm::MonthField]->setFocus();
    type(QString::fromUtf16(c.month));
    press(Qt::Key_Return);
    if (c.accepted) {
        EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::ClosingDayField]);
    } else {
        EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::YearField]);
        EXPECT_TRUE(screen->message->text().contains(u"年度の範囲外"_qs)) << screen->message->text().toStdString();
    }
}

// Fiscal 2010 from April spans 2010/4 to 2011/3, so 2010/3 and 2011/4 fall outside. With era
// display, year 22 month 1 is January 2010, before the start, and a western year is refused.
INSTANTIATE_TEST_SUITE_P(Table, RondoDurMonthRangeTest,
                         ::testing::Values(RangeCase{"FirstMonth", 0, u"2010", u"4", true},
                                           RangeCase{"LastMonth", 0, u"2011", u"3", true},
                                           RangeCase{"MarchBeforeTheStart", 0, u"2010", u"3", false},
                                           RangeCase{"AprilAfterTheEnd", 0, u"2011", u"4", false},
                                           RangeCase{"EraJune", 1, u"22", u"6", true},
                                           RangeCase{"EraJanuaryOfTheNextYear", 1, u"23", u"1", true},
                                           RangeCase{"EraJanuaryBeforeTheStart", 1, u"22", u"1", false},
                                           RangeCase{"WesternYearWithEraDisplay", 1, u"2010", u"6", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RondoDurFrmTest, MonthOutsideOneToTwelveKeepsTheCursorAndUpWalksBack)
{
    // Covers too large, zero, empty and non-numeric input; each keeps the cursor in the month
    // field with the 1-to-12 message.
    for (const QString &month : {u"13"_qs, u"0"_qs, u""_qs, u"a"_qs}) {
        screen->ebox[RondoDur_frm::MonthField]->setText(month);
        screen->ebox[RondoDur_frm::MonthField]->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::MonthField]) << month.toStdString();
        EXPECT_TRUE(screen->message->text().contains(u"1 から 12"_qs));
    }
    // A good month walks on; Up walks back field by field and stops at the year.
    screen->ebox[RondoDur_frm::MonthField]->setText(u"6"_qs);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::ClosingDayField]);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::CustomerField]);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    // From the customer field: Up to the closing day, Up to the month, Backtab to the year.
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::YearField]);
    // Up in the first field leaves the cursor where it is.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), screen->ebox[RondoDur_frm::YearField]);
}

TEST_F(RondoDurFrmTest, CustomerCodeShowsTheNameAndTakesItsClosingDay)
{
    addBusiness();
    fill(u"2010"_qs, u"6"_qs, QString(), QString());
    QLineEdit *code = screen->ebox[RondoDur_frm::CustomerField];
    code->setFocus();
    // An empty code becomes 0 with the all-customers label, and the cursor goes on to the confirm
    // field.
    press(Qt::Key_Return); // empty: all customers
    EXPECT_EQ(code->text(), u"0"_qs);
    EXPECT_EQ(screen->CustomerName->text(), u"すべて"_qs);
    EXPECT_EQ(focused(), screen->RecField);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), code);

    // The full-width digit is turned into 4, and customer 4's closing day of 25 replaces the
    // closing day field.
    type(u"４"_qs); // full-width, as typed with the input method on
    press(Qt::Key_Return);
    EXPECT_EQ(code->text(), u"4"_qs);
    EXPECT_EQ(screen->CustomerName->text(), u"二十五日締"_qs);
    EXPECT_EQ(screen->ebox[RondoDur_frm::ClosingDayField]->text(), u"25"_qs);
    EXPECT_EQ(focused(), screen->RecField);

    // An unknown code is refused where it was typed.
    QString alert;
    {
        ModalAnswers answers;
        answerAlert(answers, &alert);
        code->setFocus();
        code->setText(u"99"_qs);
        press(Qt::Key_Return, Qt::NoModifier, code);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(alert, u"得意先コード 99 は登録されていません。"_qs);
    EXPECT_EQ(focused(), code);
    // A refused code also clears the name shown beside it.
    EXPECT_TRUE(screen->CustomerName->text().isEmpty());
}

TEST_F(RondoDurFrmTest, F6PutsThePickedCustomerInTheField)
{
    addBusiness();
    QLineEdit *code = screen->ebox[RondoDur_frm::CustomerField];
    code->setFocus();
    {
        ModalAnswers answers;
        // The help window must open with pState and pSup1 as shown; Down then Return picks its
        // second row.
        answers.then([&](QWidget *w) {
            auto *help = qobject_cast<Help_frm *>(w);
            ASSERT_NE(help, nullptr);
            EXPECT_EQ(help->pState, u"Tor"_qs);
            EXPECT_EQ(help->pSup1, u"1"_qs);
            QTest::keyClick(help->kana, Qt::Key_Down);
            QTest::keyClick(help->kana, Qt::Key_Return);
        });
        press(Qt::Key_F6);
        EXPECT_TRUE(answers.allUsed());
    }
    // The picked row is customer 2; the field gets the code, but the name and closing day wait for
    // Return.
    EXPECT_EQ(code->text(), u"2"_qs);
    EXPECT_EQ(focused(), code);
    EXPECT_TRUE(screen->CustomerName->text().isEmpty()); // the name follows on Return
    press(Qt::Key_Return);
    EXPECT_EQ(screen->CustomerName->text(), u"鈴木牛乳店"_qs);
    EXPECT_EQ(screen->ebox[RondoDur_frm::ClosingDayField]->text(), u"20"_qs);
}

TEST_F(RondoDurFrmTest, RunForAllCustomersMakesSlipsPostsThemAndCloses)
{
    addBusiness();
    // Office 1's counter starts at 100, so the first slip is numbered 100, and after 8 + 31 = 39
    // slips the counter stands at 139.
    db().execute(u"UPDATE Eig SET DurNo = 100 WHERE Code = 1"_qs);
    fill(u"2010"_qs, u"6"_qs, QString(), QString());
    screen->ebox[RondoDur_frm::ClosingDayField]->setFocus();
    type(u"20"_qs);
    press(Qt::Key_Return);
    // The closing day's Return moved the cursor to the customer field; this one leaves it empty,
    // meaning all customers.
    press(Qt::Key_Return); // empty customer: all
    ASSERT_EQ(focused(), screen->RecField);
    // SP_CustomBase is only a starting value; the helper must overwrite it with the icon the alert
    // showed.
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    const QString alert = confirmAndReadAlert(&icon);

    // 21 May to 20 June: customer 1 gets Mondays and Thursdays, customer 2 every day.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = 1"_qs), 8);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = 2"_qs), 31);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode IN (3, 4)"_qs), 0);
    EXPECT_EQ(count(u"SELECT MIN(Dno) FROM Dur"_qs), 100);
    EXPECT_EQ(count(u"SELECT DurNo FROM Eig WHERE Code = 1"_qs), 139);
    // The ledger run has posted them.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag <> 0"_qs), 0);
    // 8 slips of two 110-yen milks is 1760 yen; 31 slips of one 80-yen yogurt is 2480 yen.
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(8 * 220));
    EXPECT_EQ(ledger(db(), 2, 6, u"Gaku"_qs), yen(31 * 80));
    EXPECT_TRUE(hasHeader(db(), 1));
    EXPECT_TRUE(hasHeader(db(), 2));

    EXPECT_TRUE(alert.startsWith(u"伝票作成が終了しました。"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"6月度 2010/05/21～2010/06/20"_qs)) << alert.toStdString();
    // 39 slips with 39 lines: one line per slip, since each customer has one contract line.
    EXPECT_TRUE(alert.contains(u"得意先 2 件に伝票 39 枚、明細 39 行を作成しました。"_qs)) << alert.toStdString();
    EXPECT_EQ(icon, QStyle::SP_MessageBoxInformation);
    // With delete-on-close, the QPointer may already be null; either way the window is gone.
    EXPECT_TRUE(screen.isNull() || !screen->isVisible()); // closed (and deleted)
}

TEST_F(RondoDurFrmTest, SummarySaysWhatWasWrittenAndWarnsOfALineLeftOut)
{
    // Customer 1's only line names a product that was deleted; customer 2 gets its slips.
    addBusiness();
    // Customers 1, 3 and 4 order milk, but only customer 1 is in this run, so it alone loses its
    // slips and customer 2 still gets its 31.
    db().execute(u"DELETE FROM Hin WHERE Code = ?"_qs, {milk});
    fill(u"2010"_qs, u"6"_qs, u"20"_qs, QString());
    QStyle::StandardPixmap icon = QStyle::SP_CustomBase;
    QString alert = confirmAndReadAlert(&icon);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur WHERE TorCode = 1"_qs), 0);
    EXPECT_TRUE(alert.contains(u"得意先 1 件に伝票 31 枚、明細 31 行を作成しました。"_qs)) << alert.toStdString();
    // The customers whose contracts gave no slip are named, with code and name.
    EXPECT_TRUE(alert.contains(u"契約から伝票のできなかった得意先 1 件"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"\n　1 山田商店\n"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"商品マスターにない商品の契約明細 1 件は作成していません。"_qs)) << alert.toStdString();
    // The summary leaves out yen amounts of zero.
    EXPECT_FALSE(alert.contains(u"0円"_qs)) << alert.toStdString();
    // A line left out turns the information icon into a warning.
    EXPECT_EQ(icon, QStyle::SP_MessageBoxWarning);
}

// Of many customers without a slip the first ten are named and the rest counted.
TEST_F(RondoDurFrmTest, SummaryNamesTenCustomersWithoutSlipsAndCountsTheRest)
{
    addBusiness();
    // Twelve customers, 11 to 22, whose contracts start after the June period, so none gets a
    // slip; customer 1 still does because milk exists here.
    for (int code = 11; code <= 22; ++code) {
        addCustomer(db(), {.code = code, .closingDay = 20, .name = u"得意先%1"_qs.arg(code)});
        addContract(db(), code, 1, milk, 1, u"2011010120111231"_qs); // a contract that starts later
    }
    fill(u"2010"_qs, u"6"_qs, u"20"_qs, QString());
    const QString alert = confirmAndReadAlert();
    EXPECT_TRUE(alert.contains(u"契約から伝票のできなかった得意先 12 件"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"　11 得意先11\n"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"　20 得意先20\n"_qs)) << alert.toStdString();
    EXPECT_FALSE(alert.contains(u"得意先21"_qs)) << alert.toStdString();
    // Ten customers, 11 to 20, are listed; the remaining 2 are only counted.
    EXPECT_TRUE(alert.contains(u"　ほか 2 件"_qs)) << alert.toStdString();
}

TEST_F(RondoDurFrmTest, SummaryOfARunThatWroteNothingSaysSo)
{
    addBusiness();
    db().execute(u"DELETE FROM Hin WHERE Code = ?"_qs, {milk});
    // Only customer 1 is run, and its single contract line names the deleted product, so nothing
    // is written.
    fill(u"2010"_qs, u"6"_qs, u"20"_qs, u"1"_qs);
    const QString alert = confirmAndReadAlert();
    EXPECT_TRUE(alert.startsWith(u"作成した伝票はありません。"_qs)) << alert.toStdString();
    EXPECT_FALSE(alert.contains(u"作成しました"_qs)) << alert.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur"_qs), 0);
}

TEST_F(RondoDurFrmTest, RunForOneCustomerPassesOverAMonthThatHasSlips)
{
    addBusiness();
    // A hand-made slip in month 6 makes the run skip customer 1; the one Dur row afterwards is
    // this slip.
    addSlip(db(), 1, 1, QDate(2010, 6, 1));
    addSlipLine(db(), 1, 1, 1, 6, yen(500));
    fill(u"2010"_qs, u"6"_qs, u"20"_qs, u"1"_qs);
    const QString alert = confirmAndReadAlert();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur"_qs), 1);
    EXPECT_TRUE(alert.startsWith(u"作成した伝票はありません。"_qs)) << alert.toStdString();
    EXPECT_TRUE(alert.contains(u"既に伝票があるか契約のない得意先 1 件"_qs)) << alert.toStdString();
    // The hand-made line was waiting for the ledger; the run posted it.
    EXPECT_EQ(ledger(db(), 1, 6, u"Gaku"_qs), yen(500));
}

TEST_F(RondoDurFrmTest, StoreFailureMidRunKeepsNothingAndPutsTheEntryBack)
{
    addBusiness();
    // The second customer's slips cannot be written: the run fails after the first one.
    db().execute(u"CREATE TRIGGER refuse BEFORE INSERT ON Dud WHEN NEW.TorCode = 2 "
                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_qs);
    fill(u"2010"_qs, u"6"_qs, u"20"_qs, u"0"_qs);
    // Sets the label as the customer field would after its Return, so the test can check it is
    // shown again after the failure.
    screen->CustomerName->setText(u"すべて"_qs);
    const QString alert = confirmAndReadAlert();
    EXPECT_TRUE(alert.startsWith(u"伝票を作成できませんでした。データは元のままです。"_qs)) << alert.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur"_qs), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dud"_qs), 0);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    // A second Return must run for all customers again, not for the one last shown.
    EXPECT_EQ(screen->ebox[RondoDur_frm::CustomerField]->text(), u"0"_qs);
    EXPECT_EQ(screen->CustomerName->text(), u"すべて"_qs);
    // The busy cursor must be restored on the failure path too.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// One refusal row. `field` holds one of the window's field constants, with ConfirmField standing
// for RecField; `office` is 1 by default, the office whose counter exists.
struct RefusalCase
{
    const char *name;
    const char16_t *year;
    const char16_t *month;
    const char16_t *closingDay;
    const char16_t *customer;
    const char16_t *alert;
    int field;      // where the cursor stands afterwards
    int office = 1; // the sales office of the settings
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

class RondoDurRefusalTest : public RondoDurFrmTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(RondoDurRefusalTest, NothingRunsAndTheCursorGoesToTheField)
{
    const RefusalCase &c = GetParam();
    addBusiness();
    store.ctx.settings.SalesOfficeCode = c.office;
    fill(QString::fromUtf16(c.year), QString::fromUtf16(c.month), QString::fromUtf16(c.closingDay),
         QString::fromUtf16(c.customer));
    const QString alert = confirmAndReadAlert();
    EXPECT_EQ(alert, QString::fromUtf16(c.alert));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Dur"_qs), 0);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    // ConfirmField is not an index into ebox, so it maps to RecField.
    QWidget *expected = c.field == RondoDur_frm::ConfirmField ? static_cast<QWidget *>(screen->RecField)
                                                              : screen->ebox[c.field];
    EXPECT_EQ(focused(), expected);
}

// Each row is refused at confirm time. Closing day 10 matches no customer; office 9 has no counter
// row, so no slip number can be taken and the cursor returns to the closing day.
INSTANTIATE_TEST_SUITE_P(
    Table, RondoDurRefusalTest,
    ::testing::Values(
        RefusalCase{"MonthAboveTwelve", u"2010", u"13", u"20", u"0", u"月度は 1 から 12 までの数字で入れて下さい。",
                    RondoDur_frm::MonthField},
        RefusalCase{"MonthEmpty", u"2010", u"", u"20", u"1", u"月度は 1 から 12 までの数字で入れて下さい。",
                    RondoDur_frm::MonthField},
        RefusalCase{"MonthOutsideTheFiscalYear", u"2011", u"6", u"20", u"0",
                    u"年度の範囲外の月度です。年と月度を確かめて下さい。", RondoDur_frm::YearField},
        RefusalCase{"ClosingDayEmpty", u"2010", u"6", u"", u"0", u"締日は 1 から 31 までの数字で入れて下さい。",
                    RondoDur_frm::ClosingDayField},
        RefusalCase{"ClosingDayAboveThirtyOne", u"2010", u"6", u"32", u"1",
                    u"締日は 1 から 31 までの数字で入れて下さい。", RondoDur_frm::ClosingDayField},
        RefusalCase{"ClosingDayZero", u"2010", u"6", u"0", u"0", u"締日は 1 から 31 までの数字で入れて下さい。",
                    RondoDur_frm::ClosingDayField},
        RefusalCase{"UnknownCustomer", u"2010", u"6", u"20", u"99", u"得意先コード 99 は登録されていません。",
                    RondoDur_frm::CustomerField},
        RefusalCase{"CustomerNotANumber", u"2010", u"6", u"20", u"1-2",
                    u"得意先コードは数字で入れて下さい。(0 ですべての得意先)", RondoDur_frm::CustomerField},
        RefusalCase{"NobodyWithThatClosingDay", u"2010", u"6", u"10", u"0", u"締日 10 日の得意先はありません。",
                    RondoDur_frm::ClosingDayField},
        RefusalCase{"OfficeWithoutItsSlipCounter", u"2010", u"6", u"20", u"0",
                    u"営業所 9 が登録されていないため、伝票番号を取れません。", RondoDur_frm::ClosingDayField, 9}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RondoDurFrmTest, EscapeClosesFromAnyFieldEvenWithABadMonth)
{
    for (int field : {RondoDur_frm::YearField, RondoDur_frm::MonthField, RondoDur_frm::ClosingDayField,
                      RondoDur_frm::CustomerField, RondoDur_frm::ConfirmField}) {
        // A stack window without delete-on-close, so Escape only hides it and the loop's scope
        // destroys it.
        RondoDur_frm window(services);
        window.setDefaults(QDate(2010, 6, 10));
        // Month 13 would be refused on leaving the field; Escape must close the window regardless.
        window.ebox[RondoDur_frm::MonthField]->setText(u"13"_qs);
        showActive(&window);
        if (field == RondoDur_frm::ConfirmField)
            window.RecField->setFocus();
        else
            window.ebox[field]->setFocus();
        press(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << field;
    }
}

// The window as the menu shows it, with the office's fonts; set RONDO_SHOTS to a folder to
// keep a picture of it.
TEST_F(RondoDurFrmTest, ControlsLieInsideTheWindowWithoutOverlapping)
{
    InstallReportFontSubstitutes();
    store.ctx.settings.EraDisplay = 1;
    screen->setDefaults(QDate(2010, 6, 10));
    // Scale 1.0 gives the layout the menu shows, which the overlap checks measure.
    ScaleForm(screen, 1.0);
    std::vector<QWidget *> controls;
    // Only direct visible children are measured, so widgets nested inside other controls are not
    // compared with each other.
    for (QWidget *w : screen->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            controls.push_back(w);
    // Fewer than 14 visible controls would mean the window is only partly built, and the overlap
    // checks would prove little.
    ASSERT_GE(controls.size(), 14u);
    const QRect inside = screen->rect();
    // Compares each pair once: every control must lie inside the window and intersect no later
    // one.
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(inside.contains(controls[i]->geometry())) << controls[i]->objectName().toStdString();
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
    }
    const QString shots = qEnvironmentVariable("RONDO_SHOTS");
    // Without RONDO_SHOTS set, no picture is taken; otherwise sample values and a progress bar at
    // 12 of 31 are shown before the grab.
    if (!shots.isEmpty()) {
        screen->ebox[RondoDur_frm::ClosingDayField]->setText(u"20"_qs);
        screen->ebox[RondoDur_frm::CustomerField]->setText(u"0"_qs);
        screen->CustomerName->setText(u"すべて"_qs);
        screen->Bar->setRange(0, 31);
        screen->Bar->setValue(12);
        QDir().mkpath(shots);
        EXPECT_TRUE(screen->grab().save(shots + u"/RondoDur_frm.png"_qs));
    }
}

} // namespace
