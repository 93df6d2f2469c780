#include "framework/Calendar.h"

#include "framework/Era.h"
#include "framework/NumberPictures.h"
#include "framework/OperatingSettings.h"
#include "framework/TypedNumbers.h"

#include <array>
#include <cstdlib>
#include <optional>

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

QDate MakeDate(int year, int month, int day)
{
    if (year <= 0)
        return QDate();
    return QDate(year, 1, 1).addDays(static_cast<qint64>(day) - 1).addMonths(month - 1);
}

namespace {

// (year, month) brought into 1..12.
void normalise(int &year, int &month)
{
    const int index = year * 12 + (month - 1);
    year = index >= 0 ? index / 12 : (index - 11) / 12;
    month = index - year * 12 + 1;
}

bool isMonthEndClosing(int closingDay)
{
    return closingDay < 1 || closingDay > 30;
}

} // namespace

QDate BillingPeriodEnd(int year, int month, int closingDay)
{
    normalise(year, month);
    if (year <= 0)
        return QDate();
    const int last = DaysInMonth(year, month);
    const int day = isMonthEndClosing(closingDay) ? last : std::min(closingDay, last);
    return QDate(year, month, day);
}

QDate BillingPeriodStart(int year, int month, int closingDay)
{
    normalise(year, month);
    if (year <= 0)
        return QDate();
    if (isMonthEndClosing(closingDay))
        return QDate(year, month, 1);
    int previousYear = year;
    int previousMonth = month - 1;
    normalise(previousYear, previousMonth);
    if (previousYear <= 0)
        return QDate();
    return BillingPeriodEnd(previousYear, previousMonth, closingDay).addDays(1);
}

int NextMonthKey(int key, const OperatingSettings &settings)
{
    if (key == 0)
        return settings.FiscalStartMonth;
    if (key == 12)
        return 1;
    return key + 1;
}

QString NextMonthKey(const QString &key, const OperatingSettings &settings)
{
    return TrimStr(NextMonthKey(TypedCode(key), settings));
}

int CalendarMonthOfMonthKey(int key, const OperatingSettings &settings)
{
    if (key == 0)
        return settings.FiscalStartMonth <= 1 ? 12 : settings.FiscalStartMonth - 1;
    return key;
}

int CalendarYearOfMonthKey(int key, const OperatingSettings &settings)
{
    if (key == 0)
        return settings.FiscalStartMonth <= 1 ? settings.FiscalYear - 1 : settings.FiscalYear;
    return key >= settings.FiscalStartMonth ? settings.FiscalYear : settings.FiscalYear + 1;
}

int YearOfDate(const QDate &date, const OperatingSettings &settings)
{
    return settings.EraDisplay == 1 ? EraYear(date) : date.year();
}

QString FiscalYearCaption(const OperatingSettings &settings)
{
    if (settings.EraDisplay == 1) {
        const Era &era = EraOfFiscalYear(settings.FiscalYear, settings.FiscalStartMonth);
        return era.letter + TrimStr(settings.FiscalYear - era.offset) + u'年';
    }
    return TrimStr(settings.FiscalYear) + u'年';
}

int WesternYearOfYearField(int yearField, int month, const OperatingSettings &settings)
{
    if (settings.EraDisplay != 1)
        return yearField;
    std::optional<int> best;
    for (const Era &era : Eras()) {
        const int year = WesternYear(era, yearField);
        const QDate first(year, month, 1);
        if (!first.isValid() || EraOfDate(first).letter != era.letter)
            continue;
        if (!best || std::abs(year - settings.FiscalYear) < std::abs(*best - settings.FiscalYear))
            best = year;
    }
    if (best)
        return *best;
    const int shownFiscalYear = DigitsOnlyStrict(FiscalYearCaption(settings)).toInt();
    return yearField + (settings.FiscalYear - shownFiscalYear);
}

QString WeekdayName(const QDate &date)
{
    static const std::array<const char16_t *, 7> names{u"日曜", u"月曜", u"火曜", u"水曜",
                                                       u"木曜", u"金曜", u"土曜"};
    if (!date.isValid())
        return QString();
    return QString::fromUtf16(names[date.dayOfWeek() % 7]);
}
