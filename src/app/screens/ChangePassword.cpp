/*
 * Runs the password change dialogue and writes the new hash through LoginPassword::store. Each of
 * the three prompts can end it with false before anything is written. Store failures are shown to
 * the operator and also return false, so only a completed write returns true.
 */
#include "app/screens/ChangePassword.h"

#include "app/LoginPassword.h"
#include "framework/Context.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"


bool ChangePassword(ScreenServices &services, QWidget *parent)
{
    const OperatingSettings &settings = services.context().settings;
    const QString first = AskSecret(u"新しいパスワードを入力します。"_qs, settings, parent);
    if (first.isEmpty())
        return false; // left empty or with Esc: the password stays as it is
    const QString second = AskSecret(u"確認のため、もう一度入力してください。"_qs, settings, parent);
    // An empty second entry also differs from the non-empty first entry and is refused.
    if (second != first) {
        ShowAlert(u"パスワードが一致しません。\nパスワードは更新しませんでした。"_qs, settings, parent);
        return false;
    }
    if (!AskYesNo(u"パスワードを更新します。"_qs, u"はい"_qs, u"いいえ"_qs, settings, parent))
        return false;
    try {
        LoginPassword::store(services.db(), first);
    } catch (const StoreError &e) {
        ShowAlert(u"パスワードを更新できませんでした。\n"_qs + e.description(), settings, parent);
        return false;
    } catch (const std::exception &) {
        ShowAlert(u"パスワードを更新できませんでした。"_qs, settings, parent);
        return false;
    }
    return true;
}
