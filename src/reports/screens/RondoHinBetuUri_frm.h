#pragma once

#include "reports/ProductSalesSummary.h"
#include "reports/screens/PeriodListForm.h"

#include <array>

class QPushButton;
class QTableWidget;

// The product sales summary "商品別売上集計": year and month, then the buttons: Action(0) and
// Action(1) fill the grid List for the calendar month ("１～末日") or the company's billing
// period ("会社締日"), PrtAll(0) and PrtAll(1) print for the same two periods.
//
// Keys: from the month box Enter or Down goes to Action(0); the buttons are walked with the
// arrows and Tab (CommandGrid: ↑ from the top row back to the month, ↓ from the bottom row into
// the grid) and pressed with Return; Esc closes, also on the buttons; in the grid Up on the
// first row goes to PrtAll(0).
class RondoHinBetuUri_frm : public PeriodListForm
{
    Q_OBJECT
public:
    explicit RondoHinBetuUri_frm(ScreenServices &services, QWidget *parent = nullptr);

    std::array<QPushButton *, 2> Action{};
    std::array<QPushButton *, 2> PrtAll{};
    QTableWidget *List = nullptr;

    void fillGrid(ProductPeriodKind kind);
    void print(ProductPeriodKind kind);

protected:
    void printList() override {}
    bool eventFilter(QObject *watched, QEvent *event) override;
};
