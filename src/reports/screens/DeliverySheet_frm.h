#pragma once

#include "framework/screens/FunctionKeys.h"
#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class ScreenServices;

// The morning's lists "配達表": the delivery day (yyyymmdd, today when the window opens), the
// last day of the loading list's range (blank: the delivery day alone) and the staff member
// (0: every staff member; the name shows beside the code). F1 (or Enter on the staff field)
// prints the delivery sheet of the day, F2 the loading list of the day or the range, through
// the office's printer, the preview or a PDF file, or into an Excel file while the Excel choice
// is ticked (F11).
//
// Keys: Enter or Down moves to the next field, Up to the one before; a day that is not a real
// date of the fiscal year, or a staff code that is not registered, is told in the message line
// and keeps the cursor on its field; Esc closes.
class DeliverySheet_frm : public QWidget
{
    Q_OBJECT
public:
    enum Field { Day = 0, LastDay = 1, Staff = 2 };

    explicit DeliverySheet_frm(ScreenServices &services, QWidget *parent = nullptr);

    QLineEdit *field(Field f) const { return m_fields[f]; }
    QLabel *staffName() const { return m_staffName; }
    QLabel *message() const { return m_message; }
    QCheckBox *ExcelChoice = nullptr;

    // How the print asks for printer, preview or file; tests replace it.
    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
    // What the last print produced (pages 0: nothing printed).
    ListResult lastResult;

    void printSheet();
    void printLoadingList();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Checks the field as the cursor leaves it; false (told, the cursor on it) when refused.
    bool fieldIsRight(int index);
    bool fieldsAreRight();
    void focusField(int index);
    void run(const QString &title, const std::function<ListResult(const ListOutput &)> &list);

    ScreenServices &m_services;
    FunctionKeys m_keys;
    QLineEdit *m_fields[3] = {};
    QLabel *m_staffName = nullptr;
    QLabel *m_message = nullptr;
};
