/*
 * Prints the delivery pattern list by building a script of positioned text lines for the PB engine
 * and running it once. The headings for both blocks are added first. The patterns follow in code
 * order, the first PatternListLeftRows in the left block and the rest in the right block.
 */
#include "masters/PatternList.h"

#include "framework/NumberPictures.h"
#include "masters/DeliveryPatterns.h"
#include "print/PaperHeight.h"
#include "print/PB.h"
#include "store/Database.h"
#include "store/Statement.h"

namespace {

constexpr int PageWidth = 21600;
constexpr int RightBlock = 10800;
constexpr int CodeX = 240;
constexpr int FirstDayX = 960;
constexpr int DayStep = 720;
constexpr int HeadingY = 240;
constexpr int RowStep = 240;

QString freeLine(int x, int y, const QString &text)
{
    return QStringLiteral("<FREE>%1,%2,").arg(x).arg(y) + text;
}

} // namespace

int PrintPatternList(Database &db, const OperatingSettings &settings, ReportTarget &target)
{
    static const char16_t *const dayNames[7] = {u"日曜", u"月曜", u"火曜", u"水曜", u"木曜", u"金曜", u"土曜"};

    PB engine(settings);
    engine.setReportTarget(&target);
    engine.ResetReport();
    engine.ReportOptions.NoHeaderRule = true;
    engine.ReportOptions.NoTotals = true;
    engine.AddScriptLine(QStringLiteral("<AREA>%1,%2").arg(PageWidth).arg(ReportPaperHeight(db, ListPaperSetting, ListPaperDefault)));
    engine.AddScriptLine(QStringLiteral("<FONT>ＭＳ 明朝"));
    engine.AddScriptLine(QStringLiteral("<SIZE>10"));

    for (int offset : {0, RightBlock}) {
        engine.AddScriptLine(freeLine(offset + CodeX, HeadingY, QStringLiteral("ｺｰﾄﾞ")));
        for (int day = 0; day < 7; ++day)
            engine.AddScriptLine(freeLine(offset + FirstDayX + day * DayStep, HeadingY, QString::fromUtf16(dayNames[day])));
    }

    Statement st = db.prepare(QStringLiteral("SELECT Code, KohaiType FROM Pat ORDER BY Code"));
    int printed = 0;
    // The count is tested before step(), so no row is read past PatternListCapacity.
    while (printed < PatternListCapacity && st.step()) {
        const bool left = printed < PatternListLeftRows;
        const int offset = left ? 0 : RightBlock;
        // With printed 0, the pattern goes on left row 1 at y 480. With printed 50, it goes on
        // right row 1 at x offset 10800 and y 480. With printed 98, it goes on right row 49 at y
        // 240 × 49 + 240 = 12000.
        const int row = left ? printed + 1 : printed - PatternListLeftRows + 1;
        const int y = RowStep * row + HeadingY;
        engine.AddScriptLine(freeLine(offset + CodeX, y, TrimStr(st.column(0).toInt64())));
        const DeliveryPatterns::WeekQuantities q = DeliveryPatterns::Quantities(st.column(1).toString());
        for (int day = 0; day < 7; ++day)
            engine.AddScriptLine(freeLine(offset + FirstDayX + day * DayStep, y, TrimStr(q[day])));
        ++printed;
    }

    engine.RunReport();
    return printed;
}
