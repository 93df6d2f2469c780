/*
 * A small window with two buttons. One writes the year backup; the other restores the default
 * backup after a yes/no question. Each operation runs while the window is marked as running, so a
 * second click returns at once. A backup always ends the program through end(), whether it
 * succeeded or failed; a restore ends it only when it succeeds. The start button's key filter maps
 * Escape, Enter/Return/Space and F4 to close, start and restore.
 */
#include "yearend/screens/Backup_frm.h"

#include "framework/Context.h"
#include "framework/screens/FormScaling.h"
#include "framework/screens/LongRun.h"
#include "framework/screens/OperatorWindows.h"
#include "framework/screens/PlacedControls.h"
#include "framework/screens/ScreenServices.h"
#include "store/StoreError.h"
#include "yearend/YearBackup.h"
#include "yearend/YearRestore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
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
    placeTwips(Command, 600, 1260, 1680, 510);
    Command->installEventFilter(this);
    connect(Command, &QPushButton::clicked, this, &Backup_frm::StartBackup);

    Restore = new QPushButton(u"元に戻す(F4)"_qs, this);
    Restore->setObjectName(u"Restore"_qs);
    Restore->setAutoDefault(false);
    // Restore never takes focus, so keys always reach the start button's event filter, which
    // forwards F4 to Restore.
    Restore->setFocusPolicy(Qt::NoFocus);
    placeTwips(Restore, 2520, 1260, 1680, 510);
    connect(Restore, &QPushButton::clicked, this, &Backup_frm::StartRestore);
    Command->setFocus();
}

void Backup_frm::end()
{
    // When an endProgram handler is set, it is called instead of just closing this window.
    if (endProgram)
        endProgram();
    else
        close();
}

void Backup_frm::StartBackup()
{
    if (isRunning())
        return;
    Context &ctx = m_services.context();
    QString written;
    QString failure;
    try {
        // Both guards live only inside the try block, so they are released before any message box
        // is shown.
        Running running(*this);
        LongRun run;
        written = BackupYearDatabase(ctx.dataDir, ctx.settings.FiscalYear);
    } catch (const StoreError &e) {
        failure = e.description();
    }
    // Successful or not, the program ends; the operator learns which and where the copy is.
    const QString ending = u"システムを一旦終了します。"_qs;
    if (failure.isEmpty())
        ShowRunEnd(u"バックアップが終わりました。\nバックアップファイル: "_qs + QDir::toNativeSeparators(written) + u'\n' + ending,
                   RunEnd::Done, ctx.settings, this);
    else
        ShowAlert(u"バックアップできませんでした。\n"_qs + failure
                      + u"\nバックアップ機器の電源が入っていないか,\nパスの設定が異なります。\n"_qs + ending,
                  ctx.settings, this);
    end();
}

void Backup_frm::StartRestore()
{
    if (isRunning())
        return;
    Context &ctx = m_services.context();
    QString backup;
    try {
        // Only the default backup is offered, and a StoreError while working out its path is
        // reported as there being no backup.
        backup = DefaultBackupPath(ctx.dataDir, ctx.settings.FiscalYear);
    } catch (const StoreError &e) {
        ShowAlert(u"元に戻すバックアップがありません。\n"_qs + e.description(), ctx.settings, this);
        return;
    }
    const QFileInfo file(backup);
    // Checked here so that the operator is never asked about a file that does not exist.
    if (!file.isFile()) {
        ShowAlert(u"元に戻すバックアップ %1 がありません。"_qs.arg(file.fileName()), ctx.settings, this);
        return;
    }
    // The file's last-modified time is shown to the operator as the time the backup was made.
    const QString question = u"データを %1（%2 作成）の時に戻しますか？"_qs.arg(
        file.fileName(), file.lastModified().toString(u"yyyy/MM/dd hh:mm"_qs));
    if (!AskYesNo(question, u"はい"_qs, u"いいえ"_qs, ctx.settings, this, Preselect::No))
        return;

    RestoreResult result;
    QString failure;
    try {
        Running running(*this);
        LongRun run;
        result = RestoreYearDatabase(ctx.dataDir, backup);
    } catch (const StoreError &e) {
        failure = e.description();
    }
    if (!failure.isEmpty()) {
        // A failed restore leaves the store as it was, so the window stays open and the program
        // keeps running.
        ShowAlert(u"元に戻せませんでした。データは元のままです。\n"_qs + failure, ctx.settings, this);
        return;
    }
    ShowRunEnd(u"データを元に戻しました。\n今までのデータは %1 として残しています。\nシステムを一旦終了します。"_qs.arg(
                   QFileInfo(result.keptAside).fileName()),
               RunEnd::Done, ctx.settings, this);
    end();
}

bool Backup_frm::filteredKey(QObject *watched, QKeyEvent *keyEvent)
{
    // Only keys on the start button are handled; returning false passes every other key on
    // unchanged.
    if (watched == Command) {
        const int key = keyEvent->key();
        if (key == Qt::Key_Escape) {
            close();
            return true;
        }
        // click() emits the same clicked signal as a mouse press, so the key goes through
        // StartBackup and its running check.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            Command->click();
            return true;
        }
        if (key == Qt::Key_F4) {
            Restore->click();
            return true;
        }
    }
    return false;
}
