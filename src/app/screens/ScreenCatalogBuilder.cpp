/*
 * Fills the menu's catalog by command name, with lambdas that build a screen when it is opened or
 * run a task in place. Every lambda captures a pointer to the ScreenServices (or the Context
 * behind it), so these must outlive the catalog. The year-end screens get a callback that ends the
 * program through the menu. The target-year and compaction actions call back into Menu_frm, when
 * the widget passed is the menu, to close its open screens before the year database changes. The
 * builder also gives the services the opener that the unit lookup list uses for "新規登録".
 */
#include "app/screens/ScreenCatalogBuilder.h"

#include "app/screens/ChangePassword.h"
#include "app/screens/Menu_frm.h"
#include "app/screens/SysFunc_frm.h"
#include "billing/ChangedLines.h"
#include "billing/StoppedLines.h"
#include "billing/screens/AfterWork_frm.h"
#include "billing/screens/Daityo_frm.h"
#include "billing/screens/ReDud_frm.h"
#include "billing/screens/RondoDny_frm.h"
#include "billing/screens/RondoDur_frm.h"
#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "masters/screens/Deal_frm.h"
#include "masters/screens/Kaisya_frm.h"
#include "masters/screens/MasterFiles_frm.h"
#include "masters/screens/ms_frm.h"
#include "masters/screens/RondoHin_frm.h"
#include "masters/screens/RondoPat_frm.h"
#include "masters/screens/RondoPatM_frm.h"
#include "masters/screens/RouteRenumbering.h"
#include "masters/screens/Tan_frm.h"
#include "reports/screens/GroupSalesForm.h"
#include "reports/screens/RondoFuri_frm.h"
#include "reports/screens/DeliverySheet_frm.h"
#include "reports/screens/RondoHinBetuUri_frm.h"
#include "reports/screens/RondoPrt_frm.h"
#include "reports/screens/RondoPrtUri_frm.h"
#include "reports/screens/RondoSei_frm.h"
#include "reports/screens/RondoSeiOrs_frm.h"
#include "store/YearStore.h"
#include "yearend/screens/Backup_frm.h"
#include "yearend/screens/Nendo_frm.h"
#include "yearend/screens/Nenji_frm.h"

#include <QApplication>

namespace {

// Runs only after はい; いいえ returns with nothing changed. The menu's screens are closed first
// because they hold queries on the year database. On success the program ends through endProgram,
// so neither the end question nor the after-work runs. On failure the message and wait cursor are
// cleared before the exception goes on to the caller.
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
    // Lets the message and cursor appear before the compaction blocks the event loop.
    QApplication::processEvents();
    try {
        CompactYearDatabase(ctx.YearDatabase);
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

// Does nothing when the widget passed is not the main menu.
void endProgramOf(QWidget *menu)
{
    if (auto *m = qobject_cast<Menu_frm *>(menu))
        m->endProgram();
}

// The ledger after-work is offered (and asked about) before the year window opens. The window runs
// modally here through exec. Its callbacks close the menu's screens just before the change and
// refresh the year label after it. With a non-menu widget, neither callback does anything.
void changeTargetYear(ScreenServices &services, QWidget *menu)
{
    auto *m = qobject_cast<Menu_frm *>(menu);
    if (m)
        m->RunLedgerAfterWork();
    Nendo_frm window(services, menu);
    window.beforeChange = [m] {
        if (m)
            m->closeOpenScreens();
    };
    window.changed = [m] {
        if (m)
            m->showTargetYear();
    };
    ScaleForm(&window, services.context().settings);
    window.exec();
}

} // namespace

ScreenCatalog BuildScreenCatalog(ScreenServices &services)
{
    Context &ctx = services.context();
    ScreenServices *s = &services;
    ScreenCatalog catalog;
    // QHash::insert replaces an earlier entry of the same name, so a name registered twice keeps
    // its last opener.
    auto screen = [&catalog](const QString &name, ScreenCatalog::Opener opener) {
        catalog.screens.insert(name, std::move(opener));
    };

    // The code masters; ms_frm serves the table the menu put into CurrentTable.
    screen(u"地区"_qs, [s](QWidget *) { return new ms_frm(*s); });
    screen(u"担当者"_qs, [s](QWidget *) { return new Tan_frm(*s); });
    screen(u"地位"_qs, [s](QWidget *) { return new ms_frm(*s); });
    screen(u"商品"_qs, [s](QWidget *) { return new RondoHin_frm(*s); });
    // When CheckTbnSbn reports a missing customer class, the opener returns nullptr instead of a
    // window, and the window already built is scheduled for deletion.
    screen(u"得意先"_qs, [s](QWidget *) -> QWidget * {
        auto *w = new Deal_frm(*s);
        if (w->CheckTbnSbn()) {   // no customer class: the screen has told the operator
            w->deleteLater();
            return nullptr;
        }
        return w;
    });
    screen(u"型登録"_qs, [s](QWidget *) { return new RondoPatM_frm(*s); });
    screen(u"戸配先"_qs, [s](QWidget *) { return new RondoPat_frm(*s, StoppedSlipLines(), ChangedSlipLines()); });
    screen(u"会社"_qs, [s](QWidget *) { return new Kaisya_frm(*s); });
    screen(u"伝票作成"_qs, [s](QWidget *) { return new RondoDur_frm(*s); });
    screen(u"台帳再集計"_qs, [s](QWidget *) { return new ReDud_frm(*s); });
    screen(u"自動入金"_qs, [s](QWidget *) { return new RondoDny_frm(*s); });
    screen(u"請求台帳"_qs, [s](QWidget *) { return new Daityo_frm(*s); });
    screen(u"口座振替"_qs, [s](QWidget *) { return new RondoFuri_frm(*s); });
    screen(u"請求"_qs, [s](QWidget *) { return new RondoSei_frm(*s); });

    // The printed lists; the ledger list's route renumbering is the masters'.
    screen(u"印刷"_qs, [s](QWidget *) {
        auto *w = new RondoPrt_frm(*s);
        // The list screen's renumber callback runs the masters' route renumbering, with the widget
        // it is given as parent.
        w->renumber = [s](QWidget *parent) { RunRouteRenumbering(*s, parent); };
        return w;
    });
    screen(u"印刷売上"_qs, [s](QWidget *) { return new RondoPrtUri_frm(*s); });
    screen(u"商品別売上表"_qs, [s](QWidget *) { return new RondoHinBetuUri_frm(*s); });
    screen(u"商品管理"_qs, [s](QWidget *) { return new RondoSeiOrs_frm(*s); });
    screen(u"地区別売上"_qs, [s](QWidget *) { return new rondoCkuUri_frm(*s); });
    screen(u"担当別売上"_qs, [s](QWidget *) { return new rondoTUri_frm(*s); });
    screen(u"配達表"_qs, [s](QWidget *) { return new DeliverySheet_frm(*s); });

    // Year end: the update and the backup end the program; the target year change first
    // offers the ledger work, and closes the other screens before the store changes.
    screen(u"年次更新"_qs, [s](QWidget *menu) {
        auto *w = new Nenji_frm(*s);
        // The menu pointer is the one passed when the screen is opened, so the end goes through
        // that menu's endProgram.
        w->endProgram = [menu] { endProgramOf(menu); };
        return w;
    });
    screen(u"バックアップ"_qs, [s](QWidget *menu) {
        auto *w = new Backup_frm(*s);
        w->endProgram = [menu] { endProgramOf(menu); };
        return w;
    });
    screen(u"データ取込出力"_qs, [s](QWidget *) { return new MasterFiles_frm(*s); });
    catalog.actions.insert(u"対象年度変更"_qs, [s](QWidget *menu) { changeTargetYear(*s, menu); });
    // ctx is the Context reference from the services and is captured by reference, so that Context
    // must outlive the catalog.
    catalog.actions.insert(u"データ最適化"_qs, [&ctx](QWidget *menu) { compactYearDatabase(ctx, menu); });
    catalog.actions.insert(u"パスワード"_qs, [s](QWidget *menu) { ChangePassword(*s, menu); });
    catalog.settingsEditor = [s](QWidget *) { return new SysFunc_frm(*s); };
    catalog.ledgerAfterWork = [s](QWidget *menu) { RunAfterWorkWindow(*s, menu); };

    // The unit list's "新規登録" opens the unit master over the lookup list.
    services.setCodeMasterOpener([s] {
        s->context().settings.CurrentTable = u"Tni"_qs;
        auto *units = new ms_frm(*s);
        units->setAttribute(Qt::WA_DeleteOnClose);
        units->setWindowModality(Qt::ApplicationModal);
        ScaleForm(units, s->context().settings);
        units->show();
    });
    return catalog;
}
