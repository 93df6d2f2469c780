/*
 * Asks for a month key from 0 to 12 and runs one of two store jobs on it: recounting the month's
 * sales ledger behind a progress window, or deleting the month's payment data. Both buttons go
 * through runForMonth, which ignores a click while a run is active, validates the month and asks
 * for confirmation. It then runs the job inside a Running guard and reports a StoreError without
 * closing the window. filteredKey routes keys: Return in the month field validates and moves to
 * the first button, and the two buttons pass focus between each other.
 */
#include "billing/screens/ReDud_frm.h"

#include "billing/LedgerRun.h"
#include "billing/screens/AfterWork_frm.h"
#include "billing/screens/FieldNumbers.h"
#include "framework/Context.h"
#include "framework/Keys.h"
#include "framework/screens/BoxHelpers.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString MonthRange = u"月度は 0 から 12 までの数字で入れて下さい。"_qs;

} // namespace

ReDud_frm::ReDud_frm(ScreenServices &services, QWidget *parent)
    : RunWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"ReDud_frm"_qs);
    setWindowTitle(u"台帳再集計"_qs);
    placeTwips(this, 0, 0, 6300, 3480);
    setFixedSize(size());

    Hint[0] = placeLabel(this, u"指定月度で集計します"_qs, 600, 480, 5100, Qt::AlignCenter);
    placeLabel(this, u"対象"_qs, 2400, 1290, 780, Qt::AlignRight | Qt::AlignVCenter);
    ebox[0] = placeNumberBox(this, u"ebox0"_qs, 2, 3285, 1275, 570);
    placeLabel(this, u"月度"_qs, 3945, 1290, 900);
    Hint[1] = placeLabel(this, u"     月度を入れて下さい"_qs, 2400, 1770, 3300);

    const QString captions[2] = {u"売上再集計"_qs, u"入金削除"_qs};
    for (int i = 0; i < 2; ++i) {
        Command[i] = new QPushButton(captions[i], this);
        Command[i]->setObjectName(u"Command%1"_qs.arg(i));
        Command[i]->setAutoDefault(false);
        placeTwips(Command[i], 1200 + i * 2100, 2430, 1800, 510);
        Command[i]->installEventFilter(this);
    }
    connect(Command[0], &QPushButton::clicked, this, &ReDud_frm::RecalcMonthSales);
    connect(Command[1], &QPushButton::clicked, this, &ReDud_frm::DeleteMonthPayments);

    ebox[0]->installEventFilter(this);
    ebox[0]->setFocus();
}

// Checks the range 0..12 on the strict reading, so text such as 1x, or a blank, is refused instead
// of being read as some month.
std::optional<int> ReDud_frm::monthOrComplain()
{
    const std::optional<int> month = WholeNumberOf(ebox[0]->text());
    if (month && *month >= 0 && *month <= 12)
        return month;
    ShowAlert(MonthRange, m_services.context().settings, this);
    backToMonth();
    return std::nullopt;
}

// Reselects the month only while the window is shown, since this also runs after dialogs.
void ReDud_frm::backToMonth()
{
    if (isVisible())
        SelectAllText(ebox[0]);
}

void ReDud_frm::runForMonth(const QString &question, Preselect preselect, const QString &failure,
                            const std::function<void(int)> &run)
{
    // A second click while a run is going is ignored.
    if (isRunning())
        return;
    const std::optional<int> month = monthOrComplain();
    if (!month)
        return;
    Context &ctx = m_services.context();
    // The question may carry %1 for the month; a question without it is shown as written.
    if (!AskYesNo(question.contains(u"%1"_qs) ? question.arg(*month) : question, u"はい"_qs, u"いいえ"_qs, ctx.settings,
                  this, preselect)) {
        backToMonth();
        return;
    }
    {
        // The guard's scope closes before backToMonth, so the month field is reselected only after
        // the run ends.
        Running running(*this);
        try {
            run(*month);
        } catch (const StoreError &e) {
            // Each run is one transaction: after a failure the data is as it was.
            ShowAlert(failure + u'\n' + e.description(), ctx.settings, this);
        }
    }
    backToMonth();
}

void ReDud_frm::RecalcMonthSales()
{
    Context &ctx = m_services.context();
    runForMonth(u"売上台帳再集計を実行しますか?"_qs, Preselect::Yes, u"再集計できませんでした。台帳は元のままです。"_qs,
                [&](int month) {
                    RecalcResult result;
                    {
                        // The progress window lives only for the run and is gone before the end
                        // report shows.
                        AfterWork_frm window(m_services, this);
                        ScaleForm(&window, ctx.settings);
                        window.show();
                        window.raise();
                        // result is written through the lambda's reference capture during
                        // runShown.
                        window.runShown(
                            [&](const LedgerRunProgress &p) { result = ::RecalcMonthSales(ctx, month, p); });
                    }
                    ShowLedgerRunEnd(u"%1月度の売上台帳再集計が終了しました。"_qs.arg(month), result.linesFlagged,
                                     result.run, ctx.settings, this);
                });
}

void ReDud_frm::DeleteMonthPayments()
{
    Context &ctx = m_services.context();
    runForMonth(u"%1月度の入金データを削除しますか?"_qs, Preselect::No,
                u"入金データを削除できませんでした。データは元のままです。"_qs, [&](int month) {
        PaymentDeletionResult result;
        {
            // LongRun covers only the deletion, not the report after it.
            LongRun run;
            result = ::DeleteMonthPayments(ctx, month);
        }
        ShowRunEnd(u"%1月度の入金データを %2 件削除しました。"_qs.arg(month).arg(result.paymentsDeleted), RunEnd::Done,
                   ctx.settings, this);
    });
}

bool ReDud_frm::filteredKey(QObject *watched, QKeyEvent *keyEvent)
{
    // Keypad Enter counts as Return in both the month field and the buttons.
    int key = keyEvent->key() == Qt::Key_Enter ? int(Qt::Key_Return) : keyEvent->key();

    if (watched == ebox[0]) {
        key = TranslateTabKey(key, keyEvent->modifiers());
        if (key == Qt::Key_Return) {
            if (monthOrComplain())
                Command[0]->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // Other keys stay with the line edit.
        return false;
    }

    for (int i = 0; i < 2; ++i) {
        if (watched != Command[i])
            continue;
        switch (key) {
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // With two buttons, 1 - i is always the other one.
            Command[1 - i]->setFocus();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Space:
            // Return and Space click the button, which runs its connected action.
            Command[i]->click();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
        }
    }
    return false;
}
