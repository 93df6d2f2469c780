#pragma once

#include <QDate>
#include <QString>

struct Context;

// The deliveries of the morning's lists: what the standing contracts, the delivery stops and
// the day changes leave each customer of the current customer class on the days asked, read
// through the one day rule that slip generation writes the slips from, so that the lists show
// exactly what the month's slips bill.
struct DeliveryDays
{
    QDate first;
    QDate last;    // the same as first for one day
    int staff = 0; // Tor.TanCode; 0: every staff member
};

// Fills the connection's day rule for the days with the contracts of the customers asked.
// Store failures throw StoreError.
void OpenDayDeliveries(Context &ctx, const DeliveryDays &days);

// After OpenDayDeliveries: the rule's rows that deliver something (not stopped, a quantity
// other than 0), with the customer's Tor row joined as Tor and the staff member's Tan row as
// Tan (left join). Columns as the rule gives them, prefixed R.; the caller adds the rest.
QString DeliveredFrom();
