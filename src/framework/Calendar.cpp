/*
 * Date arithmetic for billing and the fiscal year. MakeDate, BillingPeriodStart and
 * BillingPeriodEnd work on a month index counted from year 0, so any number of months can be added
 * and the year is checked against FirstYear..LastYear before a QDate is built. Month keys number
 * the fiscal months: 1..12 are calendar months and 0 is the month before the fiscal start. The key
 * functions walk that order using the start month in OperatingSettings, and EraDisplay decides
 * whether years are shown and read as era years.
 */
#include "framework/Calendar.h"

#include "framework/Era.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/TypedNumbers.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

namespace {

// Months counted from January of year 0 (year * 12 + month - 1), wide enough for any int
// year and month.
long long monthIndex(long long year, long long month)
{
    return year * 12 + (month - 1);
}

// The month index back as a year and a month 1..12; false when the year lies outside
// FirstYear..LastYear.
bool yearAndMonth(long long index, int &year, int &month)
{
    // Floor division, so negative indices step back a year: index -1 gives year -1, month 12.
    const long long y = index >= 0 ? index / 12 : (index - 11) / 12;
    if (y < FirstYear || y > LastYear)
        return false;
    year = static_cast<int>(y);
    month = static_cast<int>(index - y * 12 + 1);
    return true;
}

bool isMonthEndClosing(int closingDay)
{
    // A closing day of 0, or any day past 30, means the month's last day.
    return closingDay < 1 || closingDay > 30;
}

// The month key within 0..12, the start month within 1..12.
int clampedKey(int key)
{
    return std::clamp(key, 0, 12);
}

int startMonth(const OperatingSettings &settings)
{
    // A fiscal start outside 1..12 counts as January.
    return settings.FiscalStartMonth >= 1 && settings.FiscalStartMonth <= 12 ? settings.FiscalStartMonth : 1;
}

} // namespace

QDate MakeDate(int year, int month, int day)
{
    if (year < FirstYear || year > LastYear)
        return QDate();
    // Day `day` of January, then the months; a date that has left the years on the way (a
    // day or a month count of any size) is refused before QDate sees it.
    const QDate first(year, 1, 1);
    const long long dayOffset = static_cast<long long>(day) - 1;
    // Clamped so addDays never gets an extreme count; the resulting year is checked next.
    const QDate inJanuary = first.addDays(std::clamp<long long>(dayOffset, -4000000, 4000000));
    if (!inJanuary.isValid() || inJanuary.year() < FirstYear || inJanuary.year() > LastYear)
        return QDate();
    int targetYear = 0;
    int targetMonth = 0;
    if (!yearAndMonth(monthIndex(inJanuary.year(), inJanuary.month()) + (static_cast<long long>(month) - 1),
                      targetYear, targetMonth))
        return QDate();
    // The day is cut to the target month's length. MakeDate(2024, 14, 31) first reaches
    // 2024-01-31; 13 months on is 2025-02, so 31 is cut to 28. Day 0 steps back a day:
    // MakeDate(2024, 3, 0) starts from 2023-12-31 and lands on 2024-02-29.
    return QDate(targetYear, targetMonth, std::min(inJanuary.day(), DaysInMonth(targetYear, targetMonth)));
}

QDate BillingPeriodEnd(int year, int month, int closingDay)
{
    // Also normalises an out-of-range month, e.g. month 13 of 2024 becomes January 2025.
    if (!yearAndMonth(monthIndex(year, month), year, month))
        return QDate();
    const int last = DaysInMonth(year, month);
    // E.g. closing day 20 in February 2024 gives 2024-02-20; closing day 30 gives 2024-02-29.
    const int day = isMonthEndClosing(closingDay) ? last : std::min(closingDay, last);
    return QDate(year, month, day);
}

QDate BillingPeriodStart(int year, int month, int closingDay)
{
    const long long index = monthIndex(year, month);
    if (!yearAndMonth(index, year, month))
        return QDate();
    if (isMonthEndClosing(closingDay))
        return QDate(year, month, 1);
    int previousYear = 0;
    int previousMonth = 0;
    if (!yearAndMonth(index - 1, previousYear, previousMonth))
        return QDate();
    // The period starts the day after the previous period's end: with closing day 20, March 2024
    // starts on 2024-02-21.
    return BillingPeriodEnd(previousYear, previousMonth, closingDay).addDays(1);
}

int NextMonthKey(int key, const OperatingSettings &settings)
{
    key = clampedKey(key);
    // Key 0 is followed by the fiscal start month; with start 4 the order is 0, 4, 5 … 12, 1, 2,
    // 3.
    if (key == 0)
        return startMonth(settings);
    if (key == 12)
        return 1;
    return key + 1;
}

QString NextMonthKey(const QString &key, const OperatingSettings &settings)
{
    return TrimStr(NextMonthKey(TypedCode(key), settings));
}

int PreviousMonthKey(int key, const OperatingSettings &settings)
{
    key = clampedKey(key);
    // Nothing comes before key 0 or the start month; both give 0.
    if (key == 0 || key == startMonth(settings))
        return 0;
    return key == 1 ? 12 : key - 1;
}

int MonthKeyPosition(int key, const OperatingSettings &settings)
{
    key = clampedKey(key);
    if (key == 0)
        return 0;
    // Position 1 is the start month: with start 4, key 4 is at 1, key 3 at 12, and key 0 at 0.
    return (key - startMonth(settings) + 12) % 12 + 1;
}

int CalendarMonthOfMonthKey(int key, const OperatingSettings &settings)
{
    key = clampedKey(key);
    // Key 0 is the calendar month before the start: March for start 4, December for start 1.
    if (key == 0)
        return startMonth(settings) == 1 ? 12 : startMonth(settings) - 1;
    return key;
}

int CalendarYearOfMonthKey(int key, const OperatingSettings &settings)
{
    key = clampedKey(key);
    const int fiscalYear = std::clamp(settings.FiscalYear, FirstYear, LastYear);
    if (key == 0)
        return startMonth(settings) == 1 ? fiscalYear - 1 : fiscalYear;
    // With start 4 and fiscal year 2024, keys 4..12 fall in 2024 and keys 1..3 in 2025. Key 0
    // (March) falls in 2024; with start 1, key 0 (December) falls in 2023.
    return key >= startMonth(settings) ? fiscalYear : fiscalYear + 1;
}

int YearOfDate(const QDate &date, const OperatingSettings &settings)
{
    return settings.EraDisplay == 1 ? EraYear(date) : date.year();
}

QString FiscalYearCaption(const OperatingSettings &settings)
{
    if (settings.EraDisplay == 1) {
        const Era &era = EraOfFiscalYear(settings.FiscalYear, settings.FiscalStartMonth);
        return era.letter + TrimStr(static_cast<long long>(settings.FiscalYear) - era.offset) + u'年';
    }
    return TrimStr(settings.FiscalYear) + u'年';
}

int WesternYearOfYearField(int yearField, int month, const OperatingSettings &settings)
{
    const auto inRange = [](long long year) {
        return year >= FirstYear && year <= LastYear ? static_cast<int>(year) : 0;
    };
    if (settings.EraDisplay != 1)
        return inRange(yearField);
    std::optional<int> best;
    const auto distance = [&](int year) { return std::abs(static_cast<long long>(year) - settings.FiscalYear); };
    for (const Era &era : Eras()) {
        // Each era's reading of the field counts only if the first of `month` in that year lies in
        // that era. Of those, the year nearest the fiscal year wins; on a tie, the era met first
        // in Eras() wins.
        const int year = WesternYear(era, yearField);
        const QDate first(year, month, 1);
        if (year == 0 || !first.isValid() || EraOfDate(first).letter != era.letter)
            continue;
        if (!best || distance(year) < distance(*best))
            best = year;
    }
    if (best)
        return *best;
    // When no era fits, the field is read in the era of the fiscal year; a year out of range gives
    // 0.
    const Era &era = EraOfFiscalYear(settings.FiscalYear, settings.FiscalStartMonth);
    return inRange(static_cast<long long>(yearField) + era.offset);
}

QString WeekdayName(const QDate &date)
{
    static const std::array<const char16_t *, 7> names{u"日曜", u"月曜", u"火曜", u"水曜",
                                                       u"木曜", u"金曜", u"土曜"};
    if (!date.isValid())
        return QString();
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 puts Sunday at index 0.
    return QString::fromUtf16(names[date.dayOfWeek() % 7]);
}
