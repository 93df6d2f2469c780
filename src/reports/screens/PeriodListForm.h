#pragma once

#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class ScreenServices;

// The month selection the period lists share: a year box ebox(0) (shown and printed only), a
// month box ebox(1), optionally a closing-day box ebox(2), and after the last box either the
// confirmation field RecField ("確認", Enter prints) or the screen's own first button.
//
// Keys: in a box Enter or Down moves to the next box (from the last one on), Up to the box
// before (not from the year box), Esc closes; in RecField Enter prints, Up returns to the last
// box, Esc closes. Each move into a box selects its text. The boxes open with the month of
// DefaultListMonth, the year of that month and the company's closing day; the screen sets
// CustomerClass to 1.
class PeriodListForm : public QWidget
{
    Q_OBJECT
public:
    std::vector<QLineEdit *> ebox;
    QLineEdit *RecField = nullptr;   // nullptr on screens that go on to a button instead
    QLabel *message = nullptr;       // the guidance line; nullptr on screens without one

    // How the print asks for printer, preview or file; tests replace it.
    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
    // What the last print produced (pages 0: nothing printed).
    ListResult lastResult;

    // The month box's month (NumVal), 0 when it is not 1..12.
    int month() const;
    // The closing-day box (NumVal); 0 without one.
    int closingDay() const;
    QString yearText() const;

protected:
    // boxes: 2 (year, month) or 3 (with the closing day). withRecField: a "確認" field after the
    // boxes. The screen places everything else and calls finishSetup().
    PeriodListForm(ScreenServices &services, const QString &objectName, const QString &caption, int boxes,
                   bool withRecField, const QString &messageText, QWidget *parent);
    // After the last box (without RecField) the focus goes here.
    void setAfterBoxes(QWidget *widget) { m_afterBoxes = widget; }
    void finishSetup();

    // Enter in RecField: print. Checks the month first.
    virtual void printList() = 0;
    // The month, or 0 after telling the operator it is not 1..12.
    int monthOrComplain();
    // Runs a list onto the chosen output; a store error is shown.
    void runPrint(const QString &title, const std::function<ListResult(const ListOutput &)> &run);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    ScreenServices &m_services;

private:
    void moveTo(int box);

    QWidget *m_afterBoxes = nullptr;
};
