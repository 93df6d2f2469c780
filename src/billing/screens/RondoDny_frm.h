#pragma once

#include <QDate>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class ScreenServices;
struct PaymentRequest;
struct PaymentResult;

// The automatic payment window "自動入金": the year (in the company's year style), the billing
// month (月度), the closing day (日締, 0 for every closing day) and the customer (ｺｰﾄﾞ, 0 for all
// customers of the delivery class), then the confirm field "確認". Return there books each
// customer's billed amount of the month as a payment slip, posts it into the ledger, tells
// the operator what was booked and closes the window.
//
// Keys: Return or Down (Tab) to the next field, Up (Shift+Tab) to the previous one (not from
// the year), Esc closes; F6 in the customer field opens the customer list of the class.
// Return in the customer field shows the customer's name ("NoMatch" for an unknown code)
// and takes its closing day. Entries the run cannot take are refused with a message and
// nothing is booked; a run that fails books nothing and says so.
class RondoDny_frm : public QWidget
{
    Q_OBJECT
public:
    explicit RondoDny_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The opening values for a day: the month of that day while it is before the company's
    // closing day, else the next month; the fiscal year in the year style, one higher for a
    // month before the fiscal start. The constructor calls it with today.
    void setDefaults(const QDate &today);

    // Return in the confirm field: RunAllCustomers for code 0, else RunOneCustomer. True when
    // a run went through its customers (the window then closes).
    bool RunPayments();

    enum Field { YearField = 0, MonthField = 1, ClosingDayField = 2, CustomerField = 3, ConfirmField = 4 };
    std::array<QLineEdit *, 4> ebox{};
    std::array<QLabel *, 1> Lbl{};  // the customer's name, or "すべて"
    QLabel *EraName = nullptr;      // 平成 / 令和 before the year with the era year style
    QLineEdit *RecField = nullptr;  // beside "確認"
    QProgressBar *Bar = nullptr;    // customers done of the run
    QLabel *message = nullptr;      // guidance

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fieldKey(int index, int key, bool &handled);
    void moveTo(int index);
    void confirmCustomer();
    void lookupCustomer();
    std::optional<PaymentRequest> requestOrComplain();
    void complain(const QString &text, int field);
    QString resultText(const PaymentRequest &request, const PaymentResult &result) const;

    ScreenServices &m_services;
    bool m_running = false;
};
