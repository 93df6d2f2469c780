/*
 * Runs two year-end commands through the main menu, end to end, on a temporary store with a screen
 * catalog built from that store's services. Each test queues answers for the modal dialogs the
 * command will open, in the order they appear, and only then calls RunMenuCommand. Afterwards it
 * checks that every queued answer was used, then looks at the files, settings and menu label the
 * command left behind.
 */
#include "app/screens/Menu_frm.h"
#include "app/screens/ScreenCatalogBuilder.h"
#include "framework/screens/ScreenServices.h"
#include "support/ScreenKeys.h"
#include "support/TempStore.h"
#include "yearend/screens/Nendo_frm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace ScreenKeys;

namespace {

// Queues a handler for the next modal question. Return alone takes the default choice; for a no
// answer, Down is pressed first, so Return takes the choice below the default.
void answerQuestion(ModalAnswers &answers, bool yes)
{
    answers.then([yes](QWidget *w) {
        if (!yes)
            press(Qt::Key_Down, Qt::NoModifier, w);
        press(Qt::Key_Return, Qt::NoModifier, w);
    });
}

} // namespace

// Menu 9 "データ最適化": asked first, then compacts, tells the end and ends the program; the
// previous file stays as MASTER.BAK.
TEST(YearEndMenu, compactionFromTheMenu)
{
    TempStore store;
    ScreenServices services(store.ctx);
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);
    QSignalSpy ended(&menu, &Menu_frm::programEnded);
    menu.show();

    QString text;
    ModalAnswers answers;
    // The queue order matters: the confirmation question comes first, then the end-of-run alert,
    // whose text is captured.
    answerQuestion(answers, true);
    answerAlert(answers, &text);
    menu.RunMenuCommand(u"データ最適化"_qs);
    EXPECT_TRUE(answers.allUsed());
    EXPECT_EQ(text, u"ロンドを終了します。"_qs);
    EXPECT_EQ(ended.count(), 1);
    // The year folder holds the compacted database next to the previous file, kept as MASTER.BAK.
    EXPECT_EQ(QDir(store.dataDir() + u"/2010"_qs).entryList(QDir::Files),
              (QStringList{u"MASTER.BAK"_qs, u"MASTER.MDB"_qs}));
}

// Menu 20 "対象年度変更": the ledger question first, then the year window; the label shows
// the year taken.
TEST(YearEndMenu, targetYearChangeFromTheMenu)
{
    TempStore store;
    // A second year folder holding a copy of the database gives the year window a 2009 to offer.
    QDir(store.dataDir()).mkdir(u"2009"_qs);
    QFile::copy(store.databasePath(), store.dataDir() + u"/2009/MASTER.MDB"_qs);
    ScreenServices services(store.ctx);
    const ScreenCatalog catalog = BuildScreenCatalog(services);
    Menu_frm menu(store.ctx, catalog);
    menu.show();

    ModalAnswers answers;
    // The ledger question is answered with its second choice; the next dialog must be the year
    // window.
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
    // Taking the year also reopens the store on that year folder's database.
    EXPECT_TRUE(store.db().path().contains(u"/2009/"_qs));
}
