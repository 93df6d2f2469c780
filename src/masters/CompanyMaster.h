#pragma once

#include <QString>

// The business rules of the company master (the single row of Com).

// The outcome of checking a typed fiscal-period start (yyyymmdd).
struct FiscalStartCheck
{
    enum Status {
        Ok,
        Malformed, // not eight digits of an existing date
        OtherYear, // a well-formed date of another fiscal year
    };
    Status status = Malformed;
    int startMonth = 0; // the fiscal year's first billing month, 1..12
    QString end;        // the last day of the fiscal period, yyyymmdd
    int endMonth = 0;

    // The alert for a refused start: "開始会計期間の年度設定が間違ってます。" or
    // "ここで、対象年度は変更できません。"; "" when the start is accepted.
    QString message() const;
};

// Checks the typed start of the fiscal period against the fiscal year of the open store
// and derives the start month and the end of the period. The start month is the start
// date's month, or the next one (after 12 comes 1) when the company's closing day lies
// before the start day (a closing day of 0 lies before every day). The period ends one
// year after the start, less one day (20100401 -> 20110331).
FiscalStartCheck CheckFiscalStart(const QString &start, int fiscalYear, int closingDay);

// The invoice registration number (登録番号) as typed: "T" and 13 digits. Full-width
// characters ("Ｔ１２３…") and a lower-case "t" are taken as their half-width upper-case
// forms, and blanks around the number are dropped; a blank field means the dealer has no
// number. Anything else ("1234567890123" without the "T", too few or too many digits,
// other characters) is refused: the number is never guessed.
struct RegistrationNumberCheck
{
    bool ok = false;
    QString number;  // the number to store: "T" and 13 digits, "" for none
    // The alert for a refused number, "" when accepted.
    QString message() const;
};
RegistrationNumberCheck CheckRegistrationNumber(const QString &typed);
