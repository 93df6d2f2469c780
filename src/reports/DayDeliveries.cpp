/*
 * Reads the deliveries of the current customer class's contracts over the given days, through
 * ContractDeliveries with a DeliveryRule for that range. DeliveredFrom supplies a SQL FROM clause
 * over the rule's rows.
 */
#include "reports/DayDeliveries.h"

#include "billing/ContractDeliveries.h"
#include "billing/DeliveryRule.h"
#include "framework/Context.h"
#include "store/Statement.h"

void OpenDayDeliveries(Context &ctx, const DeliveryDays &days)
{
    Database &db = ctx.YearDatabase;
    ContractDeliveries contracts(ctx);
    DeliveryRule rule(db, days.first, days.last, contracts.rates());
    // A staff value of 0 means all staff. The bound values follow the placeholders' order,
    // customer class before staff.
    const bool oneStaff = days.staff != 0;
    Statement lines(db, ContractDeliveries::Sql(QStringLiteral("1 = 0"),
                                                    oneStaff ? QStringLiteral("Tor.TbnCode = ? AND Tor.TanCode = ?")
                                                             : QStringLiteral("Tor.TbnCode = ?")));
    if (oneStaff)
        lines.bindAll({ctx.settings.CustomerClass, days.staff});
    else
        lines.bindAll({ctx.settings.CustomerClass});
    contracts.read(lines, rule);
}

QString DeliveredFrom()
{
    // Only rows that are not stopped and have a nonzero quantity are kept. The staff join is a
    // LEFT JOIN, so a row without a matching staff member remains.
    return QStringLiteral("FROM (") + DeliveryRule::Query()
           + QStringLiteral(") R INNER JOIN Tor ON Tor.Code = R.TorCode LEFT JOIN Tan ON Tan.Code = R.TanCode "
                            "WHERE R.Stopped = 0 AND R.Suu <> 0");
}
