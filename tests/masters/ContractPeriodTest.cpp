#include "masters/ContractPeriod.h"

#include <gtest/gtest.h>

using namespace ContractPeriod;
using Outcome = Completion::Outcome;

TEST(ContractPeriod, EnterOnTheStartCompletesAnEmptyEnd)
{
    const struct
    {
        const char16_t *start, *end;
        Outcome outcome;
        const char16_t *startAfter, *endAfter;
    } cases[] = {
        {u"20100401", u"", Outcome::Completed, u"20100401", u"20110331"},
        {u"20100615", u"", Outcome::Completed, u"20100615", u"20110614"},
        {u"20120229", u"", Outcome::Completed, u"20120229", u"20130227"}, // one year on is 28 February
        {u"020100401", u"", Outcome::Completed, u"20100401", u"20110331"}, // read as its number
        {u"20100401", u"20100930", Outcome::Unchanged, u"20100401", u"20100930"},
        {u"", u"", Outcome::Unchanged, u"", u""},
        {u"", u"20110331", Outcome::Unchanged, u"", u"20110331"},
        // Refused with a message; the texts stay (the start as its number).
        {u"201004", u"", Outcome::Refused, u"201004", u""},
        {u"20100231", u"", Outcome::Refused, u"20100231", u""},
        {u"20101301", u"", Outcome::Refused, u"20101301", u""},
        {u"20100400", u"", Outcome::Refused, u"20100400", u""},
        {u"2010.04.01", u"", Outcome::Refused, u"2010.04", u""},
        {u"20100401", u"20100331", Outcome::Refused, u"20100401", u"20100331"}, // end before start
        {u"20100401", u"2011", Outcome::Refused, u"20100401", u"2011"},
    };
    for (const auto &c : cases) {
        const QString label = QString::fromUtf16(c.start) + u'/' + QString::fromUtf16(c.end);
        const Completion r = CompleteContractEnd(QString::fromUtf16(c.start), QString::fromUtf16(c.end));
        EXPECT_EQ(r.outcome, c.outcome) << label.toStdString();
        EXPECT_EQ(r.start, QString::fromUtf16(c.startAfter)) << label.toStdString();
        EXPECT_EQ(r.end, QString::fromUtf16(c.endAfter)) << label.toStdString();
        EXPECT_EQ(r.reason.isEmpty(), c.outcome != Outcome::Refused) << label.toStdString();
    }
}

TEST(ContractPeriod, CheckPeriodNamesWhatCannotBeStored)
{
    const struct
    {
        const char16_t *start, *end;
        const char16_t *reasonStart; // "" when the period can be stored
    } cases[] = {
        {u"", u"", u""},
        {u"20100401", u"", u""}, // a single day
        {u"20100401", u"20110331", u""},
        {u"20100401", u"20100401", u""},
        {u"", u"20110331", u"契約開始日を入力"},
        {u"2010041", u"20110331", u"契約開始日は"},
        {u"20100431", u"20110331", u"契約開始日は"},
        {u"20100401", u"20110229", u"契約終了日は"},
        {u"20100401", u"20100331", u"契約終了日が契約開始日より前"},
    };
    for (const auto &c : cases) {
        const QString reason = CheckPeriod(QString::fromUtf16(c.start), QString::fromUtf16(c.end));
        const QString expected = QString::fromUtf16(c.reasonStart);
        if (expected.isEmpty())
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        else
            EXPECT_TRUE(reason.startsWith(expected)) << reason.toStdString();
    }
}

TEST(ContractPeriod, KeiyakuIsStartThenEndAndReadsBackByItsEnds)
{
    EXPECT_EQ(Keiyaku(u""_qs, u""_qs), u" "_qs);
    EXPECT_EQ(Keiyaku(u"20100401"_qs, u"20110331"_qs), u"2010040120110331"_qs);
    EXPECT_EQ(Keiyaku(u"20100401"_qs, u""_qs), u"20100401"_qs);

    EXPECT_EQ(StartOf(u"2010040120110331"_qs), u"20100401"_qs);
    EXPECT_EQ(EndOf(u"2010040120110331"_qs), u"20110331"_qs);
    EXPECT_EQ(StartOf(u" "_qs), u""_qs);
    EXPECT_EQ(EndOf(u" "_qs), u""_qs);
    EXPECT_EQ(EndOf(u"20100401"_qs), u"20100401"_qs); // a single day
}
