#pragma once

#include "reports/GroupSalesList.h"
#include "reports/screens/PeriodListForm.h"

// The twin screens of the month's sales by district and by staff: year and month, then Enter in
// "確認" rebuilds the work table and prints.
class GroupSalesForm : public PeriodListForm
{
    Q_OBJECT
protected:
    GroupSalesForm(ScreenServices &services, SalesGroup group, QWidget *parent);
    void printList() override;

private:
    SalesGroup m_group;
};

// "地区別売上": sales by district.
class rondoCkuUri_frm : public GroupSalesForm
{
    Q_OBJECT
public:
    explicit rondoCkuUri_frm(ScreenServices &services, QWidget *parent = nullptr);
};

// "担当者別売上一覧": sales by the customers' staff member.
class rondoTUri_frm : public GroupSalesForm
{
    Q_OBJECT
public:
    explicit rondoTUri_frm(ScreenServices &services, QWidget *parent = nullptr);
};
