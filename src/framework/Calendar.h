#pragma once

#include <QDate>
#include <QString>

struct OperatingSettings;

// Calendar and billing-month arithmetic.
//
// A month key (Getudo) is the billing month 1..12 inside the fiscal year's database; 0 is the
// month before the fiscal year's first month (the opening row of a customer's ledger). With a
// closing day c (1..30) the billing month M covers the day after the c-th of the previous month
// to the c-th of M; closing day 31 means the calendar month.
//
// Dates lie in the years FirstYear..LastYear. Every helper takes any int without overflowing:
// a year, month or key outside its range is refused (an invalid date, year 0) or clamped, as
// each one says.
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;

// 31, 30, 29 or 28 by the Gregorian rules; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// Day `day` of January of `year`, moved by month - 1 months: a day beyond the target month's
// end becomes its last day, months above 12 run into the next years and months below 1 back
// into the previous ones ((2010, 2, 31) -> 2010-02-28, (2010, 13, 5) -> 2011-01-05,
// (2010, 0, 15) -> 2009-12-15). A day above 31 first runs on into February. Invalid for a year
// outside FirstYear..LastYear and for a result outside them.
QDate MakeDate(int year, int month, int day);

// The first and last day of billing month (year, month) for a closing day.
//
// Closing days 28, 29 and 30 name days that some months lack. Then the period ends on the
// month's last day, and the next period starts on the day after that, so the periods of a
// year follow one another without a gap or an overlap: with closing day 30, February 2010 is
// 31 January to 28 February and March is 1 March to 30 March. A closing day outside 1..30
// (31, or an unset 0) is the calendar month. A month outside 1..12 rolls over as in MakeDate.
// A period that would lie outside FirstYear..LastYear has invalid dates (the billing month
// January of year 1 with a closing day has no start: it would begin in December of year 0).
QDate BillingPeriodStart(int year, int month, int closingDay);
QDate BillingPeriodEnd(int year, int month, int closingDay);

// The month key after `key` in the fiscal chain: 0 gives FiscalStartMonth, 12 gives 1, any
// other key k gives k + 1. A key outside 0..12 is clamped into it first (below 0 as 0, above
// 12 as 12), and a FiscalStartMonth outside 1..12 counts as 1, so the answer is always 1..12.
int NextMonthKey(int key, const OperatingSettings &settings);
// The same for a key held as text (read with TypedCode, clamped as above: "10000000000" is 12
// and gives "1"); the answer as text without blanks.
QString NextMonthKey(const QString &key, const OperatingSettings &settings);

// The month key before `key` in the fiscal chain: FiscalStartMonth gives 0, 1 gives 12, any other
// key k gives k - 1; 0 has none before it and gives 0. Keys and start months are clamped as for
// NextMonthKey.
int PreviousMonthKey(int key, const OperatingSettings &settings);
// The place of a month key in the fiscal chain: 0 for key 0, 1 for FiscalStartMonth, up to 12
// for the fiscal year's last month (clamped as for NextMonthKey). A key comes before another
// in the year exactly when its place is lower.
int MonthKeyPosition(int key, const OperatingSettings &settings);

// The calendar month of a month key: the key itself for 1..12, and for 0 the month before
// FiscalStartMonth (12 when the fiscal year starts in January). Keys and start months are
// clamped as for NextMonthKey, so the answer is always 1..12.
int CalendarMonthOfMonthKey(int key, const OperatingSettings &settings);
// The calendar year of a month key: FiscalYear for keys from FiscalStartMonth on, FiscalYear + 1
// for the keys below it (with a start in April, key 3 is March of the following year); key 0
// lies in the year of the month before the fiscal start. FiscalYear is clamped into
// FirstYear..LastYear first, so the answer lies in FirstYear - 1..LastYear + 1 (years that
// MakeDate refuses).
int CalendarYearOfMonthKey(int key, const OperatingSettings &settings);

// The year of a date as shown: the western year, or the era year of the date's own era when
// EraDisplay is 1 (2010-06-01 -> 22, 2026-01-10 -> 8). 0 for a date outside
// FirstYear..LastYear or an invalid one.
int YearOfDate(const QDate &date, const OperatingSettings &settings);

// The caption of the fiscal year: "2010年", or with EraDisplay 1 the era letter and era year of
// the fiscal year's first day ("H22年"; fiscal 2019 from April is "H31年", 2020 "R2年").
// Any FiscalYear is written as it is, without overflowing.
QString FiscalYearCaption(const OperatingSettings &settings);

// The western year of a year field beside a month, shown as YearOfDate shows the month's first
// day: with EraDisplay 1 the era year in the era the month falls in (January 2020 is 令和2,
// also in fiscal 2019 whose caption is H31). Of the eras in which that month exists, the one
// nearest to the fiscal year is taken; a field that fits none is read in the fiscal year's era.
// The answer is a year of FirstYear..LastYear, or 0 when the field names none (for instance
// INT_MAX, or -5 without era display).
int WesternYearOfYearField(int yearField, int month, const OperatingSettings &settings);

// "日曜", "月曜", ... "土曜"; "" for an invalid date.
QString WeekdayName(const QDate &date);
