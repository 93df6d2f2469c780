#pragma once

#include <QString>
#include <optional>

class Statement;

// The fields of a direct-debit account (口座振替) as the customer and company screens take
// them and the bank's files carry them: codes and numbers in half-width digits, names in the
// banks' characters (BankKana). Every field may be blank; an account is debited only when it
// is complete.

// One field of an account, of the consignor or of the customer.
enum class BankField {
    Bank,           // 銀行コード: 4 digits
    BankName,       // 銀行名: at most 15 of the banks' characters
    Branch,         // 支店コード: 3 digits
    BranchName,     // 支店名: at most 15
    Number,         // 口座番号: at most 7 digits, kept as 7 with leading zeros
    Holder,         // 口座名義: at most 30
    CustomerNumber, // 顧客番号: at most 20 digits
    Consignor,      // 委託者コード: 10 digits
    ConsignorName,  // 委託者名: at most 40
};

// A typed field brought to its stored form, or the operator's message for it.
struct BankFieldCheck
{
    QString value;    // the stored form ("" for a blank field)
    QString message;  // "" when the field is accepted

    bool ok() const { return message.isEmpty(); }
};

// Checks and converts one typed field: digits in full width become half width; names go
// through ToBankKana (full-width katakana become half width) and are refused with the
// character at fault or when longer than their width.
BankFieldCheck CheckBankField(BankField field, const QString &typed);

// The label of a field as the screens show it ("銀行コード").
QString BankFieldLabel(BankField field);

// Deposit kinds: 1 普通 (ordinary), 2 当座 (current); 0 none.
inline constexpr int DepositOrdinary = 1;
inline constexpr int DepositCurrent = 2;

// An account: a customer's (holder and customer number set) or the dealer's collecting
// account (holder and customer number blank).
struct BankAccount
{
    QString bank, bankName, branch, branchName;
    int kind = 0;
    QString number, holder, customerNumber;

    // Bank, branch, kind 1 or 2, number and holder are there (names and the customer number
    // may be blank). For the dealer's own account, pass needHolder false.
    bool complete(bool needHolder = true) const;
    bool operator==(const BankAccount &) const = default;
};

// The stored columns of an account (on Tor and on Com) for a SELECT list: FkGinko, FkGinkoMei,
// FkShiten, FkShitenMei, FkShurui, FkKoza and, withHolder (a customer's), FkMeigi, FkKokyaku.
QString BankAccountColumns(bool withHolder);
// The account read from those columns of a row, starting at column `first`; the blanks the
// store pads text with are dropped.
BankAccount ReadBankAccount(const Statement &row, int first, bool withHolder);

// A field at fault of a whole account.
struct BankAccountProblem
{
    BankField field = BankField::Bank;
    QString message;
};

// Brings every field of the account to its stored form (CheckBankField, in the screen's
// order: bank, name, branch, name, number, holder, customer number) and answers the first
// field refused; nothing then changes. A kind other than 0, 1 and 2 is refused at the bank.
std::optional<BankAccountProblem> NormaliseBankAccount(BankAccount &account);
