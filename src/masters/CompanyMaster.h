#pragma once

#include "framework/BankAccounts.h"
#include "store/Currency.h"

#include <QString>
#include <array>
#include <optional>

class Database;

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

// The company as the company screen saves it: the columns of Com the screen edits, the
// texts as typed.
struct CompanyRecord
{
    QString Kaisya, Tenmei, Ryaku, Tel, Fax, Yubin, Addr1, Addr2;
    int Ki = 0;                        // fiscal term
    QString SKai;                      // start of the fiscal period, yyyymmdd
    QString EKai;                      // its end; blank: derived from the start
    int sTuki = 0;                     // first billing month; outside 1..12: derived
    int Sime = 0;                      // closing day
    int SDate = 0;                     // payment day
    int Zeituuchi = 0, HsuType = 0, Hsu = 0, Hiz = 0;
    std::array<Currency, 5> Kake{};    // rates of the price levels
    Currency Zeiritu;                  // standard tax rate
    Currency KeigenZeiritu;            // reduced tax rate
    QString TorokuNo;                  // registration number as typed
    struct Account
    {
        QString Bank, Mise, koza; // bank, branch, account number
        int shurui = 0;           // deposit kind
    };
    std::array<Account, 4> accounts{};
    // Direct debit: the consignor code and name the bank gave the dealer, and the dealer's
    // collecting account (its holder and customer number are not used).
    QString FkItaku, FkItakuMei;
    BankAccount debit;
};

// A company record that cannot be saved: the field at fault and the operator's message.
struct CompanyProblem
{
    enum Field { Start, Registration, Debit };
    Field field = Start;
    QString message;
    BankField debitField = BankField::Consignor; // Debit: the field at fault
};

// What a save did: the problem when the record was refused (nothing saved), else the record
// as stored (start month and end derived where they were not given, the registration
// number in its stored form).
struct CompanySaveResult
{
    std::optional<CompanyProblem> problem;
    CompanyRecord saved;
};

// Checks the start of the fiscal period (CheckFiscalStart against the open store's fiscal
// year), the registration number (CheckRegistrationNumber) and the direct-debit fields
// (CheckBankField; they are stored converted), and saves the single company
// row in one transaction. A start that is refused would break every month key of the year,
// so an emptied window is never saved over the company.
// Once the company has a collecting account, the store is kept to its owner (KeepStoreToOwner).
CompanySaveResult SaveCompany(Database &db, const CompanyRecord &company, int fiscalYear);

// The direct-debit fields of the company brought to their stored form, or the first field
// refused.
std::optional<CompanyProblem> NormaliseCompanyDebit(CompanyRecord &company);
