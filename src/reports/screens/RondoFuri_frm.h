#pragma once

#include "billing/DebitResult.h"
#include "framework/screens/FunctionKeys.h"
#include "print/screens/ReportOutput.h"
#include "reports/PrintedList.h"

#include <QWidget>
#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScreenServices;

// Direct debit "口座振替": the bank's request file of a billing month and the booking of the
// bank's result file.
//
// Fields: ebox(0) the billing month (月度), ebox(1) the closing day (日締, 0 every closing
// day), ebox(2) the debit date MMDD (引落日), ebox(3) the file (ファイル): where the request is
// written, or the result file to read. Return or Down (Tab) moves on, Up goes back.
// F5 (Command(0) "依頼データ作成(F5)") writes the request file for the month, closing day and
// date; F8 (Command(1) "結果データ読込(F8)") books the result file for the month; F9
// (Command(2) "振替不能一覧(F9)") prints the customers the last result could not debit;
// Esc (Command(3)) closes. A refused entry is told and the cursor goes to its field; a
// refused result file is told with its line, and nothing is booked. What a run did (the
// customers left out of a request, the failed debits) is listed in `list`.
class RondoFuri_frm : public QWidget
{
    Q_OBJECT
public:
    enum Field { MonthField, ClosingDayField, DateField, FileField };

    explicit RondoFuri_frm(ScreenServices &services, QWidget *parent = nullptr);

    std::array<QLineEdit *, 4> ebox{};
    std::array<QPushButton *, 4> Command{};
    QCheckBox *ExcelChoice = nullptr; // ticked: 振替不能一覧 writes an Excel file (F11)
    QLabel *message = nullptr;
    QPlainTextEdit *list = nullptr;

    ReportOutput::Prompts prompts = ReportOutput::systemPrompts();
    ListResult lastPrinted;

    // True when the request file was written.
    bool writeRequest();
    // True when the result file was booked.
    bool readResult();
    void printFailures();

    const std::vector<DebitFailure> &failures() const { return m_failures; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveTo(int field);
    void complain(const QString &text, int field);
    int month() const;

    ScreenServices &m_services;
    FunctionKeys m_keys;
    std::vector<DebitFailure> m_failures;
    int m_failuresMonth = 0;
};
