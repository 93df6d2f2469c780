/*
 * Table-driven tests for the calendar helpers: month lengths, turning year/month/day triples into
 * dates, billing periods cut by a customer's closing day, fiscal month keys, Japanese era years
 * and captions, and weekday names. Each table pairs inputs with the expected result and prints the
 * inputs on a mismatch. The CalendarLimits suites push every argument to the ends of the year
 * range and to INT_MIN and INT_MAX. There the helpers are expected to return an invalid QDate or
 * 0, or to clamp, rather than wrap. OperatingSettings carries the fiscal year, the fiscal start
 * month and the era display choice that the key, era and caption helpers read.
 */
#include "framework/Calendar.h"
#include "framework/Era.h"
#include "framework/OperatingSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(Calendar, daysInMonth)
{
    // Leap years follow the Gregorian rule: 2000 is divisible by 400 and has a 29-day February,
    // while 1900 is divisible only by 100 and has 28 days. Month numbers outside 1..12 give 0
    // instead of a length.
    const struct { int year, month, days; } cases[] = {
        {2000, 2, 29}, {1900, 2, 28}, {2012, 2, 29}, {2011, 2, 28},
        {2010, 1, 31}, {2010, 4, 30}, {2010, 12, 31}, {2010, 0, 0}, {2010, 13, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Calendar, makeDate)
{
    // Months outside 1..12 roll into neighbouring years: 13 is January of the next year, 0 is
    // December of the previous one and -11 is January of the previous one. A day past the month's
    // end, up to 31, is cut to the month's last day, so 31 February 2010 becomes the 28th. Any
    // result outside years 1..9999 is an invalid QDate.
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
        // At the limits of the years and of int: refused (an invalid date), never overflowed.
        {9999, 12, 31, QDate(9999, 12, 31)},
        {1, 1, 1, QDate(1, 1, 1)},
        {10000, 1, 1, QDate()},
        {-1, 1, 1, QDate()},
        {INT_MAX, 1, 1, QDate()},
        {INT_MIN, 1, 1, QDate()},
        {9999, 13, 1, QDate()},          // runs into year 10000
        {1, 0, 1, QDate()},              // back into year 0
        {1, 1, 0, QDate()},
        {2010, INT_MAX, 1, QDate()},
        {2010, INT_MIN, 1, QDate()},
        {2010, 1, INT_MAX, QDate()},
        {2010, 1, INT_MIN, QDate()},
        {2010, 1 - 12 * 2009, 1, QDate(1, 1, 1)},
        {2010, 12 * 7989 + 12, 31, QDate(9999, 12, 31)},
    };
    // The last two cases sit exactly on the year limits. Month 1 - 12*2009 steps back 2009 whole
    // years from January 2010 to January of year 1. Month 12*7989 + 12 goes 7989 years on and then
    // to December, which is December 9999.
    for (const auto &c : cases)
        EXPECT_EQ(MakeDate(c.year, c.month, c.day), c.date) << c.year << "/" << c.month << "/" << c.day;
}

TEST(Calendar, billingPeriods)
{
    // A closing day c makes a period that ends on day c of the month, or on the month's last day
    // if the month is shorter, and starts the day after the previous month's period ends. So
    // closing 20 in January 2010 runs from 21 December 2009 to 20 January. Closing 31, 0 or any
    // value outside 1..31 gives the calendar month. In 2012, closing 28 starts March on 29
    // February because February's period ended on the 28th; in 2010 the same closing starts March
    // on the 1st.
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
        // At the limits of the years and of int: refused (invalid dates), never overflowed.
        {1, 1, 20, QDate(), QDate(1, 1, 20)},                    // would start in year 0
        {1, 1, 31, QDate(1, 1, 1), QDate(1, 1, 31)},
        {1, 2, 20, QDate(1, 1, 21), QDate(1, 2, 20)},
        {9999, 12, 20, QDate(9999, 11, 21), QDate(9999, 12, 20)},
        {9999, 13, 20, QDate(), QDate()},
        {0, 12, 20, QDate(), QDate()},
        {INT_MAX, 12, 20, QDate(), QDate()},
        {INT_MIN, 1, 20, QDate(), QDate()},
        {2010, INT_MAX, 20, QDate(), QDate()},
        {2010, INT_MIN, 31, QDate(), QDate()},
        {2010, 6, INT_MAX, QDate(2010, 6, 1), QDate(2010, 6, 30)},
        {2010, 6, INT_MIN, QDate(2010, 6, 1), QDate(2010, 6, 30)},
    };
    // Start and end are checked separately because at the year limits one can be valid and the
    // other not: January of year 1 with closing 20 has an end, but its start would fall in
    // December of year 0.
    for (const auto &c : cases) {
        EXPECT_EQ(BillingPeriodStart(c.year, c.month, c.closing), c.start)
            << c.year << "/" << c.month << " closing " << c.closing;
        EXPECT_EQ(BillingPeriodEnd(c.year, c.month, c.closing), c.end)
            << c.year << "/" << c.month << " closing " << c.closing;
    }
}

TEST(Calendar, billingPeriodsFollowEachOtherWithoutGaps)
{
    // For every closing day and for months reaching into 2012, with its leap February, each period
    // must end the day before the next one starts and must never start after it ends.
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
    // With the fiscal year starting in April, key 0 stands for the month before the fiscal year
    // (March 2010). Keys 4..12 are April to December of the fiscal year, and 1..3 are January to
    // March of the next calendar year. NextMonthKey steps 12 to 1, and steps both 0 and 3 to the
    // start month 4.
    OperatingSettings s;
    s.FiscalYear = 2010;
    s.FiscalStartMonth = 4;
    EXPECT_EQ(NextMonthKey(0, s), 4);
    EXPECT_EQ(NextMonthKey(12, s), 1);
    EXPECT_EQ(NextMonthKey(3, s), 4);
    // The text overloads trim blanks and read leading zeros, and they return the next key without
    // padding: " 12" gives "1" and "05" gives "6".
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

    // With a January start the fiscal year is the calendar year, so key 0 becomes December of the
    // previous year and key 12 stays in 2010.
    s.FiscalStartMonth = 1;
    EXPECT_EQ(NextMonthKey(0, s), 1);
    EXPECT_EQ(CalendarMonthOfMonthKey(0, s), 12);
    EXPECT_EQ(CalendarYearOfMonthKey(0, s), 2009);
    EXPECT_EQ(CalendarYearOfMonthKey(12, s), 2010);
}

TEST(Calendar, eras)
{
    // Heisei begins on 8 January 1989 and Reiwa on 1 May 2019, so 30 April 2019 is Heisei 31 and
    // the next day is Reiwa 1. The era year counts from 1 in the era's first calendar year, and
    // WesternYear reverses it: Reiwa 8 is 2026.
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
    // EraByLetter ignores the case of the letter and returns null for a letter with no era in the
    // table.
    ASSERT_NE(EraByLetter(u"r"_qs), nullptr);
    EXPECT_EQ(WesternYear(*EraByLetter(u"R"_qs), 8), 2026);
    EXPECT_EQ(EraByLetter(u"S"_qs), nullptr);

    OperatingSettings s;
    // EraDisplay 1 makes YearOfDate give the era year, and 0 makes it give the western year.
    s.EraDisplay = 1;
    EXPECT_EQ(YearOfDate(QDate(2010, 6, 1), s), 22);
    EXPECT_EQ(YearOfDate(QDate(2026, 6, 1), s), 8);
    s.EraDisplay = 0;
    EXPECT_EQ(YearOfDate(QDate(2026, 6, 1), s), 2026);
}

TEST(Calendar, fiscalYearCaption)
{
    // EraDisplay 1 writes the era letter and era year; the other values tested (0 and 2) write the
    // western year. The era is taken from the fiscal year's first day. Fiscal 2019 starting in
    // April opens on 1 April 2019, still Heisei 31, while starting in May it opens in Reiwa 1.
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
    // 4 April 2010 is a Sunday, and an invalid date gives an empty name.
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
    // Where a year field fits both eras in its month, the cases expect the year nearer the fiscal
    // year. So 22 in June reads as Heisei 22 (2010) rather than Reiwa 22 (2040). By contrast, 32
    // in January can only be Reiwa 32 (2050), because January of Heisei 32 would fall after Heisei
    // ended.
    OperatingSettings s;
    s.FiscalYear = 2019;
    s.FiscalStartMonth = 4;
    s.EraDisplay = 1;
    const struct { int yearField, month, western; } cases[] = {
        {31, 4, 2019}, {1, 5, 2019}, {2, 1, 2020}, {1, 12, 2019}, {32, 1, 2050}, {22, 6, 2010},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WesternYearOfYearField(c.yearField, c.month, s), c.western) << c.yearField << '/' << c.month;
    // With EraDisplay 0 the field is already a western year.
    s.EraDisplay = 0;
    EXPECT_EQ(WesternYearOfYearField(2020, 1, s), 2020);
}

// Years, months and keys at the integer limits are refused or clamped where they enter,
// never overflowed: one table per helper.
TEST(CalendarLimits, monthKeys)
{
    // Key texts that are too large, too small or not integers act like the nearest key in 0..12.
    // Huge values act like 12 (next is 1), hugely negative ones like 0 (next is the start month),
    // and "11.9" like 11. A start month outside 1..12 acts as January, so key 0 is followed by 1.
    const struct { const char16_t *key; int start; const char16_t *next; } texts[] = {
        {u"10000000000", 4, u"1"},
        {u"-10000000000", 4, u"4"},
        {u"13", 4, u"1"},
        {u"11.9", 4, u"12"},
        {u"1,000,000,000,000,000,000,000", 4, u"1"},
        {u"0", 13, u"1"},
        {u"0", INT_MIN, u"1"},
    };
    for (const auto &t : texts) {
        OperatingSettings s;
        s.FiscalStartMonth = t.start;
        EXPECT_EQ(NextMonthKey(QString::fromUtf16(t.key), s), QString::fromUtf16(t.next))
            << QString::fromUtf16(t.key).toStdString() << " start " << t.start;
    }

    // Integer keys follow the same limits: INT_MAX and 13 act as 12, and INT_MIN and -1 act as 0.
    // Fiscal years act as if held to 1..9999 before the key's year is derived. That is why INT_MAX
    // with key 3 gives 10000 (9999 plus one for January to March), and INT_MIN with key 0 gives 0
    // (the year before 1).
    const struct { int key, start, fiscalYear, next, month, year; } keys[] = {
        {INT_MAX, 4, 2010, 1, 12, 2010},
        {INT_MIN, 4, 2010, 4, 3, 2010},
        {13, 4, 2010, 1, 12, 2010},
        {-1, 1, 2010, 1, 12, 2009},
        {0, INT_MAX, 2010, 1, 12, 2009},
        {5, INT_MIN, 2010, 6, 5, 2010},
        {3, 4, INT_MAX, 4, 3, 10000},
        {0, 1, INT_MIN, 1, 12, 0},
        {12, 4, 9999, 1, 12, 9999},
    };
    for (const auto &k : keys) {
        OperatingSettings s;
        s.FiscalStartMonth = k.start;
        s.FiscalYear = k.fiscalYear;
        EXPECT_EQ(NextMonthKey(k.key, s), k.next) << k.key << " start " << k.start;
        EXPECT_EQ(CalendarMonthOfMonthKey(k.key, s), k.month) << k.key << " start " << k.start;
        EXPECT_EQ(CalendarYearOfMonthKey(k.key, s), k.year) << k.key << " year " << k.fiscalYear;
    }
}

TEST(CalendarLimits, eraYears)
{
    const Era &heisei = *EraByLetter(u"H"_qs);
    const Era &reiwa = *EraByLetter(u"R"_qs);
    // Reiwa year n is 2018 + n, so Reiwa 7981 is 9999 and 7982 would be 10000. Heisei year n is
    // 1988 + n, so Heisei -1987 is year 1 and -1988 is year 0. Any result outside 1..9999,
    // including those from INT_MAX and INT_MIN, is returned as 0.
    const struct { const Era *era; int eraYear, western; } western[] = {
        {&reiwa, INT_MAX, 0},
        {&reiwa, INT_MIN, 0},
        {&reiwa, 7981, 9999},
        {&reiwa, 7982, 0},
        {&heisei, -1987, 1},
        {&heisei, -1988, 0},
    };
    for (const auto &w : western)
        EXPECT_EQ(WesternYear(*w.era, w.eraYear), w.western) << w.era->letter.toStdString() << w.eraYear;

    // EraYear and YearOfDate give 0 for invalid dates and for years outside 1..9999, while 31
    // December 9999 is Reiwa 7981.
    const struct { QDate date; int eraYear; } dates[] = {
        {QDate(9999, 12, 31), 7981},
        {QDate(10000, 1, 1), 0},
        {QDate(-2000000000, 1, 1), 0},
        {QDate(2000000000, 1, 1), 0},
        {QDate(), 0},
    };
    OperatingSettings s;
    s.EraDisplay = 1;
    for (const auto &d : dates) {
        EXPECT_EQ(EraYear(d.date), d.eraYear) << d.date.toString().toStdString();
        EXPECT_EQ(YearOfDate(d.date, s), d.eraYear) << d.date.toString().toStdString();
    }
}

TEST(CalendarLimits, yearFieldsAndCaptions)
{
    // A western year field outside 1..9999 comes back as 0. The fiscal year acts as if held within
    // 1..9999 before the era is chosen, so field 2 in January reads as Reiwa 2 (2020) at INT_MAX
    // and as Heisei 2 (1990) at INT_MIN.
    const struct { int yearField, month, fiscalYear, era, western; } fields[] = {
        {INT_MAX, 1, 2019, 1, 0},
        {INT_MIN, 1, 2019, 1, 0},
        {INT_MAX, 1, 2019, 0, 0},
        {-5, 1, 2019, 0, 0},
        {10000, 1, 2019, 0, 0},
        {9999, 1, 2019, 0, 9999},
        {2, 1, INT_MAX, 1, 2020},
        {2, 1, INT_MIN, 1, 1990},
        {0, 4, 2019, 1, 1988},   // R0 would be April 2018 in Heisei: H0 is taken
    };
    for (const auto &f : fields) {
        OperatingSettings s;
        s.FiscalYear = f.fiscalYear;
        s.FiscalStartMonth = 4;
        s.EraDisplay = f.era;
        EXPECT_EQ(WesternYearOfYearField(f.yearField, f.month, s), f.western)
            << f.yearField << '/' << f.month << " fiscal " << f.fiscalYear << " era " << f.era;
    }

    // The caption year neither clamps nor wraps. INT_MAX gives INT_MAX - 2018 = 2147481629 in
    // Reiwa. INT_MIN falls before Reiwa and shows in Heisei as INT_MIN - 1988 = -2147485636, a
    // value beyond int.
    const struct { int fiscalYear, era; const char16_t *caption; } captions[] = {
        {INT_MAX, 1, u"R2147481629年"},
        {INT_MIN, 1, u"H-2147485636年"},
        {INT_MAX, 0, u"2147483647年"},
    };
    for (const auto &c : captions) {
        OperatingSettings s;
        s.FiscalYear = c.fiscalYear;
        s.FiscalStartMonth = 4;
        s.EraDisplay = c.era;
        EXPECT_EQ(FiscalYearCaption(s), QString::fromUtf16(c.caption)) << c.fiscalYear;
    }
}
