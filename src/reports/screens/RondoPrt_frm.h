#pragma once

#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;
class ScreenServices;

// The customer ledger "戸配先台帳": Command(0) prints in delivery order, Command(1) in code
// order, Command(2) renumbers the route numbers: the renumbering (its dialog Jyunro_frm and the
// run) belongs to the masters and is handed in by whoever opens the screen.
// Keys: Down and Up (Tab) move between the buttons, Enter presses one (CommandGrid), Esc closes.
class RondoPrt_frm : public QWidget
{
    Q_OBJECT
public:
    explicit RondoPrt_frm(ScreenServices &services, QWidget *parent = nullptr);

    std::array<QPushButton *, 3> Command{};

    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
    ListResult lastResult;
    // Command(2): asks the ranges and renumbers; nothing when not set.
    std::function<void(QWidget *parent)> renumber;

    void printList(bool deliveryOrder);
    void renumberRoutes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ScreenServices &m_services;
};
