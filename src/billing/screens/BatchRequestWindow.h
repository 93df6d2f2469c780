#pragma once

#include "billing/RequestProblem.h"
#include "framework/screens/RunWindow.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class ScreenServices;

// What the request windows of the monthly batches (slip generation, automatic payment) share:
// the year (in the company's year style), the billing month (月度), the closing day (日締) and
// the customer (ｺｰﾄﾞ), then the confirm field "確認", a progress bar and a guidance line, and
// the keys that walk them.
//
// Keys: Return or Down (Tab) to the next field, Up (Shift+Tab) to the previous one (not from
// the year), Esc closes; Return in the customer field confirms the customer and F6 there opens
// the customer list; Return in the confirm field runs the batch, Up there goes back to the
// customer. While the run works every key waits and the window does not close. A store
// failure while a field's key is handled is told at that field and changes nothing.
class BatchRequestWindow : public RunWindow
{
    Q_OBJECT
public:
    // The fields in their order; ebox holds the first four, ConfirmField is RecField.
    enum Field { YearField = 0, MonthField = 1, ClosingDayField = 2, CustomerField = 3, ConfirmField = 4 };
    std::array<QLineEdit *, 4> ebox{};
    QLineEdit *RecField = nullptr;  // beside "確認"
    QProgressBar *Bar = nullptr;    // how far the run is
    QLabel *message = nullptr;      // guidance, and what the run is doing

protected:
    // confirmGuide: the guidance shown at the confirm field (what Return there does).
    BatchRequestWindow(ScreenServices &services, const QString &confirmGuide, QWidget *parent);

    // Gives the keys above to the fields the window has made, in their tab order.
    void takeFieldKeys();

    // Return in the confirm field; true when the batch ran.
    virtual bool runBatch() = 0;
    // Return in the customer field (and a code chosen from the list).
    virtual void confirmCustomer() = 0;
    // F6 in the customer field.
    virtual void lookupCustomer() = 0;

    // The field where the operator mends the entry a check refused. The sales office has no
    // field of its own: its problem is told at officeField.
    static int fieldOf(RequestProblem::Field field, Field officeField);

    // The cursor to the field with its guidance.
    void moveTo(int index);
    // An alert with the text, then the cursor to the field with the text as its guidance.
    void complain(const QString &text, int field);

    bool filteredKey(QObject *watched, QKeyEvent *keyEvent) override;
    void closeEvent(QCloseEvent *event) override;

    ScreenServices &m_services;
    bool m_closing = false;

private:
    void fieldKey(int index, int key, bool &handled);

    QString m_confirmGuide;
};
