#include "framework/Calendar.h"
#include "framework/Era.h"
#include "framework/OperatingSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(Calendar, daysInMonth)
{
    const struct { int year, month, days; } cases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2012, 2, 29}, {2011, 2, 28},
        {2010, 1, 31}, {2010, 4, 30}, {2010, 12, 31}, {2010, 0, 0}, {2010, 13, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Calendar, makeDate)
{
    const struct { int year, month, day; QDate date; } cases[] = {
        {2010, 2, 31, QDate(2010, 2, 28)},
        {2012, 2, 31, QDate(2012, 2, 29)},
        {2010, 13, 5, QDate(2011, 1, 5)},
        {2010, 25, 1, QDate(2012, 1, 1)},
        {2010, 0, 15, QDate(2009, 12, 15)},
        {2010, -11, 31, QDate(2009, 1, 31)},
        {2010, 4, 30, QDate(2010, 4, 30)},
        {2010, 2, 32, QDate(2010, 3, 1)},  // day 32 of January runs into February first
        {0, 1, 1, QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeDate(c.year, c.month, c.day), c.date) << c.year << "/" << c.month << "/" << c.day;
}

TEST(Calendar, billingPeriods)
{
    const struct { int year, month, closing; QDate start, end; } cases[] = {
        {2010, 1, 20, QDate(2009, 12, 21), QDate(2010, 1, 20)},
        {2010, 6, 20, QDate(2010, 5, 21), QDate(2010, 6, 20)},
        {2010, 1, 31, QDate(2010, 1, 1), QDate(2010, 1, 31)},
        {2010, 2, 31, QDate(2010, 2, 1), QDate(2010, 2, 28)},
        {2010, 2, 0, QDate(2010, 2, 1), QDate(2010, 2, 28)},  // unset closing day: calendar month
        // Closing days that February lacks end on its last day; March starts the day after.
        {2010, 2, 30, QDate(2010, 1, 31), QDate(2010, 2, 28)},
        {2010, 3, 30, QDate(2010, 3, 1), QDate(2010, 3, 30)},
        {2010, 3, 28, QDate(2010, 3, 1), QDate(2010, 3, 28)},
        {2010, 3, 29, QDate(2010, 3, 1), QDate(2010, 3, 29)},
        {2012, 3, 29, QDate(2012, 3, 1), QDate(2012, 3, 29)},
        {2012, 3, 28, QDate(2012, 2, 29), QDate(2012, 3, 28)},
        {2010, 13, 20, QDate(2010, 12, 21), QDate(2011, 1, 20)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(BillingPeriodStart(c.year, c.month, c.closing), c.start)
            << c.year << "/" << c.month << " closing " << c.closing;
        EXPECT_EQ(BillingPeriodEnd(c.year, c.month, c.closing), c.end)
            << c.year << "/" << c.month << " closing " << c.closing;
    }
}

TEST(Calendar, billingPeriodsFollowEachOtherWithoutGaps)
{
    for (int closing = 1; closing <= 31; ++closing) {
        for (int month = 1; month <= 24; ++month) {
            const QDate end = BillingPeriodEnd(2011, month, closing);
            const QDate nextStart = BillingPeriodStart(2011, month + 1, closing);
            EXPECT_EQ(end.addDays(1), nextStart) << "closing " << closing << " month " << month;
            EXPECT_LE(BillingPeriodStart(2011, month, closing), end);
        }
    }
}

TEST(Calendar, monthKeys)
{
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = 4;
    EXPECT_EQ(NextMonthKey(0, s), 4);
    EXPECT_EQ(NextMonthKey(12, s), 1);
    EXPECT_EQ(NextMonthKey(3, s), 4);
    EXPECT_EQ(NextMonthKey(u"0"_qs, s), u"4"_qs);
    EXPECT_EQ(NextMonthKey(u" 12"_qs, s), u"1"_qs);
    EXPECT_EQ(NextMonthKey(u"05"_qs, s), u"6"_qs);

    const struct { int key, month, year; } keys[] = {
        {0, 3, 2010}, {4, 4, 2010}, {12, 12, 2010}, {1, 1, 2011}, {3, 3, 2011},
    };
    for (const auto &k : keys) {
        EXPECT_EQ(CalendarMonthOfMonthKey(k.key, s), k.month) << k.key;
        EXPECT_EQ(CalendarYearOfMonthKey(k.key, s), k.year) << k.key;
    }

    s.FiscalStartMonth = 1;
    EXPECT_EQ(NextMonthKey(0, s), 1);
    EXPECT_EQ(CalendarMonthOfMonthKey(0, s), 12);
    EXPECT_EQ(CalendarYearOfMonthKey(0, s), 2009);
    EXPECT_EQ(CalendarYearOfMonthKey(12, s), 2010);
}

TEST(Calendar, eras)
{
    const struct { QDate date; const char16_t *letter; int year; } cases[] = {
        {QDate(2010, 6, 1), u"H", 22},
        {QDate(2019, 4, 30), u"H", 31},
        {QDate(2019, 5, 1), u"R", 1},
        {QDate(2026, 1, 10), u"R", 8},
        {QDate(1989, 1, 8), u"H", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EraOfDate(c.date).letter, QString::fromUtf16(c.letter)) << c.date.toString().toStdString();
        EXPECT_EQ(EraYear(c.date), c.year) << c.date.toString().toStdString();
        EXPECT_EQ(WesternYear(EraOfDate(c.date), c.year), c.date.year());
    }
    EXPECT_EQ(EraOfDate(QDate(2019, 5, 1)).name, u"令和"_qs);
    EXPECT_EQ(EraOfDate(QDate(2019, 4, 30)).name, u"平成"_qs);
    ASSERT_NE(EraByLetter(u"r"_qs), nullptr);
    EXPECT_EQ(WesternYear(*EraByLetter(u"R"_qs), 8), 2026);
    EXPECT_EQ(EraByLetter(u"S"_qs), nullptr);

    OperatingSettings s;
    s.EraDisplay = 1;
    EXPECT_EQ(YearOfDate(QDate(2010, 6, 1), s), 22);
    EXPECT_EQ(YearOfDate(QDate(2026, 6, 1), s), 8);
    s.EraDisplay = 0;
    EXPECT_EQ(YearOfDate(QDate(2026, 6, 1), s), 2026);
}

TEST(Calendar, fiscalYearCaption)
{
    const struct { int year, start, era; const char16_t *caption; } cases[] = {
        {2010, 4, 1, u"H22年"},
        {2010, 4, 0, u"2010年"},
        {2010, 4, 2, u"2010年"},
        {2019, 4, 1, u"H31年"},  // a fiscal year keeps the era of its first day
        {2019, 5, 1, u"R1年"},
        {2020, 4, 1, u"R2年"},
        {2026, 4, 1, u"R8年"},
    };
    for (const auto &c : cases) {
        OperatingSettings s;
        s.FiscalYear = c.year;
        s.FiscalStartMonth = c.start;
        s.EraDisplay = c.era;
        EXPECT_EQ(FiscalYearCaption(s), QString::fromUtf16(c.caption)) << c.year << " era " << c.era;
    }
}

TEST(Calendar, weekdayNames)
{
    EXPECT_EQ(WeekdayName(QDate(2010, 4, 4)), u"日曜"_qs);
    EXPECT_EQ(WeekdayName(QDate(2010, 4, 5)), u"月曜"_qs);
    EXPECT_EQ(WeekdayName(QDate(2010, 4, 10)), u"土曜"_qs);
    EXPECT_EQ(WeekdayName(QDate()), QString());
}

} // namespace

// A proposed year is shown in the era of its own month: in fiscal 2019 (H31 from April)
// January 2020 is 令和2, not 平成32, and the year fields read back the same way.
TEST(Calendar, yearFieldsFollowTheEraOfTheirMonth)
{
    OperatingSettings s;
    s.FiscalYear = 2019;
    s.FiscalStartMonth = 4;
    s.EraDisplay = 1;
    const struct { int yearField, month, western; } cases[] = {
        {31, 4, 2019}, {1, 5, 2019}, {2, 1, 2020}, {1, 12, 2019}, {32, 1, 2050}, {22, 6, 2010},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WesternYearOfYearField(c.yearField, c.month, s), c.western) << c.yearField << '/' << c.month;
    s.EraDisplay = 0;
    EXPECT_EQ(WesternYearOfYearField(2020, 1, s), 2020);
}
