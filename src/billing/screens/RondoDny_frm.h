#pragma once

#include "billing/screens/BatchRequestWindow.h"

#include <QDate>
#include <array>
#include <optional>

class QLabel;
class ScreenServices;
struct PaymentRequest;
struct PaymentResult;

// The automatic payment window "自動入金": the year (in the company's year style), the billing
// month (月度), the closing day (日締, 0 for every closing day) and the customer (ｺｰﾄﾞ, 0 for all
// customers of the delivery class), then the confirm field "確認". Return there books each
// customer's billed amount of the month as a payment slip, posts it into the ledger, tells
// the operator what was booked and closes the window.
//
// The keys are those of every batch request window; F6 in the customer field opens the
// customer list of the class. Return in the customer field shows the customer's name ("NoMatch" for an unknown code)
// and takes its closing day. Entries the run cannot take are refused with a message and
// nothing is booked; a run that fails books nothing and says so.
class RondoDny_frm : public BatchRequestWindow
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

    std::array<QLabel *, 1> Lbl{};  // the customer's name, or "すべて"
    QLabel *EraName = nullptr;      // 平成 / 令和 before the year with the era year style

private:
    bool runBatch() override { return RunPayments(); }
    void confirmCustomer() override;
    void lookupCustomer() override;
    std::optional<PaymentRequest> requestOrComplain();
    QString resultText(const PaymentRequest &request, const PaymentResult &result) const;
};
