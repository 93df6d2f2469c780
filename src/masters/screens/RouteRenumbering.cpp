/*
 * Runs the route renumbering. It shows the scaled Jyunro_frm for the district classes and reads
 * its four values as first and last district, first route number and step. It then calls
 * RenumberRoutes under the wait cursor and reports a store error, a refused request, no customers,
 * or the counts of districts and customers numbered.
 */
#include "masters/screens/RouteRenumbering.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "masters/RouteNumbers.h"
#include "masters/screens/Jyunro_frm.h"
#include "store/StoreError.h"

#include <QApplication>

void RunRouteRenumbering(ScreenServices &services, QWidget *parent)
{
    Context &ctx = services.context();
    Jyunro_frm dialog(services, parent);
    dialog.init(u"Cku"_qs, ctx.settings.CustomerClass);
    ScaleForm(&dialog, ctx.settings);
    ExecReturningFocus(dialog);
    // ReceiveFlg stays unset when the dialog is left without accepting, and then nothing is
    // changed.
    if (!dialog.ReceiveFlg)
        return;
    RouteRenumbering request;
    request.firstDistrict = NumToLong(dialog.ReceiveValue1);
    request.lastDistrict = NumToLong(dialog.ReceiveValue2);
    request.firstNumber = NumToLong(dialog.ReceiveValue3);
    request.step = NumToLong(dialog.ReceiveValue4);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RouteRenumberingResult result;
    try {
        result = RenumberRoutes(ctx, request);
    } catch (const StoreError &e) {
        // The wait cursor is restored on both paths before any message box appears.
        QApplication::restoreOverrideCursor();
        ShowAlert(u"順路を再設定できませんでした。順路は元のままです。\n"_qs + e.description(), ctx.settings, parent);
        return;
    }
    QApplication::restoreOverrideCursor();
    // done false means RenumberRoutes refused the ranges or numbers; customers 0 means the
    // districts held no one to number.
    if (!result.done)
        ShowAlert(u"順路は元のままです。地区の範囲と開始番号・増分を確かめてください。"_qs, ctx.settings, parent);
    else if (result.customers == 0)
        ShowAlert(u"指定した地区に得意先がありません。順路は元のままです。"_qs, ctx.settings, parent);
    else
        ShowRunEnd(u"順路を再設定しました。\n地区 %1 件の得意先 %2 件に順路番号を付けました。"_qs.arg(result.districts)
                       .arg(result.customers),
                   RunEnd::Done, ctx.settings, parent);
}
