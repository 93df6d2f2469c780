#pragma once

#include "billing/screens/BatchRequestWindow.h"

#include <QDate>
#include <array>
#include <optional>

class QLabel;
class ScreenServices;
struct GenerationRequest;
struct GenerationResult;

// The slip generation window "伝票作成": the billing month's year (in the company's year
// style), the month (月度), the closing day (日締) and the customer (ｺｰﾄﾞ, 0 for all customers
// of the customer class with that closing day), then the confirm field "確認". Return there generates
// the month's delivery slips from the contracts, posts them with the ledger run, tells the
// operator what was made and closes the window.
//
// The keys are those of every batch request window; F6 in the customer field opens the
// customer list. Return in the customer field shows the customer's name and takes its
// closing day. Leaving the month field checks that the month lies in the fiscal year; a month outside it sends the cursor
// back to the year. Entries the run cannot take (a month outside 1-12, a closing day
// outside 1-31, an unknown customer, an office without its slip counter) are refused with the
// message of CheckGenerationRequest at the field it names, and nothing runs.
class RondoDur_frm : public BatchRequestWindow
{
    Q_OBJECT
public:
    explicit RondoDur_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The opening values for a day: the fiscal year in the year style, raised by one when
    // the proposed month comes before the fiscal start; the month of that day while it is
    // before the company's closing day, else the next month; closing day and customer empty.
    // The constructor calls it with today.
    void setDefaults(const QDate &today);

    // Return in the confirm field: checks the fields and runs the generation and the ledger
    // run; true when it ran (the window then closes).
    bool GenerateSlips();

    QLabel *EraName = nullptr;      // 平成 / 令和 before the year with the era year style
    QLabel *CustomerName = nullptr; // beside "得意先名": the name, or "すべて"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool runBatch() override { return GenerateSlips(); }
    void confirmCustomer() override;
    void lookupCustomer() override;
    void checkMonthOnLeaving();
    // The request the fields describe, or nothing after telling the operator what is wrong
    // (the cursor then stands in the field to correct).
    std::optional<GenerationRequest> requestOrComplain();
    // The run's report, worded from what was written; shown with the information icon, or
    // with the warning icon when somethingLeftOut.
    QString resultText(const GenerationRequest &request, const GenerationResult &result) const;
    static bool somethingLeftOut(const GenerationResult &result);
    QString dateText(const QDate &date) const;
};
