/*
 * Drives the lookup list window over a temporary store. init fills it from a table name and an
 * optional class, and a pager shows one page of rows at a time. Keys sent to the kana box page
 * through the list, move the highlight, search by reading and change the sort. Return gives back
 * the picked code through ReceiveFlg and ReceiveValue, and Escape closes the list without one.
 */
#include "framework/Context.h"
#include "framework/screens/Help_frm.h"
#include "framework/screens/ScreenServices.h"
#include "print/ReportFonts.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class HelpListTest : public ::testing::Test
{
protected:
    // Codes 1 to 20 get readings ｶ99 down to ｶ80, districts 3 - code % 3 (code 1 gives 2, code 2
    // gives 1, code 3 gives 3) and a Seikyu of ten times the code.
    void SetUp() override
    {
        // Twenty customers 1..20; the readings run backwards so that code and reading
        // orders differ; districts 3, 2, 1, 3, 2, 1 ... so that "*3" differs from both.
        for (int code = 1; code <= 20; ++code) {
            const QString kana = u"ｶ"_qs + QString::number(100 - code);
            store.db().execute(u"INSERT INTO Tor (Code, kana, Namae, CkuCode, Seikyu) VALUES (?, ?, ?, ?, ?)"_qs,
                               {code, kana, u"客"_qs + QString::number(code), 3 - code % 3, code * 10});
        }
        // Customer 21 has a quote in its reading, which the search must take literally, and
        // district 9.
        store.db().execute(u"INSERT INTO Tor (Code, kana, Namae, CkuCode, Seikyu) VALUES (21, ?, ?, 9, 1)"_qs,
                           {u"ｵ'ﾆｰﾙ"_qs, u"オニール"_qs});
        help = &services.help();
        help->init(u"Tor"_qs);
        help->show();
        help->activateWindow();
        // The window must be active before keys are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        help->kana->setFocus();
    }

    // Keys go to the kana box, where the list reads them.
    void key(int k) { QTest::keyClick(help->kana, Qt::Key(k)); }

    void enter(const QString &text)
    {
        ScreenKeys::type(text, help->kana);
        key(Qt::Key_Return);
    }

    QStringList shownCodes() const
    {
        QStringList out;
        for (QLabel *cell : help->hCode)
            out << cell->text();
        return out;
    }

    TempStore store;
    ScreenServices services{store.ctx};
    Help_frm *help = nullptr;
};

TEST_F(HelpListTest, OpenedWithAClassListsOnlyThatClass)
{
    // Only customers 4 and 21 are in class 2.
    store.db().execute(u"UPDATE Tor SET TbnCode = CASE WHEN Code IN (4, 21) THEN 2 ELSE 1 END"_qs);
    help->init(u"Tor"_qs, u"2"_qs);
    EXPECT_EQ(shownCodes().mid(0, 3), (QStringList{u"4"_qs, u"21"_qs, QString()}));
    enter(u"ｵ"_qs); // the search stays within the class
    EXPECT_EQ(shownCodes().first(), u"21"_qs);
    help->init(u"Tor"_qs, u" "_qs); // no class: every customer
    EXPECT_EQ(shownCodes().mid(0, 2), (QStringList{u"1"_qs, u"2"_qs}));
}

TEST_F(HelpListTest, InitShowsTheListByCode)
{
    EXPECT_EQ(help->windowTitle().trimmed(), u"一覧"_qs);
    EXPECT_EQ(help->Label7->text(), u"地区･順路 * 3"_qs);
    EXPECT_FALSE(help->Append->isVisible());
    EXPECT_EQ(help->hCode[0]->text(), u"1"_qs);
    EXPECT_EQ(help->hRyaku[0]->text(), u"0020000010"_qs);
    // Row 14 shows customer 15, so the first page lists codes in order from 1.
    EXPECT_EQ(help->hNamae[14]->text(), u"客15"_qs);
    // Row colours: the highlighted row black with a red code, the others blue / white.
    EXPECT_EQ(help->hCode[0]->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(help->hCode[0]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(help->hNamae[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(help->hCode[1]->palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_EQ(help->hNamae[1]->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(HelpListTest, PagesOverTwentyOneCustomers)
{
    key(Qt::Key_PageDown);
    EXPECT_EQ(help->pager().top(), 7); // records 7..20 and an empty row
    // The top index is zero-based: row 0 shows the eighth customer, code 8, and row 13 shows code
    // 21.
    EXPECT_EQ(help->hCode[0]->text(), u"8"_qs);
    EXPECT_EQ(help->hCode[13]->text(), u"21"_qs);
    EXPECT_EQ(help->hCode[14]->text(), QString());
    // A further PageDown can go no lower.
    key(Qt::Key_PageDown);
    EXPECT_EQ(help->pager().top(), 7);
    key(Qt::Key_PageUp);
    EXPECT_EQ(help->hCode[0]->text(), u"1"_qs);

    // Two Downs move the highlight to row 2: its code turns red, and row 0 goes back to blue.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(help->hCode[2]->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(help->hCode[0]->palette().color(QPalette::Window), QColor(Qt::blue));
    // Return hands back the highlighted code and hides the window.
    key(Qt::Key_Return);
    EXPECT_TRUE(help->ReceiveFlg);
    EXPECT_EQ(help->ReceiveValue, u"3"_qs);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(HelpListTest, KanaSearchTakesQuotesLiterally)
{
    // Only customer 21's reading starts with ｵ', so no second row is shown.
    enter(u"ｵ'"_qs);
    EXPECT_EQ(shownCodes().first(), u"21"_qs);
    EXPECT_EQ(shownCodes().at(1), QString());
    EXPECT_EQ(help->kana->text(), QString()); // the box is emptied
    EXPECT_EQ(help->sortField(), LookupList::Sort::Kana);

    enter(u"ｶ8"_qs); // readings ｶ80..ｶ89: codes 20..11, sorted by reading
    EXPECT_EQ(shownCodes().mid(0, 3), (QStringList{u"20"_qs, u"19"_qs, u"18"_qs}));
    // A header click keeps the search and sorts by its column.
    QTest::mouseClick(help->Label5, Qt::LeftButton);
    // Clicking Label5 turns the same ten matches into code order: 11, 12, 13.
    EXPECT_EQ(shownCodes().mid(0, 3), (QStringList{u"11"_qs, u"12"_qs, u"13"_qs}));
    EXPECT_EQ(help->searchText(), u"ｶ8"_qs);

    enter(u"*"_qs); // all rows again, by reading
    EXPECT_EQ(help->pager().recordCount(), 21);
    // ｵ sorts before ｶ, so customer 21 comes first.
    EXPECT_EQ(shownCodes().first(), u"21"_qs);
}

TEST_F(HelpListTest, StarThreeSortsByDistrictAndRoute)
{
    enter(u"*3"_qs);
    // District 1: codes 2, 5, 8, ... by route; then district 2: 1, 4, ...
    EXPECT_EQ(shownCodes().mid(0, 8),
              (QStringList{u"2"_qs, u"5"_qs, u"8"_qs, u"11"_qs, u"14"_qs, u"17"_qs, u"20"_qs, u"1"_qs}));
    // The sort command leaves the search as "*", meaning every row.
    EXPECT_EQ(help->searchText(), u"*"_qs);
    // "*4" sorts by name.
    enter(u"*4"_qs);
    EXPECT_EQ(help->sortField(), LookupList::Sort::Namae);
}

TEST_F(HelpListTest, EscAndEmptyRowsReturnNothing)
{
    // Escape hides the list without a value.
    key(Qt::Key_Escape);
    EXPECT_FALSE(help->ReceiveFlg);
    EXPECT_FALSE(help->isVisible());

    help->init(u"Cku"_qs); // an empty table
    help->show();
    help->kana->setFocus();
    // The third sort label follows the table: 略 称 for Cku, 名 称 for Hin and 地区･順路 for Tor.
    EXPECT_EQ(help->Label7->text(), u"略 称 * 3"_qs);
    // Return on a blank row returns nothing and leaves ReceiveValue empty.
    key(Qt::Key_Return);
    EXPECT_FALSE(help->ReceiveFlg);
    EXPECT_EQ(help->ReceiveValue, QString());
}

TEST_F(HelpListTest, ProductCodesComeBackWithoutZeros)
{
    // The code is stored with ten leading zeros; both the cell and the returned value drop them.
    store.db().execute(u"INSERT INTO Hin (Code, Namae, Ryaku) VALUES ('0000000000123', '牛乳', 'ﾐﾙｸ')"_qs);
    help->init(u"Hin"_qs);
    help->show();
    help->kana->setFocus();
    EXPECT_EQ(help->Label7->text(), u"名 称 * 3"_qs);
    EXPECT_EQ(help->hCode[0]->text(), u"123"_qs);
    key(Qt::Key_Return);
    EXPECT_EQ(help->ReceiveValue, u"123"_qs);
}

TEST_F(HelpListTest, AThirteenDigitProductCodeShowsWhole)
{
    InstallReportFontSubstitutes();
    // A full thirteen-digit code must fit the code cell's contents width with the substitute
    // fonts.
    store.db().execute(u"INSERT INTO Hin (Code, Namae, Ryaku) VALUES ('4900000000016', '特選牛乳', 'ﾄｸｾﾝ')"_qs);
    help->init(u"Hin"_qs);
    help->show();
    QLabel *cell = help->hCode[0];
    ASSERT_EQ(cell->text(), u"4900000000016"_qs);
    EXPECT_LE(cell->fontMetrics().horizontalAdvance(cell->text()), cell->contentsRect().width());
}

TEST_F(HelpListTest, AppendOpensTheUnitMaster)
{
    bool opened = false;
    // The opener stands in for the code master window, so the test only sees that it was called.
    services.setCodeMasterOpener([&] { opened = true; });
    help->init(u"Tni"_qs);
    help->Append->show();
    help->show();
    QTest::mouseClick(help->Append, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(help->ReceiveFlg);
    EXPECT_FALSE(help->isVisible());
    // The click also stores the list's table in the settings' CurrentTable.
    EXPECT_EQ(store.ctx.settings.CurrentTable, u"Tni"_qs);
}

} // namespace
