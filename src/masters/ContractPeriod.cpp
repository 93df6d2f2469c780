/*
 * Reads, checks and packs the contract period of a delivery line. Typed dates go through the
 * strict eightDigits and ParseDate, which refuse a day the month does not have. StoredDays reads a
 * stored Keiyaku leniently through storedDate, as slip generation does. CompleteContractEnd and
 * CheckPeriod both rely on ParseDate, so they agree on what counts as a date.
 */
#include "masters/ContractPeriod.h"

#include "framework/Calendar.h"
#include "framework/NumberPictures.h"
#include "framework/TypedNumbers.h"

namespace ContractPeriod {

namespace {

// Appended to a field's caption to form the operator's message.
const QString NotADate = QStringLiteral("は年月日８桁（例 20100401）の正しい日付で入力してください。");

// Only ASCII digits count, so a full-width digit makes the text refused.
bool eightDigits(const QString &text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A stored date: year, month and day read as typed numbers, a day beyond the month's end
// falling on its last day.
QDate storedDate(const QString &text)
{
    // The three parts go through TypedCode and MakeDate without a digit check, and MakeDate moves
    // an overrunning day back to the month's end.
    return MakeDate(TypedCode(text.mid(0, 4)), TypedCode(text.mid(4, 2)), TypedCode(text.mid(6, 2)));
}

} // namespace

QDate ParseDate(const QString &text)
{
    if (!eightDigits(text))
        return QDate();
    const QDate d(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt());
    // Any failure gives the null QDate, which callers test with isValid.
    return d.isValid() && d.year() >= 1 ? d : QDate();
}

QString DateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

Completion CompleteContractEnd(const QString &start, const QString &end)
{
    Completion c;
    c.end = end;
    if (!HasText(start)) {
        c.start = QString();
        return c;
    }
    // The numeric value, as typed numbers are read everywhere (a "-0" reads as 0).
    c.start = TrimStr(NumVal(start) + 0.0);
    // A start such as "2010401", with seven digits, fails here, and the end is returned as it was
    // given.
    const QDate from = ParseDate(c.start);
    if (!from.isValid()) {
        c.outcome = Completion::Refused;
        c.problem = {PeriodProblem::Start, QStringLiteral("契約開始日") + NotADate};
        return c;
    }
    // A given end is never replaced. If it fits the start, the outcome stays Unchanged.
    if (HasText(end)) {
        if (std::optional<PeriodProblem> problem = CheckPeriod(c.start, end)) {
            c.outcome = Completion::Refused;
            c.problem = std::move(*problem);
        }
        return c;
    }
    // 20100401 gives 20110331. addYears turns 29 February into 28 February, so 20120229 gives
    // 20130227.
    c.end = DateText(from.addYears(1).addDays(-1));
    c.outcome = Completion::Completed;
    return c;
}

std::optional<PeriodProblem> CheckPeriod(const QString &start, const QString &end)
{
    const bool hasStart = HasText(start);
    const bool hasEnd = HasText(end);
    if (!hasStart && !hasEnd)
        return std::nullopt;
    if (!hasStart)
        return PeriodProblem{PeriodProblem::Start, QStringLiteral("契約開始日を入力してください。")};
    // Both sides are trimmed before parsing, while the HasText tests above only ask whether there
    // is any text.
    const QDate from = ParseDate(start.trimmed());
    if (!from.isValid())
        return PeriodProblem{PeriodProblem::Start, QStringLiteral("契約開始日") + NotADate};
    if (!hasEnd)
        return std::nullopt;
    const QDate to = ParseDate(end.trimmed());
    if (!to.isValid())
        return PeriodProblem{PeriodProblem::End, QStringLiteral("契約終了日") + NotADate};
    if (to < from)
        return PeriodProblem{PeriodProblem::End, QStringLiteral("契約終了日が契約開始日より前です。")};
    return std::nullopt;
}

QString Keiyaku(const QString &start, const QString &end)
{
    const QString text = start.trimmed() + end.trimmed();
    // One blank rather than an empty text, so the stored column always has text.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

QString StartOf(const QString &keiyaku)
{
    // left(8) is taken from the untrimmed text. A start-only Keiyaku gives the same eight
    // characters from StartOf and from EndOf.
    return keiyaku.trimmed().isEmpty() ? QString() : keiyaku.left(8).trimmed();
}

QString EndOf(const QString &keiyaku)
{
    return keiyaku.trimmed().isEmpty() ? QString() : keiyaku.right(8).trimmed();
}

DeliveryDays StoredDays(const QString &keiyaku)
{
    // A blank Keiyaku has the numeric value 0, so both of its sides stay open.
    const bool open = NumVal(keiyaku) == 0;
    DeliveryDays days{storedDate(open ? QStringLiteral("19000101") : keiyaku.left(8)),
                      storedDate(open ? QStringLiteral("99991231") : keiyaku.right(8))};
    // A side that storedDate cannot turn into a date is opened to the far bound.
    if (!days.first.isValid())
        days.first = QDate(1900, 1, 1);
    if (!days.last.isValid())
        days.last = QDate(9999, 12, 31);
    return days;
}

} // namespace ContractPeriod
