#pragma once

#include "framework/screens/OperatorWindows.h"
#include "framework/screens/RunWindow.h"

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class ScreenServices;

// The recalculation window "台帳再集計": the month field ebox(0) ("対象" ... "月度", month key
// 0 to 12) and two buttons. "売上再集計" rebuilds the month's ledger rows from the slips and
// shows the ledger run window while it works; "入金削除" deletes the month's payment slips
// and their receipts. Each asks first ("入金削除" naming the month, with "いいえ" selected);
// "いいえ" changes nothing. Each ends with a message saying what it did.
//
// Keys: Return (or Tab) in the month field moves to "売上再集計" when the month is 0 to 12;
// on a button Down or Up moves to the other button and Return or Space presses it; Esc closes
// (not while a run works).
class ReDud_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit ReDud_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The buttons' runs. A month field that does not hold a month key 0..12 is refused with
    // a message (nothing runs); afterwards the month field is selected for the next entry.
    void RecalcMonthSales();
    void DeleteMonthPayments();

    std::array<QLineEdit *, 1> ebox{};
    std::array<QPushButton *, 2> Command{};
    std::array<QLabel *, 2> Hint{};

protected:
    bool filteredKey(QObject *watched, QKeyEvent *keyEvent) override;

private:
    // The month key in the field, or nothing after telling the operator why not.
    std::optional<int> monthOrComplain();
    void backToMonth();
    // Asks `question` about the month in the field ("%1" stands for the month) and runs
    // `run` with it; a store error is shown after `failure`. Keys wait while it runs.
    void runForMonth(const QString &question, Preselect preselect, const QString &failure,
                     const std::function<void(int)> &run);

    ScreenServices &m_services;
};
