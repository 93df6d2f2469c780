#include "app/screens/ScreenCatalogBuilder.h"

#include "app/screens/Menu_frm.h"
#include "framework/Context.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "store/YearStore.h"

#include <QApplication>

namespace {

void compactYearDatabase(Context &ctx, QWidget *menu)
{
    const double scale = ctx.settings.ScreenScale;
    if (!AskYesNo(u"実行しますか？"_qs, u"はい"_qs, u"いいえ"_qs, scale))
        return;
    auto *menuWindow = qobject_cast<Menu_frm *>(menu);
    if (menuWindow)
        menuWindow->closeOpenScreens();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowMessage(u"データベース修復中です。"_qs, scale);
    QApplication::processEvents();
    try {
        CompactYearDatabase(ctx);
    } catch (...) {
        // The menu shows the store error and ends the program; the current file stays.
        HideMessage();
        QApplication::restoreOverrideCursor();
        throw;
    }
    HideMessage();
    QApplication::restoreOverrideCursor();
    ShowAlert(u"ロンドを終了します。"_qs, scale);
    if (menuWindow)
        menuWindow->endProgram();
}

} // namespace

ScreenCatalog BuildScreenCatalog(ScreenServices &services)
{
    Context &ctx = services.context();
    ScreenCatalog catalog;
    catalog.actions.insert(u"データ最適化"_qs, [&ctx](QWidget *menu) { compactYearDatabase(ctx, menu); });
    return catalog;
}
