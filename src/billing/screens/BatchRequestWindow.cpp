/*
 * Supplies the key handling that the monthly batch request windows share. The constructor only
 * stores the services and the confirm guidance, so a derived window must create ebox, RecField and
 * message before calling takeFieldKeys, which makes this window the event filter of each field.
 * filteredKey then sends the confirm field's keys to runBatch, close or the customer field, and
 * each entry field's keys to fieldKey. moveTo and complain keep the guidance line in step with the
 * cursor, and closeEvent records an accepted close in m_closing.
 */
#include "billing/screens/BatchRequestWindow.h"

#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString FieldGuide = u"↑で戻ります｡リターンキーで次の項目に移動｡"_qs;
const QString CustomerGuide = u"0ですべての得意先｡F6で一覧｡リターンキーで確認に移動｡"_qs;

} // namespace

BatchRequestWindow::BatchRequestWindow(ScreenServices &services, const QString &confirmGuide, QWidget *parent)
    : RunWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
    , m_confirmGuide(confirmGuide)
{
}

void BatchRequestWindow::takeFieldKeys()
{
    for (QLineEdit *box : ebox)
        box->installEventFilter(this);
    RecField->installEventFilter(this);
    // The tab order follows the Return/Down order, so Tab and Shift+Tab walk the same path as the
    // keys.
    setTabOrder(ebox[YearField], ebox[MonthField]);
    setTabOrder(ebox[MonthField], ebox[ClosingDayField]);
    setTabOrder(ebox[ClosingDayField], ebox[CustomerField]);
    setTabOrder(ebox[CustomerField], RecField);
}

int BatchRequestWindow::fieldOf(RequestProblem::Field field, Field officeField)
{
    switch (field) {
    case RequestProblem::Year:
        return YearField;
    case RequestProblem::Month:
        return MonthField;
    case RequestProblem::ClosingDay:
        return ClosingDayField;
    case RequestProblem::Customer:
        return CustomerField;
    // District and SalesOffice have no field here, so their problems fall through to the
    // officeField the caller chose.
    case RequestProblem::District: // not a field of these windows
    case RequestProblem::SalesOffice:
        break;
    }
    return officeField;
}

void BatchRequestWindow::moveTo(int index)
{
    // The guidance first: leaving a field may send the cursor elsewhere with a message of its
    // own, which must stay.
    if (index == ConfirmField) {
        message->setText(m_confirmGuide);
        RecField->setFocus();
        // The confirm field's whole text is selected, so typing replaces it.
        RecField->selectAll();
        return;
    }
    // Only the customer field has guidance of its own; the other three fields share FieldGuide.
    message->setText(index == CustomerField ? CustomerGuide : FieldGuide);
    SelectAllText(ebox[index]);
}

void BatchRequestWindow::complain(const QString &text, int field)
{
    ShowAlert(text, m_services.context().settings, this);
    moveTo(field);
    // The text is set after moveTo because moveTo writes the field's own guidance, which would
    // otherwise replace the complaint.
    message->setText(text);
}

bool BatchRequestWindow::filteredKey(QObject *watched, QKeyEvent *keyEvent)
{
    // OperatorKey maps the key and modifiers to one code, which is how Tab and Shift+Tab reach the
    // switches below as Down and Up.
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());

    if (watched == RecField) {
        switch (key) {
        case Qt::Key_Return:
            runBatch();
            return true;
        case Qt::Key_Up:
            moveTo(CustomerField);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            // Other keys go on to the line edit, so the operator can still type in the confirm
            // field.
            return false;
        }
    }
    // Only the four entry boxes reach fieldKey; any other watched object is left unhandled.
    for (int i = 0; i < 4; ++i) {
        if (watched != ebox[i])
            continue;
        bool handled = false;
        try {
            fieldKey(i, key, handled);
        } catch (const StoreError &e) {
            // Reading the customer failed; nothing was changed, the entry stays as typed.
            complain(u"得意先を読めませんでした。"_qs + u'\n' + e.description(), i);
            handled = true;
        }
        return handled;
    }
    return false;
}

void BatchRequestWindow::fieldKey(int index, int key, bool &handled)
{
    handled = true;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Down:
        if (index == CustomerField)
            confirmCustomer();
        else
            moveTo(index + 1);
        return;
    case Qt::Key_Up:
        // Up in the year field does nothing but is still consumed, so the cursor stays where it
        // is.
        if (index > YearField)
            moveTo(index - 1);
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F6:
        // F6 outside the customer field is swallowed without effect.
        if (index == CustomerField)
            lookupCustomer();
        return;
    default:
        // Keys not listed return unhandled, so the box still receives typed characters.
        handled = false;
        return;
    }
}

void BatchRequestWindow::closeEvent(QCloseEvent *event)
{
    RunWindow::closeEvent(event);
    // m_closing is set only when RunWindow accepted the close; a close it refuses leaves m_closing
    // false.
    if (event->isAccepted())
        m_closing = true;
}
