/*
 * Checks the script pass of PB one keyword at a time. Each parameterised case feeds its lines to a
 * fresh engine drawing on FixedPitchTarget, runs the report, and compares the recorded page dump,
 * minus its first line, with the expected items. Further tests read the engine state after a run
 * and after ResetReport, the era forms of DateText, and the owner's BKGRD callback. Every engine
 * gets its target and a ResetReport before any AddScriptLine, and RunReport comes last.
 */
#include "framework/OperatingSettings.h"
#include "print/PB.h"
#include "print/ReportOwner.h"
#include "support/FixedPitchTarget.h"

#include <gtest/gtest.h>
#include <ostream>

// The script pass of the report engine, one keyword at a time, on a target whose text widths
// are round numbers (100 twips a half-width character, 200 a full-width one, 200 high).
namespace {

// One parameter: the script lines in order and the dump they must produce. The dump has one "text
// x,y font size |text|" or "line x1,y1 x2,y2" entry per line.
struct ScriptCase
{
    const char *name;
    QStringList script;
    QString expected;   // the recorded page (without its "page" line)
};

// Listed by its name (not its bytes) where GoogleTest prints the parameter.
void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

// Keeps what follows the first newline. If the dump has no newline, indexOf gives -1 and the whole
// dump is returned.
QString recordedItems(const RecordingTarget &target)
{
    QString dump = target.dump();
    return dump.mid(dump.indexOf(u'\n') + 1);   // drop "page 1 WxH"
}

class ScriptKeywordTest : public ::testing::TestWithParam<ScriptCase>
{
};

TEST_P(ScriptKeywordTest, PlacesAsExpected)
{
    FixedPitchTarget target;
    PB engine;
    // A fixed today makes the DATE cases repeatable. 11 December 2010 is the date their expected
    // texts spell out.
    engine.setToday(QDate(2010, 12, 11));
    engine.setReportTarget(&target);
    engine.ResetReport();
    for (const QString &line : GetParam().script)
        engine.AddScriptLine(line);
    engine.RunReport();
    // Every case fits on one page. Stopping here keeps a second page from turning the dump
    // comparison into noise.
    ASSERT_EQ(target.pages().size(), 1);
    EXPECT_EQ(recordedItems(target).toStdString(), GetParam().expected.toStdString());
}

// Traced rules. Plain text moves CurX by its width, so "abc" (300 wide) puts "de" at 600. Without
// ZOUBUN, a CL on an empty line advances 285, and after 200-high text it advances 200. FOOTER n
// puts the line n advances above AreaHeight: 3000 - 2 x 285 = 2430. CENTER rounds half to even:
// (1001-300)/2 = 350.5 gives 350, and (1003-300)/2 = 351.5 gives 352. LINE starts at OffsetX, not
// CurX, and lowers the position by 100. Positions are held to ±1000000.
const ScriptCase scriptCases[] = {
    {"PlainLinePrintsItselfAtTheCurrentPosition",
     {u"<LOCATE>300,400"_qs, u"abc"_qs, u"de"_qs},
     u"text 300,400 ＭＳ ゴシック 10 |abc|\ntext 600,400 ＭＳ ゴシック 10 |de|\n"_qs},
    {"UnknownKeywordPrintsTheTextAfterItsBracket",
     {u"<NOSUCH>hello"_qs, u"<font>x"_qs},
     u"text 0,0 ＭＳ ゴシック 10 |hello|\ntext 500,0 ＭＳ ゴシック 10 |x|\n"_qs},
    {"FontAndSizeReachTheTarget",
     {u"<FONT>ＭＳ 明朝"_qs, u"<SIZE>13"_qs, u"a"_qs, u"<SIZE>10.5"_qs, u"b"_qs},
     u"text 0,0 ＭＳ 明朝 13 |a|\ntext 100,0 ＭＳ 明朝 10 |b|\n"_qs},
    {"CenterUsesTheWholePageWidthAndIgnoresCurX",
     {u"<AREA>1000,500"_qs, u"<LOCATE>700,10"_qs, u"<CENTER>"_qs, u"abcd"_qs},
     u"text 300,10 ＭＳ ゴシック 10 |abcd|\n"_qs},
    {"CenterRoundsAHalfToEven",
     {u"<AREA>1001,500"_qs, u"<CENTER>"_qs, u"abc"_qs, u"<AREA>1003,500"_qs, u"abc"_qs},
     u"text 350,0 ＭＳ ゴシック 10 |abc|\ntext 352,0 ＭＳ ゴシック 10 |abc|\n"_qs},
    {"CenterStillAddsTheOffset",
     {u"<AREA>1000,500"_qs, u"<XOFFSET>-50"_qs, u"<YOFFSET>20"_qs, u"<CENTER>"_qs, u"ab"_qs},
     u"text 350,20 ＭＳ ゴシック 10 |ab|\n"_qs},
    {"RightEndsAtThePageEdge",
     {u"<AREA>2000,500"_qs, u"<LOCATE>10,30"_qs, u"<RIGHT>"_qs, u"ページ"_qs},
     u"text 1400,30 ＭＳ ゴシック 10 |ページ|\n"_qs},
    {"LeftResetsCurXAsWellAsTheAlignment",
     {u"<AREA>2000,500"_qs, u"<RIGHT>"_qs, u"ab"_qs, u"<LEFT>"_qs, u"cd"_qs},
     u"text 1800,0 ＭＳ ゴシック 10 |ab|\ntext 0,0 ＭＳ ゴシック 10 |cd|\n"_qs},
    {"ClWithoutLineHeightAdvances285",
     {u"<CL>"_qs, u"a"_qs, u"<CL>"_qs, u"b"_qs},
     u"text 0,285 ＭＳ ゴシック 10 |a|\ntext 0,485 ＭＳ ゴシック 10 |b|\n"_qs},
    {"ZoubunSetsTheAdvanceAndTallerTextRaisesIt",
     {u"<ZOUBUN>150"_qs, u"<CL>"_qs, u"a"_qs, u"<ZOUBUN>300"_qs, u"b"_qs, u"<CL>"_qs, u"c"_qs},
     u"text 0,150 ＭＳ ゴシック 10 |a|\ntext 100,150 ＭＳ ゴシック 10 |b|\ntext 0,450 ＭＳ ゴシック 10 |c|\n"_qs},
    {"FooterCountsLinesUpFromThePageBottom",
     {u"<AREA>2000,3000"_qs, u"<FOOTER>2"_qs, u"a"_qs, u"<ZOUBUN>400"_qs, u"<FOOTER>1"_qs, u"b"_qs},
     u"text 0,2430 ＭＳ ゴシック 10 |a|\ntext 100,2600 ＭＳ ゴシック 10 |b|\n"_qs},
    {"FooterWithLargeSizesStopsAtThePositionLimit",
     {u"<AREA>2000,32767"_qs, u"<ZOUBUN>-32768"_qs, u"<FOOTER>32767"_qs, u"a"_qs,
      u"<FOOTER>99999999999"_qs, u"b"_qs, u"<ZOUBUN>-99999999999"_qs, u"<FOOTER>-99999999999"_qs, u"c"_qs},
     u"text 0,1000000 ＭＳ ゴシック 10 |a|\ntext 100,-1000000 ＭＳ ゴシック 10 |b|\n"
     u"text 200,-1000000 ＭＳ ゴシック 10 |c|\n"_qs},
    {"LineRunsFromOffsetXToThePageWidthAndMovesDown",
     {u"<AREA>2000,3000"_qs, u"<XOFFSET>720"_qs, u"<YOFFSET>10"_qs, u"<LOCATE>500,100"_qs, u"<LINE>"_qs, u"a"_qs},
     u"line 720,110 2000,110\ntext 1220,210 ＭＳ ゴシック 10 |a|\n"_qs},
    {"FreeKeepsTheCommasOfItsText",
     {u"<FREE>240,720,1,234円, 税込"_qs, u"<FREE>15360,960, 数量"_qs},
     u"text 240,720 ＭＳ ゴシック 10 |1,234円, 税込|\ntext 15360,960 ＭＳ ゴシック 10 | 数量|\n"_qs},
    {"FreetopPrintsOnTheFirstPage",
     {u"<FREETOP>10,20,top"_qs},
     u"text 10,20 ＭＳ ゴシック 10 |top|\n"_qs},
    {"PageShowsThePageNumber",
     {u"<PAGE>"_qs},
     u"text 0,0 ＭＳ ゴシック 10 |ページ 1|\n"_qs},
    {"DateKindsInWesternYears",
     {u"<DATE>1"_qs, u"<CL>"_qs, u"<DATE>2"_qs, u"<CL>"_qs, u"<DATE>3"_qs, u"<CL>"_qs, u"<DATE>9"_qs, u"z"_qs},
     u"text 0,0 ＭＳ ゴシック 10 |2010年12月11日 土曜|\ntext 0,200 ＭＳ ゴシック 10 |2010.12.11|\n"
     u"text 0,400 ＭＳ ゴシック 10 |12.11|\ntext 0,600 ＭＳ ゴシック 10 |z|\n"_qs},
    {"DtposTakesTheCurrentPositionForTheTable",
     {u"<LOCATE>240,720"_qs, u"<DTPOS>"_qs, u"<DTCNT>50"_qs, u"x"_qs},
     u"text 240,720 ＭＳ ゴシック 10 |x|\n"_qs},
    {"ABracketFirstMakesAnEmptyKeyword",
     {u">abc"_qs, u"a>b>c"_qs},
     u"text 0,0 ＭＳ ゴシック 10 |abc|\ntext 300,0 ＭＳ ゴシック 10 |b>c|\n"_qs},
    {"MissingArgumentsReadAsZero",
     {u"<LOCATE>500"_qs, u"a"_qs, u"<FREE>70"_qs, u"<FREE>"_qs, u"b"_qs},
     u"text 500,0 ＭＳ ゴシック 10 |a|\ntext 0,0 ＭＳ ゴシック 10 |b|\n"_qs},
};

// The name generator uses each case's name, so names must stay unique and be made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Keywords, ScriptKeywordTest, ::testing::ValuesIn(scriptCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ReportScriptState, KeywordsSetTheEngineState)
{
    FixedPitchTarget target;
    PB engine;
    engine.setReportTarget(&target);
    engine.ResetReport();
    // DTPOS copies the position that LOCATE set just before it, which is why DataX and DataY read
    // 240 and 720 below.
    for (const QString &line : {u"<AREA>20640,16080"_qs, u"<XOFFSET>-720"_qs, u"<YOFFSET>36"_qs,
                                u"<LOCATE>240,720"_qs, u"<DTPOS>"_qs, u"<ZOUBUN>240"_qs, u"<DTCNT>50"_qs})
        engine.AddScriptLine(line);
    engine.RunReport();
    const PB::State &s = engine.state();
    EXPECT_EQ(s.AreaWidth, 20640);
    EXPECT_EQ(s.AreaHeight, 16080);
    EXPECT_EQ(s.OffsetX, -720);
    EXPECT_EQ(s.OffsetY, 36);
    EXPECT_EQ(s.DataX, 240);
    EXPECT_EQ(s.DataY, 720);
    EXPECT_EQ(s.LineHeight, 240);
    EXPECT_EQ(s.RowsPerPage, 50);
    EXPECT_EQ(s.PageNo, 1);   // a script-only report stays on page 1
    EXPECT_EQ(s.CurX, 0);     // the page ends with the position back at the corner
    EXPECT_EQ(s.CurY, 0);
    EXPECT_EQ(target.pages().front().width, 20640);
    EXPECT_EQ(target.pages().front().height, 16080);

    // A reset keeps the line height, rows per page and page size, and clears the rest.
    engine.ReportOptions.NoTotals = true;
    engine.ResetReport();
    EXPECT_EQ(engine.state().LineHeight, 240);
    EXPECT_EQ(engine.state().RowsPerPage, 50);
    EXPECT_EQ(engine.state().AreaWidth, 20640);
    EXPECT_EQ(engine.state().OffsetX, 0);
    EXPECT_EQ(engine.state().DataY, 0);
    EXPECT_FALSE(engine.ReportOptions.NoTotals);
    EXPECT_TRUE(engine.Script().isEmpty());
}

// The era of DATE follows the day: Heisei up to 30 April 2019, Reiwa from 1 May 2019.
TEST(ReportScriptDate, EraYearsFollowTheEraTable)
{
    struct Case
    {
        QDate today;
        int kind;
        const char16_t *expected;
    } cases[] = {
        {QDate(2010, 12, 11), 1, u"平成22年12月11日 土曜"},
        {QDate(2010, 12, 11), 2, u"22.12.11"},
        {QDate(2010, 12, 11), 3, u"12.11"},
        {QDate(2019, 4, 30), 1, u"平成31年4月30日 火曜"},
        {QDate(2019, 5, 1), 1, u"令和1年5月1日 水曜"},
        {QDate(2026, 1, 4), 1, u"令和8年1月4日 日曜"},
        {QDate(2026, 1, 4), 2, u"8.1.4"},
    };
    OperatingSettings settings;
    // EraDisplay 1 switches DateText to era years; engines built without these settings print
    // western years such as 2010年.
    settings.EraDisplay = 1;
    PB engine(settings);
    for (const Case &c : cases) {
        engine.setToday(c.today);
        // The ISO date goes into the failure message so that a failing case names its day.
        EXPECT_EQ(engine.DateText(c.kind), QString::fromUtf16(c.expected)) << c.today.toString(Qt::ISODate).toStdString();
    }
}

// Counts BKGRD calls and draws one fixed rule straight onto the target it is handed.
class RecordingOwner : public ReportOwner
{
public:
    void BKGRD(ReportTarget &target) override
    {
        ++backgrounds;
        target.drawLine(240, 936, 20640, 936);
    }
    int backgrounds = 0;
};

// BKGRD calls the owner, which draws in raw twips: the script's offsets do not apply.
TEST(ReportScriptOwner, BackgroundIsDrawnByTheOwnerWithoutOffsets)
{
    FixedPitchTarget target;
    RecordingOwner owner;
    PB engine;
    engine.setReportTarget(&target);
    engine.setReportOwner(&owner);
    engine.ResetReport();
    engine.AddScriptLine(u"<XOFFSET>720"_qs);
    engine.AddScriptLine(u"<BKGRD>"_qs);
    engine.RunReport();
    EXPECT_EQ(owner.backgrounds, 1);
    // The rule stays at x 240, not 960, although XOFFSET 720 is in force.
    EXPECT_EQ(recordedItems(target).toStdString(), "line 240,936 20640,936\n");
}

} // namespace
