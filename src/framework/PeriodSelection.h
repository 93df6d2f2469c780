#pragma once

#include "store/Value.h"

#include <QDate>
#include <QString>
#include <vector>

struct OperatingSettings;

// The month selection every period list shares (sales by customer, by district and staff, the
// product summary and the product grid): a year shown and printed only, a month 1..12 and,
// for some lists, a closing day. The calendar year of the month follows from the fiscal year
// alone: FiscalYear, plus 1 for a month before FiscalStartMonth.

// The month a list screen opens with: this month while today's day is before the company's
// closing day, otherwise the next one (January after December).
int DefaultListMonth(const OperatingSettings &settings, const QDate &today);
// The billing month the office works on for a closing day, by the same rule.
int WorkingMonth(const QDate &today, int closingDay);

// The year box's text for a month: its calendar year as YearOfDate shows the month's first
// day ("22" for June 2010 with era years, "2" for January 2020, "2010").
QString ListYearText(const OperatingSettings &settings, int month);

// The calendar year of a month of the fiscal year.
int ListCalendarYear(const OperatingSettings &settings, int month);

// A list's period: the slip lines it takes and the days it lays them out on.
struct ListPeriod
{
    QDate start;      // the first and last day of the period's day columns
    QDate end;
    int monthKey = 0; // a billing month: the lines of that month key (Getudo), as the ledger
                      // posts and the invoice bills them; 0: the lines dated start to end
    int days() const { return static_cast<int>(start.daysTo(end)) + 1; }
    bool billingMonth() const { return monthKey != 0; }
};

// Day 1 to the last day of the month, the lines dated in it.
ListPeriod CalendarMonthPeriod(const OperatingSettings &settings, int month);
// The billing month: the lines of its month key, laid out on the billing period of the
// closing day (the day after the closing day of the month before to the closing day of the
// month; 0 and 31 give the calendar month). A line dated outside the period (its customer's
// closing day changed, or it was typed on another day) counts in the totals only.
ListPeriod BillingMonthPeriod(const OperatingSettings &settings, int month, int closingDay);

// The condition on the slip lines (Dud) that selects the period's lines; the values it needs
// are appended to `params` in order.
QString PeriodLines(const ListPeriod &period, std::vector<Value> &params);

// The label "22年12月" + suffix from the year box's text and the month: the year "##00", the
// month "00".
QString ListMonthLabel(const QString &yearText, int month, const QString &suffix);
