#pragma once

#include "reports/screens/PeriodListForm.h"

// The sales list by customer "得意先別売上一覧": year, month and closing day ("日締", 0 for the
// calendar month of every customer), then Enter in "確認" prints.
class RondoPrtUri_frm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit RondoPrtUri_frm(ScreenServices &services, QWidget *parent = nullptr);

protected:
    void printList() override;
};
