#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The period of a delivery contract line: a start and an end date, each typed as eight digits
// yyyymmdd, stored together in PatTor.Keiyaku (start text followed by end text, one blank
// when both are empty). Slip generation reads the first eight characters as the start and
// the last eight as the end, so a period with only a start delivers on that one day.
namespace ContractPeriod {

// The date of an eight-digit yyyymmdd text; an invalid date for any other text, and for a
// day the month does not have (20100231).
QDate ParseDate(const QString &text);
QString DateText(const QDate &date); // yyyymmdd

// A period that cannot be stored: the date the operator must mend and the message saying why.
struct PeriodProblem
{
    enum Field { Start, End };
    Field field = Start;
    QString message;
};

// What Enter on a contract start comes to.
struct Completion
{
    enum Outcome {
        Completed, // the end was empty and now runs to the day before the start's anniversary
        Unchanged, // nothing to do: no start, or an end that fits the start is already there
        Refused,   // the start or the given end is not a date, or the end is before the start
    };
    Outcome outcome = Unchanged;
    QString start;  // the start as it now stands: its numeric value ("" stays "")
    QString end;    // the end as it now stands
    PeriodProblem problem; // Refused: the date at fault and the message for the operator
};

// Completes an empty end from a typed start: one year on, less one day (a start of
// 20100401 gives 20110331). The start is first replaced by its numeric value (every
// character but digits, "." and "-" dropped), so "2010.04.01" is refused as not eight digits.
Completion CompleteContractEnd(const QString &start, const QString &end);

// Nothing when the typed period can be stored, else the problem: a start or end that is not a
// real eight-digit date (that date at fault), an end without a start (the start), or an end
// before the start (the end). Both empty, or a start alone, are fine.
std::optional<PeriodProblem> CheckPeriod(const QString &start, const QString &end);

// The stored Keiyaku of a period (start followed by end; " " when both are empty), and the
// start and end read back from it (first and last eight characters; "" for a blank Keiyaku).
QString Keiyaku(const QString &start, const QString &end);
QString StartOf(const QString &keiyaku);
QString EndOf(const QString &keiyaku);

// The days a stored Keiyaku delivers on, as slip generation reads it. A Keiyaku whose
// numeric value is 0 (blank) runs without bounds; otherwise the first eight characters give
// the first day and the last eight the last day: year (characters 1-4), month (5-6) and day
// (7-8) each read as a typed number, a day beyond the month's end falling on its last day.
// A side that gives no date is open (1900-01-01, 9999-12-31).
struct DeliveryDays
{
    QDate first;
    QDate last;
};
DeliveryDays StoredDays(const QString &keiyaku);

} // namespace ContractPeriod
