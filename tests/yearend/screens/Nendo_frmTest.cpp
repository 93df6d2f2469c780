/*
 * Tests the year-choice window against an office that has stores for 2009, 2010 and 2026, a 2011
 * folder with no store and a folder named old. Only year folders holding a store are offered,
 * oldest first; taking one calls beforeChange, reopens the context's database on that year's
 * store, sets FiscalYear and calls changed, while the year marker file still says 2010. Cancel,
 * Escape and a store that does not open all leave both the year and the open database as they
 * were.
 */
#include "framework/screens/ScreenServices.h"
#include "store/YearStore.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "yearend/TargetYear.h"
#include "yearend/screens/Nendo_frm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// The 2010 office with stores also for 2009 and 2026 (copies of 2010's), a 2011 folder
// without a store and a folder that is no year.
class Nendo_frmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir office(store.dataDir());
        for (const QString &folder : {u"2009"_qs, u"2011"_qs, u"2026"_qs, u"old"_qs})
            office.mkdir(folder);
        QFile::copy(store.databasePath(), office.filePath(u"2009/MASTER.MDB"_qs));
        // 2026's store is named in lower case and still listed, so the store file name is matched
        // whatever its case.
        QFile::copy(store.databasePath(), office.filePath(u"2026/master.mdb"_qs));
        // old holds a store but is no year, so it must be left out of the list.
        QFile::copy(store.databasePath(), office.filePath(u"old/MASTER.MDB"_qs));
    }

    TempStore store;
    ScreenServices services{store.ctx};
};

} // namespace

TEST_F(Nendo_frmTest, ListsEveryYearWithAStoreOldestFirst)
{
    // 2011 is skipped for lacking a store and old for not being a year.
    EXPECT_EQ(YearsWithStore(store.dataDir()), (QList<int>{2009, 2010, 2026}));
    Nendo_frm window(services);
    EXPECT_EQ(window.windowTitle(), u"対象年度"_qs);
    ASSERT_EQ(window.cbox->count(), 3);
    EXPECT_EQ(window.cbox->itemText(2), u"2026"_qs);
    EXPECT_EQ(window.cbox->currentText(), u"2009"_qs);
    EXPECT_EQ(window.Command[0]->text(), u"設定"_qs);
    EXPECT_EQ(window.Command[1]->text(), u"キャンセル"_qs);
}

TEST_F(Nendo_frmTest, TakingAYearReopensItsStoreForThisRunOnly)
{
    Nendo_frm window(services);
    int before = 0, after = 0;
    window.beforeChange = [&] { ++before; };
    window.changed = [&] { ++after; };
    showActive(&window);
    EXPECT_EQ(focused(), window.cbox);
    // From 2009, two Down presses pass 2010 and stop on 2026, the third entry.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(window.cbox->currentText(), u"2026"_qs);
    // Return in the box only moves the focus to 設定; the second Return presses it.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), window.Command[0]);
    press(Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(store.ctx.settings.FiscalYear, 2026);
    EXPECT_EQ(QDir::cleanPath(store.db().path()), QDir::cleanPath(store.dataDir() + u"/2026/master.mdb"_qs));
    // The marker still says 2010, so the chosen year holds for this run only.
    EXPECT_EQ(ReadYearMarker(store.dataDir()), 2010);
}

TEST_F(Nendo_frmTest, CancelAndEscapeKeepTheYear)
{
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        Nendo_frm window(services);
        showActive(&window);
        if (key == Qt::Key_Return)
            window.Command[1]->setFocus(); // キャンセル
        press(key);
        EXPECT_EQ(window.result(), QDialog::Rejected);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(store.ctx.settings.FiscalYear, 2010);
        EXPECT_EQ(QDir::cleanPath(store.db().path()), QDir::cleanPath(store.databasePath()));
    }
}

TEST_F(Nendo_frmTest, AStoreThatCannotOpenLeavesTheYear)
{
    QFile damaged(store.dataDir() + u"/2009/MASTER.MDB"_qs);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of 'x' are no database, so opening 2009 fails; the alert names that year and the
    // 2010 store stays open.
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    Nendo_frm window(services);
    showActive(&window);
    QString text;
    ModalAnswers answers;
    answerAlert(answers, &text);
    // 2009 is the current item when the window opens, so clicking 設定 at once chooses the damaged
    // store.
    window.Command[0]->click();
    EXPECT_TRUE(answers.allUsed());
    EXPECT_TRUE(text.startsWith(u"2009年度のデータを開けません。年度は変わりません。"_qs)) << text.toStdString();
    EXPECT_EQ(store.ctx.settings.FiscalYear, 2010);
    EXPECT_TRUE(store.db().isOpen());
    EXPECT_EQ(QDir::cleanPath(store.db().path()), QDir::cleanPath(store.databasePath()));
}

TEST_F(Nendo_frmTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("RONDO_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "RONDO_SHOTS not set";
    Nendo_frm window(services);
    showActive(&window);
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(QDir(folder).filePath(u"Nendo_frm.png"_qs)));
}
