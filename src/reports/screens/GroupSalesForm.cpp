/*
 * Builds the district and staff sales screens on PeriodListForm with a year box, a month box and a
 * RecField. The two differ only in object name, caption, printed title and the SalesGroup passed
 * to PrintGroupSales. printList is reached from Return in RecField once the base form's month
 * check has passed.
 */
#include "reports/screens/GroupSalesForm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"

#include <QLabel>
#include <QLineEdit>

namespace {

QString caption(SalesGroup group)
{
    // The district caption differs from its title, while the staff screen uses the same text for
    // both.
    return group == SalesGroup::District ? u"地区別売上"_qs : u"担当者別売上一覧"_qs;
}

QString title(SalesGroup group)
{
    return group == SalesGroup::District ? u"地区別売上一覧"_qs : u"担当者別売上一覧"_qs;
}

} // namespace

GroupSalesForm::GroupSalesForm(ScreenServices &services, SalesGroup group, QWidget *parent)
    : PeriodListForm(services, group == SalesGroup::District ? u"rondoCkuUri_frm"_qs : u"rondoTUri_frm"_qs,
                     caption(group), 2, true, u"ESCでメニュー、↑で前の項目"_qs, parent),
      m_group(group)
{
    placeHeading(this, title(group), 240, 360, 6000, Qt::AlignCenter);
    placeTwips(this, 0, 0, 6600, 3300);
    setFixedSize(size());
    finishSetup();
}

void GroupSalesForm::printList()
{
    Context &ctx = m_services.context();
    const GroupSalesRequest request{m_group, month(), yearText()};
    runPrint(title(m_group), [&](const ListOutput &out) { return PrintGroupSales(ctx, request, out); });
    // RecField is emptied after every run, whether or not anything was printed.
    RecField->clear();
}

rondoCkuUri_frm::rondoCkuUri_frm(ScreenServices &services, QWidget *parent)
    : GroupSalesForm(services, SalesGroup::District, parent)
{
}

rondoTUri_frm::rondoTUri_frm(ScreenServices &services, QWidget *parent)
    : GroupSalesForm(services, SalesGroup::Staff, parent)
{
}
