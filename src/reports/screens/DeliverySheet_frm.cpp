/*
 * Collects a delivery day, an optional last day for the loading list and a staff code, then runs
 * the delivery sheet or the loading list through PrintListToOutput. fieldIsRight checks one field
 * as the cursor leaves it, and also refreshes the staff name label and the message line. Both
 * print commands first pass all three fields through fieldsAreRight, then build their request from
 * the field texts and hand a closure to run. run catches StoreError and stores lastResult. Key
 * presses in the fields go to m_keys first and then to the field moves in eventFilter.
 */
#include "reports/screens/DeliverySheet_frm.h"

#include "framework/Context.h"
#include "framework/FiscalYear.h"
#include "framework/Keys.h"
#include "framework/TypedNumbers.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "masters/ContractPeriod.h"
#include "reports/DayDeliveries.h"
#include "reports/DeliverySheet.h"
#include "reports/LoadingList.h"
#include "reports/screens/ListPrinting.h"
#include "store/Normalisers.h"
#include "store/StoreError.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shown on the message line whenever a field passes; a refused field replaces it with the problem
// text until the next field passes.
const QString guidance = u"Enter・↓で次へ、↑で前へ、F1 配達表、F2 積込表、Esc でメニュー"_qs;

} // namespace

DeliverySheet_frm::DeliverySheet_frm(ScreenServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services)
{
    setObjectName(u"DeliverySheet_frm"_qs);
    setWindowTitle(u"配達表"_qs);
    placeHeading(this, u"配達表・積込表"_qs, 240, 240, 6960, Qt::AlignCenter);

    // The three arrays are indexed by Field (Day, LastDay, Staff). lengths are the digits each box
    // takes: 8 for yyyymmdd and 3 for a staff code. widths are in twips.
    const QString captions[3] = {u"配達日"_qs, u"積込表の終了日"_qs, u"担当者"_qs};
    const int lengths[3] = {8, 8, 3};
    const int widths[3] = {1200, 1200, 600};
    for (int i = 0; i < 3; ++i) {
        // The rows are 480 twips apart, at 960, 1440 and 1920.
        const int top = 960 + i * 480;
        placeLabel(this, captions[i], 240, top + 15, 2040);
        m_fields[i] = placeNumberBox(this, u"ebox%1"_qs.arg(i), lengths[i], 2400, top, widths[i]);
        m_fields[i]->installEventFilter(this);
    }
    // This hint sits on the LastDay row (960 + 480).
    placeLabel(this, u"（空欄：配達日のみ）"_qs, 3720, 960 + 480 + 15, 3480);
    // The label sits on the Staff row and opens with the all-staff text, to match the 0 set in the
    // Staff field below.
    m_staffName = placeLabel(this, u"全担当者"_qs, 3120, 960 + 960 + 15, 4080);
    m_staffName->setObjectName(u"staffName"_qs);
    m_fields[Day]->setText(ContractPeriod::DateText(QDate::currentDate()));
    m_fields[Staff]->setText(u"0"_qs);

    // The table is consulted from both eventFilter and keyPressEvent, so F1, F2 and Esc work
    // whether the focus is in a field or on the window itself.
    m_keys = FunctionKeys({
        {Qt::Key_F1, u"配達表(F1)"_qs, [this] { printSheet(); }},
        {Qt::Key_F2, u"積込表(F2)"_qs, [this] { printLoadingList(); }},
        {Qt::Key_Escape, u"戻る(Esc)"_qs, [this] { close(); }},
    });
    const std::vector<QPushButton *> buttons = m_keys.makeButtons(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i]->setObjectName(u"Command%1"_qs.arg(i));
        buttons[i]->setFocusPolicy(Qt::NoFocus); // the keys stay in the fields
        // The buttons sit side by side, each starting 2400 twips after the one before, on the row
        // at 2880.
        placeTwips(buttons[i], 240 + static_cast<int>(i) * 2400, 2880, 2280, 420);
    }
    // Whether this box is ticked is what run passes on as the Excel choice.
    ExcelChoice = AddExcelChoice(this, 240, 2400, 3720);
    m_message = placeLabel(this, guidance, 240, 3480, 6960);
    m_message->setObjectName(u"message"_qs);
    placeTwips(this, 0, 0, 7440, 4080);
    setFixedSize(size());
    focusField(Day);
}

void DeliverySheet_frm::focusField(int index)
{
    SelectAllText(m_fields[index]);
}

// On acceptance it restores the guidance and returns true. On refusal it shows the problem,
// reselects the field's text and returns false, which keeps the cursor where it is.
bool DeliverySheet_frm::fieldIsRight(int index)
{
    const OperatingSettings &settings = m_services.context().settings;
    const QString typed = m_fields[index]->text().trimmed();
    QString problem;
    if (index == Staff) {
        // A blank staff field counts as 0, meaning every staff member. A negative TypedCode result
        // is refused with the digits message.
        const int staff = typed.isEmpty() ? 0 : TypedCode(typed);
        if (staff < 0) {
            problem = u"担当者コードは数字で入れて下さい。"_qs;
        } else if (staff == 0) {
            m_staffName->setText(u"全担当者"_qs);
        } else {
            // The name comes from Tan in the year database. A null result means there is no row
            // for the code, and the code is refused.
            const Value name = m_services.context().YearDatabase.scalar(u"SELECT Namae FROM Tan WHERE Code = ?"_qs,
                                                                        {staff});
            if (name.isNull())
                problem = u"担当者コード %1 は登録されていません。"_qs.arg(staff);
            else
                m_staffName->setText(NullToEmpty(name).trimmed());
        }
    } else if (!(index == LastDay && typed.isEmpty())) {
        const QDate date = ContractPeriod::ParseDate(typed);
        if (!date.isValid())
            problem = u"日付は yyyymmdd の 8 桁で、実在する日を入れて下さい。"_qs;
        else if (!DateInFiscalYear(date, settings))
            problem = u"対象年度の範囲外の日付です。"_qs;
        else if (index == LastDay && date < ContractPeriod::ParseDate(m_fields[Day]->text().trimmed()))
            problem = u"終了日は配達日より後の日付を入れて下さい。"_qs;
    }
    if (problem.isEmpty()) {
        m_message->setText(guidance);
        return true;
    }
    m_message->setText(problem);
    focusField(index);
    return false;
}

bool DeliverySheet_frm::fieldsAreRight()
{
    // The fields are checked in order and the loop stops at the first refusal, so the cursor lands
    // on the earliest wrong field.
    for (int i = 0; i < 3; ++i)
        if (!fieldIsRight(i))
            return false;
    return true;
}

void DeliverySheet_frm::run(const QString &title, const std::function<ListResult(const ListOutput &)> &list)
{
    Context &ctx = m_services.context();
    // Only StoreError is caught here, leaving lastResult empty and showing an alert; any other
    // exception passes on to the caller.
    try {
        lastResult = PrintListToOutput(ctx.settings, this, title, prompts, list, ExcelChoice->isChecked());
    } catch (const StoreError &e) {
        lastResult = {};
        ShowAlert(u"印刷できませんでした。\n"_qs + e.description(), ctx.settings, this);
    }
}

void DeliverySheet_frm::printSheet()
{
    if (!fieldsAreRight())
        return;
    Context &ctx = m_services.context();
    const DeliverySheetRequest request{ContractPeriod::ParseDate(m_fields[Day]->text().trimmed()),
                                       TypedCode(m_fields[Staff]->text())};
    // The closure captures ctx and request by reference, which holds because run calls it before
    // printSheet returns.
    run(u"配達表"_qs, [&](const ListOutput &out) { return PrintDeliverySheet(ctx, request, out); });
}

void DeliverySheet_frm::printLoadingList()
{
    if (!fieldsAreRight())
        return;
    Context &ctx = m_services.context();
    DeliveryDays days;
    days.first = ContractPeriod::ParseDate(m_fields[Day]->text().trimmed());
    const QString last = m_fields[LastDay]->text().trimmed();
    // A blank last day makes a one-day range, with first and last both set to the delivery day.
    days.last = last.isEmpty() ? days.first : ContractPeriod::ParseDate(last);
    days.staff = TypedCode(m_fields[Staff]->text());
    run(u"積込表"_qs, [&](const ListOutput &out) { return PrintLoadingList(ctx, days, out); });
}

bool DeliverySheet_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = OperatorKey(keyEvent->key(), keyEvent->modifiers());
    // Function keys are taken before the field keys, so F1 in any field prints without moving the
    // cursor.
    if (m_keys.takes(key, watched))
        return true;
    for (int i = 0; i < 3; ++i) {
        if (watched != m_fields[i])
            continue;
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Down:
            // A refused field consumes Return or Down and keeps the cursor. On Staff, Down then
            // stays put while Return prints the delivery sheet.
            if (!fieldIsRight(i))
                return true;
            if (i < Staff)
                focusField(i + 1);
            else if (key == Qt::Key_Return)
                printSheet();
            return true;
        case Qt::Key_Up:
            // Up on Day is still consumed, but it moves nothing.
            if (i > Day)
                focusField(i - 1);
            return true;
        default:
            // Any other key returns false so that typing reaches the line edit.
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DeliverySheet_frm::keyPressEvent(QKeyEvent *event)
{
    // This handles keys that reach the window itself; the buttons take no focus, so this covers
    // clicks that left the focus on the window.
    if (!m_keys.takes(event->key(), this))
        QWidget::keyPressEvent(event);
}
