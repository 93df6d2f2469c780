// A plain fuzz loop over the readers that take outside text or numbers: the money and typed
// number readers, the CP932 cutting, the calendar and era helpers and the report script.
// The seed is fixed and the count bounded, so a run is repeatable; every failed invariant is
// printed with its input and makes the run fail. Built with the sanitizers in CI, the loop
// also turns any overflow or bad memory access they see into a failure.
//
//   rondo_fuzz [rounds [seed]]

#include "framework/Calendar.h"
#include "framework/Era.h"
#include "framework/OperatingSettings.h"
#include "framework/ShiftJis.h"
#include "framework/TypedNumbers.h"
#include "print/ColumnDef.h"
#include "print/PB.h"
#include "print/TableRows.h"
#include "store/Currency.h"
#include "store/Value.h"
#include "support/FixedPitchTarget.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Every input in the run comes from this one generator, seeded in main. A given seed therefore
// repeats only while each helper keeps the same number and order of draws: one added draw shifts
// every later input.
std::mt19937_64 rng;
// Counts every failed CHECK in the run; main turns a nonzero count into exit code 1.
int failures = 0;

void fail(const char *what, const QString &input)
{
    ++failures;
    // Every failure is counted, but only the first 20 are printed, so a broken reader cannot flood
    // the log.
    if (failures <= 20)
        std::fprintf(stderr, "fuzz: %s: \"%s\"\n", what, input.toStdString().c_str());
}

// The condition's own source text becomes the printed message. The do/while(0) wrapper lets CHECK
// stand as a single statement, even after an if without braces.
#define CHECK(condition, input)                                                                    \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fail(#condition, input);                                                               \
    } while (0)

// Returns a value in [0, n) by taking the generator modulo n. The modulo bias is negligible for
// these small n. n must be positive, since a modulo by zero is undefined.
int below(int n)
{
    return static_cast<int>(rng() % static_cast<uint64_t>(n));
}

// An int that is often near a limit or a boundary, sometimes anything.
int edgyInt()
{
    // Limits of int and of 16-bit values, month and day bounds, and year boundaries.
    static const int edges[] = {INT_MIN, INT_MIN + 1, -10000, -1, 0, 1, 2, 11, 12, 13, 28, 29, 30, 31, 32,
                                1988, 2018, 2019, 7981, 9998, 9999, 10000, 32767, 32768, INT_MAX - 1, INT_MAX};
    // One third of draws is an exact edge, one third is an edge moved by -2 to +2, and one third
    // is any 32-bit value.
    switch (below(3)) {
    case 0:
        return edges[below(std::size(edges))];
    case 1:
        // The sum is formed in long long so that INT_MIN - 2 or INT_MAX + 2 cannot overflow. The
        // clamp then brings it back into int; for example INT_MAX + 2 becomes INT_MAX.
        return static_cast<int>(std::clamp<long long>(static_cast<long long>(edges[below(std::size(edges))]) + below(5) - 2,
                                                      INT_MIN, INT_MAX));
    default:
        // Cutting the 64-bit draw to 32 bits and then to int reaches every int, negatives
        // included.
        return static_cast<int>(static_cast<uint32_t>(rng()));
    }
}

// Number-like text: digits with runs of zeros, points, commas, signs, blanks, full-width
// digits, letters and the odd character CP932 lacks.
QString numberText()
{
    // Each piece fits in six UTF-16 units including the terminator. The emoji takes two units, a
    // surrogate pair.
    static const char16_t pieces[][6] = {u"0", u"1", u"5", u"9", u"00000", u"99999", u".", u",", u"-", u"+",
                                         u" ", u"\uFF11", u"\uFF0E", u"\uFF0D", u"e", u"円", u"\U0001F600"};
    QString s;
    // Between 0 and 39 pieces are drawn, so empty text is tried as well.
    const int n = below(40);
    for (int i = 0; i < n; ++i)
        s += QString::fromUtf16(pieces[below(std::size(pieces))]);
    return s;
}

void numberReaders()
{
    // Any amount goes to text and back unchanged, also with zeros before it and after its point.
    const int64_t raw = static_cast<int64_t>(rng()) / (below(2) ? 1 : 100000);
    // INT64_MIN is skipped: the check below requires parse never to return it, so no round trip is
    // asked for it.
    if (raw != INT64_MIN) {
        const Currency c = Currency::fromRaw(raw);
        const QString text = c.toString();
        CHECK(Currency::parse(text) == c, text);
        // The sign is stripped, three zeros are put in front, and zeros are appended after the
        // point. A point is added first if the text has none. For example, "-12.5" becomes
        // "00012.5000…", and the sign is put back when parsed.
        const QString padded = u"000"_qs + (text.startsWith(u'-') ? text.mid(1) : text)
                               + (text.contains(u'.') ? u"000000000000000000000000"_qs : u".00000000000000000000"_qs);
        const std::optional<Currency> back = Currency::parse(text.startsWith(u'-') ? u'-' + padded : padded);
        CHECK(back == c, padded);
    }

    const QString text = numberText();
    const std::optional<Currency> parsed = Currency::parse(text);
    if (parsed) {
        // Whatever parse accepts from arbitrary text must avoid INT64_MIN and survive toString and
        // parse again.
        CHECK(parsed->raw() != INT64_MIN, text);
        CHECK(Currency::parse(parsed->toString()) == parsed, text);
    }
    const std::optional<Currency> typed = NumValCurrency(text);
    const Currency saturated = NumToCurrency(text);
    // Where NumValCurrency gives a value, it must match the saturating reader. Where it refuses,
    // the saturating reader must have stopped at +INT64_MAX or -INT64_MAX.
    CHECK(!typed || *typed == saturated, text);
    CHECK(typed || saturated.raw() == INT64_MAX || saturated.raw() == -INT64_MAX, text);
    const int i16 = NumToInt(text);
    // The plain int reader must stay within 16 bits for any text.
    CHECK(i16 >= -32768 && i16 <= 32767, text);
    const std::optional<int> checked = NumToIntChecked(text);
    CHECK(!checked || *checked == i16, text);
    // The checked readers, when they give a value, must agree with the unchecked ones. The three
    // calls after this one have their results ignored, so only a crash or a sanitizer report can
    // fail them.
    const std::optional<int> checked32 = NumToLongChecked(text);
    CHECK(!checked32 || *checked32 == NumToLong(text), text);
    (void)TypedCode(text);
    (void)NumVal(text);
    (void)Value(text).toInt64();
}

void cp932Cutting()
{
    QString text;
    // Builds up to 29 pieces from a mix of ASCII letters, half-width katakana, hiragana,
    // characters outside CP932 and random code units.
    const int count = below(30);
    for (int i = 0; i < count; ++i) {
        switch (below(5)) {
        case 0: text += QChar(u'a' + below(26)); break;
        case 1: text += QChar(0xFF66 + below(0x38)); break;              // half-width katakana
        case 2: text += QChar(0x3042 + below(0x50)); break;              // hiragana
        case 3: text += QString::fromUtf16(u"\U0001F600\u301C"); break; // beyond CP932
        default: text += QChar(static_cast<char16_t>(rng())); break;     // even a lone surrogate
        }
    }
    // A quarter of the time the limit is an edge int; otherwise it is between -5 and 64. A
    // negative limit is held to a length of 0 below.
    const int limit = below(4) == 0 ? edgyInt() : below(70) - 5;
    const QString cut = CutToMaxLength(text, limit);
    // The cut must be a prefix of the text.
    CHECK(text.startsWith(cut), text);
    CHECK(ShiftJisLength(cut) <= std::max(limit, 0), text);
    const qsizetype n = cut.size();
    // The cut must not end between the two halves of a surrogate pair.
    const bool pairAfterCut = n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate();
    CHECK(!pairAfterCut, text);
    // Nothing that still fits is left out: the next whole character would pass the limit.
    if (n < text.size()) {
        // The next character counts as two units only if it is a full pair. A lone surrogate
        // counts as one.
        const qsizetype nextSize = text[n].isHighSurrogate() && n + 1 < text.size() && text[n + 1].isLowSurrogate() ? 2 : 1;
        CHECK(ShiftJisLength(text.left(n + nextSize)) > limit, text);
    }
}

void calendar()
{
    // The same three values also feed the billing period and year-field calls below.
    const int year = edgyInt(), month = edgyInt(), day = edgyInt();
    // The three values as text, shown with any failure in this function, including checks that do
    // not use them.
    const QString args = u"%1 %2 %3"_qs.arg(year).arg(month).arg(day);
    const QDate made = MakeDate(year, month, day);
    CHECK(!made.isValid() || (made.year() >= FirstYear && made.year() <= LastYear), args);
    // Half the time the closing day is any edge int; otherwise it is between 0 and 32.
    const int closing = below(2) ? edgyInt() : below(33);
    const QDate start = BillingPeriodStart(year, month, closing);
    const QDate end = BillingPeriodEnd(year, month, closing);
    CHECK(!start.isValid() || (start.year() >= FirstYear && start.year() <= LastYear), args);
    CHECK(!end.isValid() || (end.year() >= FirstYear && end.year() <= LastYear), args);
    CHECK(!start.isValid() || !end.isValid() || start <= end, args);
    // The upper guard keeps month + 1 from overflowing at INT_MAX.
    if (end.isValid() && month > INT_MIN + 1 && month < INT_MAX) {
        const QDate next = BillingPeriodStart(year, month + 1, closing);
        // The following month's period must begin exactly one day after this period ends.
        CHECK(!next.isValid() || next == end.addDays(1), args);
    }

    OperatingSettings s;
    s.FiscalYear = edgyInt();
    // Half the time the fiscal start month is any edge int; otherwise it is a real month, 1 to 12.
    // The era display is 0 or 1.
    s.FiscalStartMonth = below(2) ? edgyInt() : 1 + below(12);
    s.EraDisplay = below(2);
    const int key = edgyInt();
    const int next = NextMonthKey(key, s);
    // For any key and settings, the month helpers must give a month from 1 to 12. The year helper
    // may go at most one year outside the year range.
    CHECK(next >= 1 && next <= 12, args);
    const int calendarMonth = CalendarMonthOfMonthKey(key, s);
    CHECK(calendarMonth >= 1 && calendarMonth <= 12, args);
    const int calendarYear = CalendarYearOfMonthKey(key, s);
    CHECK(calendarYear >= FirstYear - 1 && calendarYear <= LastYear + 1, args);
    // The text form of NextMonthKey, given arbitrary number text, must still give a month from 1
    // to 12.
    const QString nextText = NextMonthKey(numberText(), s);
    CHECK(nextText.toInt() >= 1 && nextText.toInt() <= 12, nextText);
    CHECK(FiscalYearCaption(s).endsWith(u'年'), args);
    const int western = WesternYearOfYearField(year, 1 + below(12), s);
    CHECK(western == 0 || (western >= FirstYear && western <= LastYear), args);

    // A date of the years shows an era year that reads back as its own year.
    const QDate date = QDate(1, 1, 1).addDays(below(3652059));
    const Era &era = EraOfDate(date);
    CHECK(WesternYear(era, EraYear(date)) == date.year(), date.toString());
    CHECK(YearOfDate(date, s) == (s.EraDisplay == 1 ? EraYear(date) : date.year()), date.toString());
    // Any era year, however wild, must map to 0 or to a western year within the range.
    const int westernOfEra = WesternYear(era, edgyInt());
    CHECK(westernOfEra == 0 || (westernOfEra >= FirstYear && westernOfEra <= LastYear), args);
}

// A script line of a known keyword with numbers that are often huge, or any text.
QString scriptLine()
{
    static const char16_t *keywords[] = {u"AREA", u"FONT", u"SIZE", u"LOCATE", u"XOFFSET", u"YOFFSET", u"LEFT",
                                         u"CENTER", u"RIGHT", u"CL", u"LINE", u"FREE", u"FREETOP", u"PAGE",
                                         u"DATE", u"DTPOS", u"ZOUBUN", u"DTCNT", u"FOOTER", u"BKGRD"};
    // Each number is either number-like text or the decimal form of an edge int.
    const auto number = [] { return below(2) ? numberText() : QString::number(edgyInt()); };
    // One line in eight lacks the <KEYWORD> form and is only text around a '>'.
    if (below(8) == 0)
        return numberText() + u'>' + numberText();
    // The usual shape is "<KEYWORD>number,number,text".
    return u'<' + QString::fromUtf16(keywords[below(std::size(keywords))]) + u'>' + number() + u',' + number()
           + u',' + numberText();
}

void reportScript()
{
    // The target records pages and items instead of drawing, so their positions can be checked
    // after the run.
    FixedPitchTarget target;
    PB engine;
    engine.setToday(QDate(1, 1, 1).addDays(below(3652059)));
    engine.setEraDisplay(below(2));
    engine.setReportTarget(&target);
    // The engine is set up as here: reset, script lines, columns, data source, then run.
    engine.ResetReport();
    QString script;
    // Zero to eleven lines are added. The same lines are collected in script to be printed with a
    // failure.
    for (int i = below(12); i > 0; --i) {
        const QString line = scriptLine();
        script += line + u'\n';
        engine.AddScriptLine(line);
    }
    TableRows rows({u"A"_qs, u"B"_qs}, {u"B"_qs});
    // Half the time no columns or source are given, so the script runs without any rows.
    if (below(2)) {
        for (int i = below(4); i > 0; --i) {
            ColumnDef column;
            column.ColSource = below(2) ? u"A"_qs : u"B"_qs;
            column.ColKind = below(2) ? u"N"_qs : u"S"_qs;
            column.ColFormat = below(2) ? u"#,##0.00"_qs : numberText();
            column.ColGap = below(2) ? edgyInt() : 100;
            column.ColSummed = below(2);
            column.ColY = below(4) == 0 ? edgyInt() : 0;
            engine.AddColumn(column);
        }
        for (int i = below(5) + 1; i > 0; --i)
            rows.addRow({Value(numberText()), Value(Currency::fromRaw(static_cast<int64_t>(rng()) / 1000))});
        engine.setReportSource(&rows);
    }
    engine.RunReport();
    // Every recorded position must lie within PositionLimit plus 2 × 32768 = 65536 of zero, on
    // both axes.
    const int reach = PB::PositionLimit + 2 * 32768;
    for (const RecordedPage &page : target.pages()) {
        for (const RecordedItem &item : page.items)
            CHECK(std::abs(item.x) <= reach && std::abs(item.y) <= reach, script);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The default is 20000 rounds. Text that is not a number reads as 0, and 0 or a negative count
    // runs no rounds.
    const long rounds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 20000;
    // A fixed default seed keeps runs without arguments the same; a second argument replaces it.
    rng.seed(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20101211);
    for (long i = 0; i < rounds; ++i) {
        numberReaders();
        cp932Cutting();
        calendar();
        // The report engine, the costliest step, runs only in rounds 0, 4, 8 and so on: 5000 runs
        // at the default count.
        if (i % 4 == 0)
            reportScript();
    }
    std::printf("fuzz: %ld rounds, %d failures\n", rounds, failures);
    return failures == 0 ? 0 : 1;
}
