#pragma once

#include "billing/LedgerRun.h"
#include "framework/screens/RunWindow.h"

#include <functional>

class QLabel;
class QProgressBar;
class ScreenServices;
struct OperatingSettings;

// The ledger run window "台帳処理": an image, the message line `message` (white on blue) and
// the progress bar `Bar` (groups posted of all groups). It shows what a ledger run is doing
// while the run works in the event that started it, with the wait cursor; it has no keys
// and refuses to close while the run works.
//
//     AfterWork_frm window(services, parent);
//     ScaleForm(&window, settings);
//     window.show();
//     window.ActionAfterWork(-1);   // runs and closes the window
class AfterWork_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit AfterWork_frm(ScreenServices &services, QWidget *parent = nullptr);

    // The ledger run over the slip lines flagged aThiFlag (every caller passes -1), shown in
    // this window; closes the window when it ends. A store failure (StoreError) passes
    // through to the caller after the run was rolled back, the cursor restored and the
    // window closed.
    LedgerRunResult ActionAfterWork(int aThiFlag = -1);

    // Runs work that holds a ledger run of its own (the month recalculation) the same way:
    // wait cursor, the run's messages and progress shown here through the callbacks work is
    // given, the window closed at the end, also when work throws (the exception passes on).
    void runShown(const std::function<void(const LedgerRunProgress &)> &work);

    QLabel *Image = nullptr;
    QLabel *message = nullptr;
    QProgressBar *Bar = nullptr;

private:
    ScreenServices &m_services;
};

// Tells the operator how a ledger run ended: `done` (what ended: "台帳処理が終了しました。"),
// the slip lines put into the ledger and, with the warning icon, the groups it could not post
// (their month lies outside 0..12).
void ShowLedgerRunEnd(const QString &done, int linesPosted, const LedgerRunResult &run,
                      const OperatingSettings &settings, QWidget *parent);

// The ledger after-work as the main menu runs it (its command and the program's end): shows
// the window, runs the ledger run over every slip line not yet posted and closes the window.
// Asks nothing (the menu asks first where it should). A StoreError passes through to the
// caller, who shows it; the run has then changed nothing.
void RunAfterWorkWindow(ScreenServices &services, QWidget *parent);
