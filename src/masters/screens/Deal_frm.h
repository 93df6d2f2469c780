#pragma once

#include "framework/screens/EntryForm.h"
#include "framework/screens/FunctionKeys.h"
#include "masters/CustomerMaster.h"

#include <optional>

class QLabel;
class ScreenServices;

// The customer master "得意先マスター登録" (caption "取引先"): the customers of Tor, found
// by their code through the entry controller, browsed with the scroll bar. The window is
// laid out for suppliers too; their fields (numbers 27 to 40) stay hidden for customers, and
// the customer's direct-debit account (numbers 41 to 48, 口座振替) takes their place. A debit
// field is checked as it is left with a key (CheckBankField): a bank code that is not four
// digits or a holder with a character the banks do not take is refused at the field, and
// full-width katakana are shown and stored in half width.
//
// The menu calls CheckTbnSbn before it shows the window and shows it only when that
// returns false (0).
class Deal_frm : public EntryForm
{
    Q_OBJECT
public:
    // The text fields (ebox) and choice fields (cbox) by meaning.
    enum Ebox {
        CodeBox, KanaBox, NameBox, ShortNameBox, ShopBox, PostalBox, Address1Box, Address2Box, TelBox, FaxBox,
        ContactBox, RankBox, ClosingDayBox, CollectionDayBox, CreditLimitBox, BankCodeBox, RouteBox,
        CustomerEboxCount
    };
    enum Cbox {
        ClassList, StatusList, HonorificList, DistrictList, TaxNoticeList, FractionUnitList, RoundingList,
        CollectionMethodList, StaffList, CollectionMonthList, CustomerCboxCount
    };
    // The supplier band's fields follow the customer's (hidden), then the direct-debit account.
    static constexpr int SupplierEboxCount = 7;
    static constexpr int SupplierCboxCount = 7;
    enum DebitEbox {
        DebitBankBox = CustomerEboxCount + SupplierEboxCount, DebitBankNameBox, DebitBranchBox,
        DebitBranchNameBox, DebitNumberBox, DebitHolderBox, DebitCustomerNumberBox
    };
    static constexpr int DebitKindList = CustomerCboxCount + SupplierCboxCount;

    explicit Deal_frm(ScreenServices &services, QWidget *parent = nullptr);

    // With no customer class registered: the alert "得意先分類が登録されていません。", the
    // window closes and the answer is true (do not show it). Otherwise false.
    bool CheckTbnSbn();
    // The customer's rules (CheckCustomerRecord) before F10 in a field and Enter on the
    // confirmation box save: closing day, class, district and rank. False after telling the
    // operator (focus on the field).
    bool CheckCustomer();

    bool Register(RecordMode aMode) override;
    void Display() override;
    bool deleteRec() override;
    void clearDisplay() override;

    QLabel *accountLabel() const { return m_account; }
    // The district the next new customer is offered (0: the first of the list).
    int rememberedDistrict() const { return m_lastDistrict; }

protected:
    void eboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void cboxKeyDown(int Index, int &KeyCode, Qt::KeyboardModifiers Shift) override;
    void eboxLostFocus(int Index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCustomerFields();
    void buildSupplierFields(int top);
    void buildDebitFields(int top);
    // The direct-debit field of a text field, or nothing.
    static std::optional<BankField> debitFieldOf(int index);
    void fillLists();
    // The customer as the fields show it.
    CustomerRecord typedCustomer() const;
    // Tells the problem and puts the cursor on its field; false when there is none.
    bool refuse(const std::optional<CustomerProblem> &problem);
    // F6 in the code: the class list, then the customers of the class (lookupOnF6).
    void lookupCustomer(int &KeyCode);
    // Shows the company account of the typed bank code beside it.
    void showAccount();
    // The typed numbers that do not fit their field or column; true after telling.
    bool refuseNumbers();
    bool refuseNumber(int index);
    // The rank as typed, checked as it leaves its field.
    std::optional<CustomerProblem> rankProblem() const;
    // True when the focus is leaving for another record (clearing, saving) or the window.
    bool leavingRecord() const;

    FunctionKeys m_keys;
    QLabel *m_account = nullptr;
    int m_lastDistrict = 0;
};
