#pragma once

#include <QDate>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class ScreenServices;
struct GenerationRequest;
struct GenerationResult;

// The slip generation window "伝票作成": the billing month's year (in the company's year
// style), the month (月度), the closing day (日締) and the customer (ｺｰﾄﾞ, 0 for all customers
// of the customer class with that closing day), then the confirm field "確認". Return there generates
// the month's delivery slips from the contracts, posts them with the ledger run, tells the
// operator what was made and closes the window.
//
// Keys: Return or Down (Tab) to the next field, Up (Shift+Tab) to the previous one (not from
// the year), Esc closes; F6 in the customer field opens the customer list. Return in the
// customer field shows the customer's name and takes its closing day. Leaving the month
// field checks that the month lies in the fiscal year; a month outside it sends the cursor
// back to the year. Entries the run cannot take (a month outside 1-12, a closing day
// outside 1-31, an unknown customer, an office without its slip counter) are refused with the
// message of CheckGenerationRequest at the field it names, and nothing runs.
class RondoDur_frm : public QWidget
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

    // The fields in their order; ebox holds the first four, ConfirmField is RecField.
    enum Field { YearField = 0, MonthField = 1, ClosingDayField = 2, CustomerField = 3, ConfirmField = 4 };
    std::array<QLineEdit *, 4> ebox{};
    QLabel *EraName = nullptr;      // 平成 / 令和 before the year with the era year style
    QLabel *CustomerName = nullptr; // beside "得意先名": the name, or "すべて"
    QLineEdit *RecField = nullptr;  // beside "確認"
    QProgressBar *Bar = nullptr;    // day of the period in work
    QLabel *message = nullptr;      // guidance, and what the run is doing

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fieldKey(int index, int key, bool &handled);
    void moveTo(int index);
    void confirmCustomer();
    void lookupCustomer();
    void checkMonthOnLeaving();
    // The request the fields describe, or nothing after telling the operator what is wrong
    // (the cursor then stands in the field to correct).
    std::optional<GenerationRequest> requestOrComplain();
    void complain(const QString &text, int field);
    void guide(const QString &text);
    // The run's report, worded from what was written; shown with the information icon, or
    // with the warning icon when somethingLeftOut.
    QString resultText(const GenerationRequest &request, const GenerationResult &result) const;
    static bool somethingLeftOut(const GenerationResult &result);
    QString dateText(const QDate &date) const;

    ScreenServices &m_services;
    bool m_running = false;
    bool m_closing = false;
};
