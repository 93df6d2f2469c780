#pragma once

#include "reports/DayDeliveries.h"
#include "reports/PrintedList.h"

#include <vector>

struct Context;

// The loading list "積 込 表": for each day of the range (a page of its own) and each staff
// member, every product the staff member's customers get that day and its total quantity,
// after the stops and the day changes, as the delivery sheet lists them one by one.
struct LoadingListLine
{
    QDate date;
    int staff = 0;
    QString staffName;
    QString product; // the code a slip line stores
    QString productName;
    long long quantity = 0;
};

// The list's lines in day, staff and product order. Store failures throw StoreError.
std::vector<LoadingListLine> LoadingListLines(Context &ctx, const DeliveryDays &days);

// Runs the list onto the output: its pages (nothing, pages 0, when nobody gets anything on any
// of the days) and one CSV row per line. Store failures throw StoreError.
ListResult PrintLoadingList(Context &ctx, const DeliveryDays &days, const ListOutput &output);
