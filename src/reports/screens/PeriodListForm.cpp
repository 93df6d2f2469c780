/*
 * Shared base of the month-selection list screens. The constructor places the number boxes and,
 * optionally, RecField and a message line, fills them with the default month, its year and the
 * closing day, and sets the shared CustomerClass to 1. The derived screen places the rest, then
 * calls finishSetup. eventFilter moves between the boxes; Return in RecField passes through
 * monthOrComplain before the derived printList, which reads month, closingDay and yearText and
 * prints through runPrint.
 */
#include "reports/screens/PeriodListForm.h"

#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/NumberPictures.h"
#include "framework/PeriodSelection.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "framework/TypedNumbers.h"
#include "reports/screens/ListPrinting.h"
#include "store/StoreError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

PeriodListForm::PeriodListForm(ScreenServices &services, const QString &objectName, const QString &caption, int boxes,
                               bool withRecField, const QString &messageText, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    OperatingSettings &settings = services.context().settings;
    // Opening any of these screens changes the shared settings' CustomerClass to 1.
    settings.CustomerClass = 1;

    // Indexed by box: year, month, closing day. With three entries, boxes may be at most 3.
    static const char16_t *const labels[] = {u"年", u"月度", u"日締"};
    static const int widths[] = {600, 450, 450};
    for (int i = 0; i < boxes; ++i) {
        // The boxes start 1500 twips apart, at 1200, 2700 and 4200. The year box takes 4 digits
        // and the others 2.
        const int left = 1200 + i * 1500;
        ebox.push_back(placeNumberBox(this, u"ebox%1"_qs.arg(i), i == 0 ? 4 : 2, left, 1200, widths[i]));
        placeLabel(this, QString::fromUtf16(labels[i]), left + widths[i] + 60, 1215, 720);
        ebox.back()->installEventFilter(this);
    }
    // The month is chosen first and the year is derived from that month, so the two always agree.
    const int m = DefaultListMonth(settings, QDate::currentDate());
    ebox[1]->setText(TrimStr(m));
    ebox[0]->setText(ListYearText(settings, m));
    // The closing day is filled only when there is a third box.
    if (boxes > 2)
        ebox[2]->setText(TrimStr(settings.ClosingDay));
    if (withRecField) {
        placeLabel(this, u"確認"_qs, 1200, 1920, 600);
        RecField = placeNumberBox(this, u"RecField"_qs, 1, 1860, 1905, 450);
        RecField->installEventFilter(this);
    }
    if (!messageText.isEmpty()) {
        message = placeLabel(this, messageText, 240, 2640, 6000);
        message->setObjectName(u"message"_qs);
    }
}

void PeriodListForm::finishSetup()
{
    SelectAllText(ebox[0]);
}

int PeriodListForm::month() const
{
    const int m = TypedCode(ebox[1]->text());
    // For example, "7" gives 7, while "13" or "0" gives 0.
    return m >= 1 && m <= 12 ? m : 0;
}

int PeriodListForm::closingDay() const
{
    // Screens with only two boxes get 0.
    return ebox.size() > 2 ? TypedCode(ebox[2]->text()) : 0;
}

QString PeriodListForm::yearText() const
{
    return ebox[0]->text().trimmed();
}

// It returns 0 after the alert, which is false, so the caller's test stops printList; the cursor
// goes to the month box.
int PeriodListForm::monthOrComplain()
{
    const int m = month();
    if (m == 0) {
        ShowAlert(u"月度は 1 から 12 までの数字で入れて下さい。"_qs, m_services.context().settings, this);
        moveTo(1);
    }
    return m;
}

void PeriodListForm::runPrint(const QString &title, const std::function<ListResult(const ListOutput &)> &run)
{
    Context &ctx = m_services.context();
    // Only StoreError is caught: lastResult becomes empty and an alert is shown. Any other
    // exception passes on.
    try {
        lastResult = PrintListToOutput(ctx.settings, this, title, prompts, run);
    } catch (const StoreError &e) {
        lastResult = {};
        ShowAlert(u"印刷できませんでした。\n"_qs + e.description(), ctx.settings, this);
    }
}

void PeriodListForm::moveTo(int box)
{
    SelectAllText(ebox[static_cast<size_t>(box)]);
}

bool PeriodListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    const int last = static_cast<int>(ebox.size()) - 1;

    // RecField is checked before the boxes, since it is not in ebox.
    if (watched == RecField) {
        switch (key) {
        case Qt::Key_Return:
            // Return prints only when the month is 1..12.
            if (monthOrComplain())
                printList();
            return true;
        case Qt::Key_Up:
            moveTo(last);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
        }
    }
    for (int i = 0; i <= last; ++i) {
        if (watched != ebox[static_cast<size_t>(i)])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            // From the last box the focus goes to RecField if there is one, else to the widget set
            // by setAfterBoxes, else it stays.
            if (i < last)
                moveTo(i + 1);
            else if (RecField)
                SelectAllText(RecField);
            else if (m_afterBoxes)
                m_afterBoxes->setFocus();
            return true;
        case Qt::Key_Up:
            // Up on the year box is consumed, but it moves nothing.
            if (i > 0)
                moveTo(i - 1);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            // Other keys return false so that digits reach the box.
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PeriodListForm::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the window even when it reaches the window itself rather than a box.
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}
