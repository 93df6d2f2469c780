/*
 * Runs the start-up steps in order: the busy prompt, the year store, the splash, the operating
 * settings, the password check, then the services, catalog and menu. Any StoreError raised on the
 * way is shown, the year database is closed and nullptr is returned. A wrong password also closes
 * the database and returns nullptr, after its alert.
 */
#include "app/screens/StartUp.h"

#include "app/LoginPassword.h"
#include "app/screens/Menu_frm.h"
#include "app/screens/Rondo_frm.h"
#include "app/screens/ScreenCatalogBuilder.h"
#include "framework/Context.h"
#include "framework/OperatingSettingsLoader.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/StoreOpen.h"
#include "store/screens/BusyPrompt.h"
#include "store/screens/StoreErrorWindow.h"
#include "store/StoreError.h"

#include <QApplication>

std::unique_ptr<MainSession> StartUp(Context &ctx)
{
    InstallBusyPrompt();
    try {
        OpenYearStore(ctx);

        Rondo_frm splash;
        CenterForm(&splash);
        splash.show();
        // repaint and processEvents draw the splash at once, because the steps that follow keep
        // the event loop busy.
        splash.repaint();
        QApplication::processEvents();

        LoadOperatingSettings(ctx);

        const QString answer = AskSecret(u"パスワードを入力してください。"_qs, ctx.settings.ScreenScale);
        switch (LoginPassword::verify(ctx.settings.LoginPassword, answer)) {
        case LoginPassword::Check::Wrong:
            ShowAlert(u"パスワードが異なります。"_qs, ctx.settings.ScreenScale);
            ctx.YearDatabase.close();
            return nullptr;
        case LoginPassword::Check::RightButClearText:
            // An older store kept the password in the clear: keep only its hash from now on.
            LoginPassword::store(ctx.YearDatabase, answer);
            break;
        case LoginPassword::Check::Right:
            break;
        }
        // Redraws the splash after the password question, and again between the later steps.
        splash.repaint();

        auto session = std::make_unique<MainSession>();
        session->services = std::make_unique<ScreenServices>(ctx);
        splash.repaint();
        // The catalog is assigned into the session before the menu is made, because Menu_frm keeps
        // a reference to it; the session must stay alive as long as the menu.
        session->catalog = BuildScreenCatalog(*session->services);
        session->menu = std::make_unique<Menu_frm>(ctx, session->catalog);
        ScaleForm(session->menu.get(), ctx.settings.ScreenScale);
        return session;
    } catch (const StoreError &e) {
        ShowStoreError(e);
        ctx.YearDatabase.close();
        return nullptr;
    }
}
