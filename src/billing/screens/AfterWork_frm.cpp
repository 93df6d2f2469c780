/*
 * Builds the ledger run window and drives a run inside it. ActionAfterWork, and RunAfterWorkWindow
 * through it, go through runShown, which turns the window's message label and progress bar into
 * the LedgerRunProgress callbacks the run reports through. ShowLedgerRunEnd reports the outcome to
 * the operator afterwards.
 */
#include "billing/screens/AfterWork_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindowParts.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/ScreenServices.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

AfterWork_frm::AfterWork_frm(ScreenServices &services, QWidget *parent)
    : RunWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"AfterWork_frm"_qs);
    setWindowTitle(u"台帳処理"_qs);
    // Geometry is given in twips; the fixed size set next stops the operator from resizing the
    // window.
    placeTwips(this, 0, 0, 7185, 1635);
    setFixedSize(size());

    Image = OperatorWindowParts::makeIcon(this, QStyle::SP_FileDialogDetailedView);

    message = new QLabel(this);
    message->setObjectName(u"message"_qs);
    message->setAlignment(Qt::AlignCenter);
    message->setAutoFillBackground(true);
    QPalette colours = message->palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 255));
    colours.setColor(QPalette::WindowText, Qt::white);
    message->setPalette(colours);
    placeTwips(message, 1005, 330, 5865, 270);

    Bar = new QProgressBar(this);
    Bar->setObjectName(u"Bar"_qs);
    Bar->setTextVisible(false);
    // A 0..1 range at 0 shows an empty bar until the run reports its first total.
    Bar->setRange(0, 1);
    Bar->setValue(0);
    placeTwips(Bar, 1305, 1020, 4965, 240);
}

void AfterWork_frm::runShown(const std::function<void(const LedgerRunProgress &)> &work)
{
    // Closes the window at the end, also when work throws, after the run has been marked done.
    struct ClosesAfterwards
    {
        AfterWork_frm &window;
        ~ClosesAfterwards() { window.close(); }
    } closes{*this};
    Running running(*this);
    LongRun run;
    LedgerRunProgress p;
    p.message = [this, &run](const QString &text) {
        message->setText(text);
        // The label is repainted at once because the run works inside the event that started it,
        // so queued updates would not appear until it ends.
        message->repaint();
        run.repaintNow();
    };
    p.progress = [this, &run](int done, int total) {
        // A total of 0 would give an empty range, so the maximum is at least 1; done is clamped
        // into 0..maximum, so an overshoot shows a full bar.
        const int maximum = std::max(total, 1);
        Bar->setRange(0, maximum);
        Bar->setValue(std::clamp(done, 0, maximum));
        run.repaint();
    };
    work(p);
}

LedgerRunResult AfterWork_frm::ActionAfterWork(int aThiFlag)
{
    LedgerRunResult result;
    runShown([&](const LedgerRunProgress &p) { result = ::ActionAfterWork(m_services.context(), aThiFlag, p); });
    return result;
}

void ShowLedgerRunEnd(const QString &done, int linesPosted, const LedgerRunResult &run,
                      const OperatingSettings &settings, QWidget *parent)
{
    QString text = done + u"\n明細 %1 行を台帳に計上しました。"_qs.arg(linesPosted);
    if (run.groupsSkipped > 0)
        text += u"\n月度が 0～12 にない明細 %1 組は計上していません。"_qs.arg(run.groupsSkipped);
    // Any skipped group switches the ending to LeftOut, which carries the warning icon.
    ShowRunEnd(text, run.groupsSkipped > 0 ? RunEnd::LeftOut : RunEnd::Done, settings, parent);
}

void RunAfterWorkWindow(ScreenServices &services, QWidget *parent)
{
    AfterWork_frm window(services, parent);
    ScaleForm(&window, services.context().settings);
    window.show();
    window.raise();
    // -1 selects the slip lines still waiting for the ledger run; the call returns only after the
    // window has closed.
    window.ActionAfterWork(-1);
}
