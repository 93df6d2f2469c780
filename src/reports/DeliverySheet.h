#pragma once

#include "reports/PrintedList.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct Context;

// The delivery sheet "配 達 表" of one day: for each staff member (Tor.TanCode, in code order)
// a page of its own with the customers in delivery order (district, route number, code),
// each with address and the products and quantities the day brings after the stops and the
// day changes, as the month's slips bill them. A customer with nothing that day is not listed.
// The 備考 column marks a contract line that starts or ends that day (契約開始, 契約終了), a
// stop of the customer that starts that day (留守止め開始: the customer still gets something)
// or that ended the day before (留守止め明け), and a quantity a day change set (臨時変更 and
// the change's note). Each staff member's foot counts the customers and the bottles.
struct DeliverySheetRequest
{
    QDate date;
    int staff = 0; // 0: every staff member
};

// One product of one customer on the sheet, in the sheet's order.
struct DeliverySheetLine
{
    QDate date;
    int staff = 0;
    QString staffName;
    int route = 0;      // Tor.Seikyu
    int customer = 0;
    QString customerName;
    QString address1;
    QString address2;
    QString product;    // the code a slip line stores
    QString productName;
    int quantity = 0;
    QStringList remarks; // the 備考 marks, in the order above
};

// The sheet's lines (empty when nobody gets anything). Store failures throw StoreError.
std::vector<DeliverySheetLine> DeliverySheetLines(Context &ctx, const DeliverySheetRequest &request);

// Runs the sheet onto the output: its pages (nothing, pages 0, when nobody gets anything) and
// one CSV row per line. Store failures throw StoreError.
ListResult PrintDeliverySheet(Context &ctx, const DeliverySheetRequest &request, const ListOutput &output);
