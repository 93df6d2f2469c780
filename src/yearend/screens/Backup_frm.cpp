#include "yearend/screens/Backup_frm.h"

#include "billing/screens/LongRun.h"
#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"
#include "yearend/YearBackup.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

Backup_frm::Backup_frm(ScreenServices &services, QWidget *parent)
    : RunWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    setObjectName(u"Backup_frm"_qs);
    setWindowTitle(u"BackUp"_qs);
    placeTwips(this, 0, 0, 4800, 2400);
    setFixedSize(size());

    placeLabel(this, u" データのバックアップを行います。"_qs, 360, 480, 4080, Qt::AlignCenter);
    Command = new QPushButton(u"開始"_qs, this);
    Command->setObjectName(u"Command"_qs);
    Command->setAutoDefault(false);
    placeTwips(Command, 1560, 1260, 1680, 510);
    Command->installEventFilter(this);
    connect(Command, &QPushButton::clicked, this, &Backup_frm::StartBackup);
    Command->setFocus();
}

void Backup_frm::StartBackup()
{
    if (isRunning())
        return;
    Context &ctx = m_services.context();
    QString written;
    QString failure;
    try {
        Running running(*this);
        LongRun run;
        written = BackupYearDatabase(ctx.dataDir, ctx.settings.FiscalYear);
    } catch (const StoreError &e) {
        failure = e.description();
    }
    // Successful or not, the program ends; the operator learns which and where the copy is.
    const QString end = u"システムを一旦終了します。"_qs;
    if (failure.isEmpty())
        ShowRunEnd(u"バックアップが終わりました。\nバックアップファイル: "_qs + QDir::toNativeSeparators(written) + u'\n' + end,
                   RunEnd::Done, ctx.settings, this);
    else
        ShowAlert(u"バックアップできませんでした。\n"_qs + failure
                      + u"\nバックアップ機器の電源が入っていないか,\nパスの設定が異なります。\n"_qs + end,
                  ctx.settings, this);
    if (endProgram)
        endProgram();
    else
        close();
}

bool Backup_frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Command && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (isRunning())
            return true;
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Command->click();
            return true;
        }
    }
    return RunWindow::eventFilter(watched, event);
}
