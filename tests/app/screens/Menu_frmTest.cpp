#include "app/MenuCommands.h"
#include "app/screens/Menu_frm.h"
#include "app/screens/ScreenCatalog.h"
#include "app/screens/ScreenCatalogBuilder.h"
#include "framework/screens/Confirm_frm.h"
#include "framework/screens/ScreenServices.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "yearend/screens/Nendo_frm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// Answers a two-choice question: Down selects the second answer ("いいえ").
void answerQuestion(ModalAnswers &answers, bool yes)
{
    answers.then([yes](QWidget *w) {
        if (!yes)
            press(Qt::Key_Down, Qt::NoModifier, w);
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
}

} // namespace

TEST(Menu, escapeAnsweredNoLeavesTheMenuOpenAndTheStoreUntouched)
{
    TempStore store;
    ScreenCatalog catalog;
    int afterWorkRuns = 0;
    catalog.ledgerAfterWork = [&](QWidget *) { ++afterWorkRuns; };
    Menu_frm menu(store.ctx, catalog);
    QSignalSpy ended(&menu, &Menu_frm::programEnded);
    menu.show();

    {
        ModalAnswers answers;
        answerQuestion(answers, false);
        QTest::keyClick(&menu, Qt::Key_Escape);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(store.db().isOpen());
    EXPECT_EQ(afterWorkRuns, 0);
    EXPECT_EQ(ended.count(), 0);

    {
        ModalAnswers answers;
        answerQuestion(answers, true);
        QTest::keyClick(&menu, Qt::Key_Escape);
        EXPECT_TRUE(answers.allUsed());
    }
    EXPECT_EQ(afterWorkRuns, 1);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(store.db().isOpen());
}

TEST(Menu, spaceOnAFocusedButtonCyclesTheOfficeInsteadOfPressingIt)
{
    TempStore store;
    store.db().execute(u"INSERT INTO Eig (Code, Namae) VALUES (2, '北')"_qs);
    ScreenCatalog catalog;
    int opened = 0;
    catalog.actions.insert(u"地区"_qs, [&](QWidget *) { ++opened; });
    Menu_frm menu(store.ctx, catalog);
    menu.show();
    QTest::keyClick(menu.Command(0), Qt::Key_Space);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(store.ctx.settings.SalesOfficeCode, 2);
    QTest::mouseClick(menu.Command(0), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(store.ctx.settings.CurrentTable, u"Cku"_qs);
}

// True when the button shows the grid's focus mark: pixels of its frame colour.
bool showsFocusMark(QPushButton *button)
{
    const QImage image = button->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0x1f, 0x5f, 0xbf))
                return true;
    return false;
}

// Without a mouse: the arrows and Tab move a visible focus over the commands in their two
// columns (left 0-10, 23, 24, 27; right 11, 12, 26, 13-21, 25), Return and keypad Enter open the focused one.
TEST(Menu, arrowsAndTabMoveAVisibleFocusAndReturnOpensTheCommand)
{
    TempStore store;
    ScreenCatalog catalog;
    QStringList opened;
    // Every command but 商品 (index 3) has a screen; 商品 is passed over.
    for (const MenuCommand &c : MenuCommands())
        if (!c.name.isEmpty() && c.name != u"商品")
            catalog.actions.insert(c.name, [&opened, name = c.name](QWidget *) { opened << name; });
    Menu_frm menu(store.ctx, catalog);
    showActive(&menu);

    EXPECT_EQ(focused(), menu.Command(0)); // the first command the menu can open
    EXPECT_TRUE(showsFocusMark(menu.Command(0)));
    EXPECT_FALSE(showsFocusMark(menu.Command(1)));

    press(Qt::Key_Down);
    EXPECT_EQ(focused(), menu.Command(1));
    EXPECT_TRUE(showsFocusMark(menu.Command(1)));
    EXPECT_FALSE(showsFocusMark(menu.Command(0)));
    press(Qt::Key_Down); // 2
    press(Qt::Key_Down); // 3 has no screen: on to 4
    EXPECT_EQ(focused(), menu.Command(4));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), menu.Command(2));
    press(Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{u"地位"_qs});
    EXPECT_EQ(store.ctx.settings.CurrentTable, u"Chi"_qs);

    // Across to the right column at the same row, and back.
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), menu.Command(26)); // row 2 of the right column: 口座振替, after 入金処理
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), menu.Command(11));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened.last(), u"伝票作成"_qs);
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), menu.Command(0));

    // Up from the top runs on to the end of the other column, 25 below 21; the left column
    // ends with 23, 24, 27.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), menu.Command(25));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), menu.Command(21));
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), menu.Command(23)); // row 11 of the left column: 21 stands a row lower
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), menu.Command(10));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), menu.Command(24));
    press(Qt::Key_Return);
    EXPECT_EQ(opened.last(), u"請求台帳"_qs);

    // Tab and Shift+Tab run through all of them in column order, wrapping around; the
    // morning's lists 27 end the left column.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), menu.Command(27));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), menu.Command(11));
    press(Qt::Key_Backtab);
    EXPECT_EQ(focused(), menu.Command(27));
    menu.Command(21)->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), menu.Command(25)); // 22 is hidden
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), menu.Command(0));
    EXPECT_EQ(opened.size(), 3);
}

TEST(Menu, spaceShowsTheOfficeItMovedTo)
{
    TempStore store;
    store.db().execute(u"INSERT INTO Eig (Code, Namae) VALUES (2, '北')"_qs);
    ScreenCatalog catalog;
    Menu_frm menu(store.ctx, catalog);
    showActive(&menu);
    EXPECT_TRUE(menu.EigListBox()->isVisible());
    const QString first = menu.EigListBox()->text();
    press(Qt::Key_Space, Qt::NoModifier, &menu); // no command can open: the window has the keys
    EXPECT_EQ(menu.EigListBox()->text(), u"北"_qs);
    press(Qt::Key_Space, Qt::NoModifier, &menu);
    EXPECT_EQ(menu.EigListBox()->text(), first);
}

TEST(Menu, commandsWithoutAScreenAreDisabledAndTheHiddenOneDoesNothing)
{
    TempStore store;
    ScreenCatalog catalog;
    Menu_frm menu(store.ctx, catalog);
    EXPECT_FALSE(menu.Command(3)->isEnabled());
    EXPECT_TRUE(menu.Command(22)->isHidden());
    menu.RunMenuCommand(QString());   // index 22 passes no name
    menu.RunMenuCommand(u"商品"_qs);   // not built: nothing opens, nothing fails
    EXPECT_TRUE(store.db().isOpen());
    EXPECT_EQ(menu.Command(24)->text(), u"請求台帳"_qs);
}

TEST(Menu, titleAndTargetYearFollowTheCompanyRecord)
{
    TempStore store;
    store.db().execute(u"UPDATE Com SET Kaisya = 'みるく舎'"_qs);
    store.ctx.settings.EraDisplay = 1;
    const ScreenCatalog catalog;
    Menu_frm eraMenu(store.ctx, catalog);
    EXPECT_EQ(eraMenu.Title(0)->text(), u"みるく舎 業務メニュー"_qs);
    EXPECT_EQ(eraMenu.nendo()->text(), u"22"_qs);
    store.ctx.settings.EraDisplay = 0;
    Menu_frm westernMenu(store.ctx, catalog);
    EXPECT_EQ(westernMenu.nendo()->text(), u"2010"_qs);
}

// Menu 9 "データ最適化": asked first, then compacts, tells the end and ends the program; the
// previous file stays as MASTER.BAK.
TEST(Menu, compactionFromTheMenu)
{
    TempStore store;
    ScreenServices services(store.ctx);
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);
    QSignalSpy ended(&menu, &Menu_frm::programEnded);
    menu.show();

    QString text;
    ModalAnswers answers;
    answerQuestion(answers, true);
    answerAlert(answers, &text);
    menu.RunMenuCommand(u"データ最適化"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"ロンドを終了します。"_qs);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(QDir(store.dataDir() + u"/2010"_qs).entryList(QDir::Files),
              (QStringList{u"MASTER.BAK"_qs, u"MASTER.MDB"_qs}));
}

// Menu 20 "対象年度変更": the ledger question first, then the year window; the label shows
// the year taken.
TEST(Menu, targetYearChangeFromTheMenu)
{
    TempStore store;
    QDir(store.dataDir()).mkdir(u"2009"_qs);
    QFile::copy(store.databasePath(), store.dataDir() + u"/2009/MASTER.MDB"_qs);
    ScreenServices services(store.ctx);
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);
    menu.show();

    ModalAnswers answers;
    answerQuestion(answers, false);
    answers.then([](QWidget *w) {
        auto *years = qobject_cast<Nendo_frm *>(w);
        ASSERT_NE(years, nullptr) << w->metaObject()->className();
        EXPECT_EQ(years->cbox->currentText(), u"2009"_qs);
        years->Command[0]->click();
    });
    menu.RunMenuCommand(u"対象年度変更"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(store.ctx.settings.FiscalYear, 2009);
    EXPECT_EQ(menu.nendo()->text(), u"2009"_qs);
    EXPECT_TRUE(store.db().path().contains(u"/2009/"_qs));
}
