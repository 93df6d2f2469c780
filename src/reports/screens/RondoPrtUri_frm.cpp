/*
 * Is a PeriodListForm with three boxes and a confirm step. Its printList builds a
 * SalesByCustomerRequest from the month, closing day and year text, prints it through runPrint,
 * and then empties RecField.
 */
#include "reports/screens/RondoPrtUri_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/ScreenServices.h"
#include "reports/SalesByCustomerList.h"

#include <QLineEdit>

RondoPrtUri_frm::RondoPrtUri_frm(ScreenServices &services, QWidget *parent)
    : PeriodListForm(services, u"RondoPrtUri_frm"_qs, u"得意先別売上一覧"_qs, 3, true,
                     u"ESCでメニュー、↑で前に帰ります"_qs, parent)
{
    placeTwips(this, 0, 0, 6600, 3300);
    setFixedSize(size());
    finishSetup();
}

void RondoPrtUri_frm::printList()
{
    Context &ctx = m_services.context();
    const SalesByCustomerRequest request{month(), closingDay(), yearText()};
    runPrint(u"得意先別売上一覧"_qs, [&](const ListOutput &out) { return PrintSalesByCustomer(ctx, request, out); });
    RecField->clear();
}
