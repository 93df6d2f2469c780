/*
 * Turns a list's month number into its calendar year, its printed year text and label, and its
 * date range, either as a calendar month or as a billing month ending on a closing day, all from
 * the operating settings.
 */
#include "reports/PeriodSelection.h"

#include "framework/Calendar.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/TypedNumbers.h"

int DefaultListMonth(const OperatingSettings &settings, const QDate &today)
{
    return WorkingMonth(today, settings.ClosingDay);
}

// From the closing day on, the working month is the next one: with closing day 20, 19 December
// gives 12, and 20 December gives 1.
int WorkingMonth(const QDate &today, int closingDay)
{
    if (today.day() < closingDay)
        return today.month();
    return today.month() == 12 ? 1 : today.month() + 1;
}

int ListCalendarYear(const OperatingSettings &settings, int month)
{
    return CalendarYearOfMonthKey(month, settings);
}

QString ListYearText(const OperatingSettings &settings, int month)
{
    return TrimStr(YearOfDate(QDate(ListCalendarYear(settings, month), month, 1), settings));
}

ListPeriod CalendarMonthPeriod(const OperatingSettings &settings, int month)
{
    const int year = ListCalendarYear(settings, month);
    return {QDate(year, month, 1), MakeDate(year, month, 31)};
}

ListPeriod BillingMonthPeriod(const OperatingSettings &settings, int month, int closingDay)
{
    // A closing day of 0 or less, or of 31 or more, gives the calendar month instead of a billing
    // period.
    if (closingDay <= 0 || closingDay >= 31)
        return CalendarMonthPeriod(settings, month);
    const int year = ListCalendarYear(settings, month);
    return {BillingPeriodStart(year, month, closingDay), BillingPeriodEnd(year, month, closingDay)};
}

QString ListMonthLabel(const QString &yearText, int month, const QString &suffix)
{
    return FormatPicture(static_cast<long long>(NumToLong(yearText)), u"##00"_qs) + u'年' + FormatRight(month, u"00"_qs) + suffix;
}
