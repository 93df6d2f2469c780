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
