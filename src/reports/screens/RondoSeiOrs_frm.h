#pragma once

#include "print/screens/ReportOutput.h"
#include "reports/ProductGrid.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ScreenServices;

// The product management grid "商品管理表": customer class cbox(0), customer cbox(1), month
// ebox(0) and closing day ebox(1); Action ("最新の情報に更新") fills the grid List with the
// customer's daily quantities of the billing period; PrtAll ("全件印刷（商品管理）") prints every
// customer's table for the calendar month, F9 for the period computed last.
//
// Keys: Enter or Down moves on (class -> customer -> month -> closing day -> Action), Up back;
// in the two lists a number (the customer's code) and Enter chooses, ← → step through them
// (ChoiceKeys); leaving the customer puts its closing day into ebox(1); → or Tab goes from
// Action to PrtAll, ↓ from either into the grid (CommandGrid); in the grid Up on the first rows
// goes to Action, F1 clears the screen, F9 prints; Esc closes from every control.
class RondoSeiOrs_frm : public QWidget
{
    Q_OBJECT
public:
    explicit RondoSeiOrs_frm(ScreenServices &services, QWidget *parent = nullptr);

    std::array<QComboBox *, 2> cbox{};
    std::array<QLineEdit *, 2> ebox{};
    QPushButton *Action = nullptr;
    QPushButton *PrtAll = nullptr;
    QCheckBox *ExcelChoice = nullptr; // ticked: the print writes an Excel file (F11)
    QTableWidget *List = nullptr;
    QLabel *message = nullptr;

    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
    ListResult lastResult;
    const ListPeriod &period() const { return m_period; }

    void refresh();
    // F9: the period computed last; PrtAll: the calendar month of the month box first.
    void print();
    void printCalendarMonth();
    void clearScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int month() const;
    void computePeriod();
    void writeHeader();
    void customerChosen();
    // Prints the grid to the output chosen; a store failure is told.
    void printGrid(const ProductGridPrint &request);

    ScreenServices &m_services;
    ListPeriod m_period;
};
