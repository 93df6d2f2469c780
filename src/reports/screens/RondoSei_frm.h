#pragma once

#include "billing/InvoiceData.h"
#include "framework/screens/FunctionKeys.h"
#include "reports/InvoicePrinting.h"

#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportTarget;
class RondoBtwn_frm;
class ScreenServices;

// The invoice screen "請求書発行": one customer's billing month as a product-by-day grid of
// quantities with each product's price, tax and amounts, and the invoice's figures (previous
// balance, previous payment, carried over, sales, tax, billed). The operator corrects a
// day's quantity in the grid (written into the slips at once), corrects the previous
// payment, deletes the customer's month, runs the ledger and prints the invoices of a range
// of customers.
//
// Keys: Return/Down and Up between month (月度), closing day (日締), staff choice and customer
// code; Return in the code shows the customer's month; in the grid Return writes a typed
// day and moves on, Up/Down move between cells, PageDown/PageUp show the next/previous five
// products when the month has more than five; F1 clear, F5 delete the month, F6 customer
// list (in the code), F7 to the previous payment, F8 ledger run, F9 print, Esc close. Any key
// in the previous balance asks the operator to correct it in the billing ledger.
//
// A qualified invoice (ShowsTaxByRate: the dealer has a registration number, or the month has
// more than one rate) also shows the registration number after the customer line, each row's
// rate ("8%※" for a reduced-rate product) beside its amounts and the amount and tax of each
// rate above the customer line; on any other invoice these stay hidden and the screen looks
// as it always has.
class RondoSei_frm : public QWidget
{
    Q_OBJECT
public:
    explicit RondoSei_frm(ScreenServices &services, QWidget *parent = nullptr);
    ~RondoSei_frm() override;

    // The opening month for a day: today's month while the day is before the company's
    // closing day, else the next month. The constructor calls it with today.
    void setDefaults(const QDate &today);

    // Return in the customer code: shows the month of the typed customer; true when there is
    // something to show (the focus then stands in the first day cell).
    bool LoadCustomerMonth();
    // Puts the InvoiceData into the grid and the labels.
    void ShowInvoice();
    // F1: every field and label empty, the focus in the customer code.
    void clearDisplay();
    // F5: asks, deletes the customer's slips of the month and clears the screen.
    void DeleteCustomerMonth();
    // F7 then Return: books the typed previous payment.
    void CorrectPreviousPayment();
    // F8: the ledger run.
    void RunLedger();
    // F9: the range window, then the invoices of the chosen customers.
    void PrintInvoices();
    // F11: the range window, then a folder, and each chosen customer's invoice as a PDF file of
    // its own in that folder (000123_201006.pdf), for sending by mail.
    void WriteInvoiceFiles();

    const InvoiceData &invoice() const { return m_data; }
    // The first product row the grid shows (0, 5, 10 ... when the month has more products).
    int firstShownRow() const { return m_firstRow; }

    // Where PrintInvoices sends the pages; empty: the printer or preview chosen by the
    // settings (ReportOutput). A test puts a recording target here.
    std::function<ReportTarget *()> printTarget;
    // The folder WriteInvoiceFiles writes into; "" when the operator cancelled. Tests set it.
    std::function<QString(QWidget *parent)> askFolder;
    // The range window PrintInvoices opens (for tests to answer).
    RondoBtwn_frm *rangeWindow() const { return m_range; }

    // Field numbers of ebox: cells 0..154 (31 a row), then the fields below.
    enum : int {
        GridCells = 155,
        MonthField = 155,
        ClosingDayField = 156,
        CodeField = 157,
        PriceFields = 158,      // 158..162
        TaxFields = 163,        // 163..167
        PaymentField = 168,     // 前回分入金
        BalanceField = 169,     // 前回残高
        FieldCount = 170
    };
    static constexpr int GridRows = 5;

    std::array<QLineEdit *, FieldCount> ebox{};
    QComboBox *cbox0 = nullptr;        // the staff choice
    std::array<QLabel *, 36> Lbl{};    // 1..35 as the figures' places (0 unused)
    std::array<QLabel *, 31> Label2{}; // day numbers of the period
    std::array<QLabel *, 5> Label3{};  // row numbers ① .. ⑤
    std::array<QPushButton *, 7> Command{};
    QLabel *message = nullptr;
    // The qualified invoice's additions (hidden on any other invoice).
    QLabel *RegistrationCaption = nullptr;
    QLabel *RegistrationLbl = nullptr;  // 登録番号
    QLabel *RateColumnCaption = nullptr;
    std::array<QLabel *, 5> RateLbl{};  // the rate of each shown row
    QLabel *RateTotalsLbl = nullptr;    // "10%対象 … 消費税 …" of each rate, the legend of ※

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void gridKey(int cell, int key, bool &handled);
    void moveToCell(int cell);
    void writeCell(int cell);
    void showHeader();
    void showTotals();
    void showTaxByRate();
    void clearFigures();
    void fillStaff();
    void lookupCustomer();
    void showRows(int firstRow);
    bool monthAndDay(int &month, int &closingDay) const;
    // A selection CheckInvoiceSelection refuses: beep and its message; true when refused.
    bool refused(const InvoiceSelection &selection);
    void printSelection(InvoiceSelection selection);
    // The month and closing day of the fields with the range the operator chooses; nothing
    // when refused (told) or cancelled.
    std::optional<InvoiceSelection> chooseSelection();
    void storeFailed(const QString &what, const QString &description);

    ScreenServices &m_services;
    FunctionKeys m_keys;
    InvoiceData m_data;
    bool m_loaded = false;
    int m_firstRow = 0;
    RondoBtwn_frm *m_range = nullptr;
};
