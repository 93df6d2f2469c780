#include "billing/screens/AfterWork_frm.h"
#include "billing/LedgerRun.h"
#include "billing/screens/WaitingSlipsTest.h"
#include "store/StoreError.h"
#include "support/ScreenKeys.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

using namespace BillingRows;
using namespace ScreenKeys;

namespace {

using AfterWorkFrmTest = WaitingSlipsTest;

TEST_F(AfterWorkFrmTest, AfterWorkPostsTheWaitingLinesAndCloses)
{
    AfterWork_frm window(services);
    EXPECT_EQ(window.windowTitle(), u"台帳処理"_qs);
    showActive(&window);
    const LedgerRunResult r = window.ActionAfterWork(-1);
    EXPECT_EQ(r.linesCleared, 2);
    EXPECT_EQ(flagged(), 0);
    EXPECT_EQ(ledger(db(), 1, 5, u"Gaku"_qs), yen(1200));
    // The window showed the run's last step and a full bar, then closed.
    EXPECT_EQ(window.message->text(), u"得意先台帳処理を実行しています。"_qs);
    EXPECT_EQ(window.Bar->value(), window.Bar->maximum());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AfterWorkFrmTest, MenuAfterWorkRunsWithoutAQuestion)
{
    RunAfterWorkWindow(services, nullptr); // a question window would fail the test by waiting
    EXPECT_EQ(flagged(), 0);
    EXPECT_TRUE(hasHeader(db(), 1));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<AfterWork_frm *>(w) && w->isVisible());
}

TEST_F(AfterWorkFrmTest, StoreErrorPassesThroughWithNothingPostedAndThePointerBack)
{
    // The flags cannot be cleared: the run fails at its last step and rolls back.
    db().execute(u"CREATE TRIGGER keepFlags BEFORE UPDATE ON Dud BEGIN SELECT RAISE(ABORT, 'locked'); END"_qs);
    AfterWork_frm window(services);
    showActive(&window);
    EXPECT_THROW(window.ActionAfterWork(-1), StoreError);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(flagged(), 2);
    EXPECT_FALSE(hasHeader(db(), 1));
}

} // namespace
