#pragma once

#include "framework/BankAccounts.h"
#include "framework/screens/EntryForm.h"
#include "framework/screens/FunctionKeys.h"
#include "store/Currency.h"

#include <array>
#include <optional>

class QLineEdit;
class ScreenServices;

// The company master "会社マスター": the single row of Com. The five company rates and the
// standard tax rate are hidden and written back exactly as read; the reduced rate and the
// invoice registration number ("T" and 13 digits, CheckRegistrationNumber) follow the accounts. Leaving the fiscal start checks it
// (CheckFiscalStart) and derives the start month and the period end; F10 saves and closes.
// Below them the direct-debit settings (口座振替): the consignor code and name the bank gave
// the dealer and the account the debits are collected into, each checked as it is left with
// a key (CheckBankField; full-width katakana are shown and stored in half width).
// The company row cannot be deleted.
//
// The operating settings that start-up read from this row (tax rate, fiscal months and
// year, closing day, era display) stay as they are until the next start: a save changes
// the row only.
class Kaisya_frm : public EntryForm
{
    Q_OBJECT
public:
    // Text fields by meaning (ebox index); bank account r (0..3) has its bank at
    // BankBox + 3r, its branch at BankBox + 3r + 1 and its number at BankBox + 3r + 2, its
    // deposit kind in cbox(DepositList + r).
    enum Ebox {
        CompanyBox, ShopBox, ShortNameBox, TelBox, FaxBox, PostalBox, Address1Box, Address2Box, TermBox,
        StartBox, EndBox, ClosingDayBox, PaymentDayBox, RateBox, TaxRateBox = RateBox + 5, BankBox,
        ReducedRateBox = BankBox + 12, RegistrationBox,
        // Direct debit: the consignor and the dealer's collecting account.
        ConsignorBox, ConsignorNameBox, DebitBankBox, DebitBankNameBox, DebitBranchBox, DebitBranchNameBox,
        DebitNumberBox
    };
    enum Cbox { TaxNoticeList, FractionUnitList, RoundingList, DateStyleList, DepositList,
                DebitKindList = DepositList + 4 };

    explicit Kaisya_frm(ScreenServices &services, QWidget *parent = nullptr);

    // Leaving "開始会計期間": checks the start (alert and back into the field when refused)
    // and fills the start month, the period end and its month. True when accepted.
    bool CheckFiscalStart();

    bool Register(RecordMode aMode) override;
    void Display() override;
    bool deleteRec() override;
    void clearDisplay() override;

    // The month boxes beside the start and the end of the fiscal period.
    QLineEdit *startMonthBox() const { return m_startMonth; }
    QLineEdit *endMonthBox() const { return m_endMonth; }

protected:
    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void eboxLostFocus(int Index) override;

private:
    void saveAndClose();
    // The typed whole numbers that do not fit their field or range; true after telling.
    bool refuseNumber(int index);
    bool refuseNumbers();
    // The reduced rate and the registration number; true after telling the operator.
    bool refuseReducedRate();
    bool refuseRegistrationNumber();
    // The direct-debit field of a text field, or nothing.
    static std::optional<BankField> debitFieldOf(int index);

    FunctionKeys m_keys;
    QLineEdit *m_startMonth = nullptr;
    QLineEdit *m_endMonth = nullptr;
    // The hidden rates as read, written back unchanged (their fields show two places only).
    std::array<Currency, 5> m_rates{};
    Currency m_taxRate;
    bool m_startCheckedByKey = false; // the fiscal start was checked by the key that leaves it
};
