#pragma once

#include "billing/BillingLedger.h"
#include "framework/screens/FunctionKeys.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;
struct Context;

// The billing ledger screen "請求台帳": one customer's ledger as thirteen month lines of
// brought-forward balance, sales, tax and receipts, with the computed sales total and amount
// billed, the month's payment slips (入金累計) and the opening balance (初期値). The lines stand
// in the order of the fiscal year: month key 0 (the month before it) first, then the fiscal
// months in calendar order. The office corrects the figures by hand and saves them (F10, or
// Return in "確認"): the save carries the balances through the year and clears the screen,
// saying what it saved; F2 does the same and shows the customer again.
// Payment slips and the opening balance are written at once, field by field: a changed
// receipts figure (Return in 当月入金 or 入金累計) replaces the month's payment slips by one
// cash slip, Return in 初期値 sets the opening balance, Delete there removes it.
//
// Keys: Return (or Down, Tab) to the next field, Up to the previous one; → at the end of a
// receipts figure goes on to 入金累計 and 初期値 (↑↓ move within those columns, ← back); Return in the code
// field shows the customer, F6 there opens the customer list of the class; F1 clears, F2
// recomputes, F10 saves and clears, Esc closes. Store failures are shown and leave the data
// as it was; a figure that does not fit is refused with a message and the cursor on it.
class Daityo_frm : public QWidget
{
    Q_OBJECT
public:
    explicit Daityo_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The field numbers of line k's four figures in ebox.
    static int ZenkaigakuField(int k) { return 4 * k + 1; }
    static int GakuField(int k) { return 4 * k + 2; }
    static int ZeigakuField(int k) { return 4 * k + 3; }
    static int NTotalField(int k) { return 4 * k + 4; }

    // Shows the customer of the code field (a blank code beeps; an unknown one clears).
    void ShowLedger();
    // Empties the code field, the name and the thirteen lines and forgets the receipts shown.
    void ClearLedgerScreen();
    // "売上合計" and "請求金額" of line k from its fields.
    void RecalcLine(int k);
    // Writes the thirteen lines into the ledger and carries the balances through the year;
    // false (after telling why) when nothing was saved.
    bool SaveLedger();
    // The same save, then the ledger is shown again.
    bool RecomputeBalances();
    // The month's payment slips replaced by one slip of line k's receipts.
    bool ReplaceMonthPayments(int k);
    // The opening balance typed in 初期値 of line k; Delete there removes it.
    bool EnterOpeningBalance(int k);
    bool DeleteOpeningBalance(int k);

    // The customer shown, 0 for none.
    int customer() const { return m_customer; }

    std::array<QLineEdit *, 53> ebox{}; // 0: the customer code; 4k+1..4k+4: line k's figures
    QLabel *sNamae = nullptr;
    std::array<QLabel *, 13> lMonth{};
    std::array<QLabel *, 13> lUrikei{};
    std::array<QLabel *, 13> lSeikyu{};
    std::array<QLineEdit *, 13> fNyukin{};
    std::array<QLineEdit *, 13> fSyoki{};
    std::array<QPushButton *, 11> Command{}; // 0 戻る, 1 クリア, 2 残再計算, 10 保存
    QLineEdit *RecField = nullptr;
    QLabel *message = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // F10 (also Return in "確認" and the button): save, clear and say so.
    void saveAndClear();
    // F2 (and the button): save, show again and say so.
    void recomputeAndShow();
    // The screen row (0..12) of month key k, and the walk through the fields in row order:
    // the code field, then each line's four figures; the last is the last row's receipts.
    int rowOfKey(int k) const;
    int nextField(int index) const;
    int previousField(int index) const;
    int lastField() const;
    void fieldKey(int index, int key, bool &handled);
    void codeReturn();
    void lookupCustomer();
    void moveTo(int index);
    void focusLineStart(int k);
    void focusAfterLine(int k);
    // The figure in a field, or nothing after telling the operator and putting the cursor there.
    std::optional<Currency> amountIn(QLineEdit *box);
    std::optional<LedgerLine> lineOf(int k);
    std::optional<LedgerLines> allLines();
    void showAmount(QLineEdit *box, Currency value);
    void showAmount(QLabel *label, Currency value);
    bool customerShown();
    // Reads the thirteen lines and hands them to `write`; a failure is told with `failure`.
    bool writeLines(const QString &failure, const std::function<void(Context &, int, const LedgerLines &)> &write);
    void failed(const QString &what, const QString &detail);
    int lineOfWidget(QObject *watched, const std::array<QLineEdit *, 13> &boxes) const;
    // Up and Down within the payment and opening-balance columns, Left and Right between
    // them and the receipts; true when the key was used.
    bool sideKey(const std::array<QLineEdit *, 13> &column, int k, int key, QLineEdit *left, QLineEdit *right);

    ScreenServices &m_services;
    FunctionKeys m_keys;
    int m_customer = 0;
    std::array<Currency, 13> m_receiptsShown{};
    std::array<int, 13> m_rowKeys{}; // the month key of each screen row, from the top
};
