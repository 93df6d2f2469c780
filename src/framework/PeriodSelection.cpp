/*
 * Turns a list month into its calendar year, its year-box text and the period of slip lines a list
 * takes, and builds the SQL condition for that period. Every function here gets the year through
 * CalendarYearOfMonthKey, so the year text, the label and both kinds of period agree on the same
 * calendar year.
 */
#include "framework/PeriodSelection.h"

#include "framework/Calendar.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/TypedNumbers.h"

int DefaultListMonth(const OperatingSettings &settings, const QDate &today)
{
    return WorkingMonth(today, settings.ClosingDay);
}

int WorkingMonth(const QDate &today, int closingDay)
{
    // With closing day 20: 19 March gives 3, 20 March gives 4 and 25 December gives 1; a closing
    // day of 0 or less always gives the next month.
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
    ListPeriod period = CalendarMonthPeriod(settings, month);
    // A closing day outside 1..30 keeps the calendar-month dates of the period.
    if (closingDay > 0 && closingDay < 31) {
        const int year = ListCalendarYear(settings, month);
        period.start = BillingPeriodStart(year, month, closingDay);
        period.end = BillingPeriodEnd(year, month, closingDay);
    }
    // Set in every case, so PeriodLines still selects by Getudo even when the dates stay those of
    // the calendar month.
    period.monthKey = month;
    return period;
}

QString PeriodLines(const ListPeriod &period, std::vector<Value> &params)
{
    if (period.billingMonth()) {
        params.emplace_back(period.monthKey);
        return u"Dud.Getudo = ?"_qs;
    }
    // The values go in the order of the ? marks in the returned text: start first, then end.
    params.emplace_back(period.start);
    params.emplace_back(period.end);
    return u"Dud.Hizuke >= ? AND Dud.Hizuke <= ?"_qs;
}

QString ListMonthLabel(const QString &yearText, int month, const QString &suffix)
{
    // The year text is read back through NumToLong, so a year text with no digit gives year 0.
    return FormatPicture(static_cast<long long>(NumToLong(yearText)), u"##00"_qs) + u'年' + FormatRight(month, u"00"_qs) + suffix;
}
