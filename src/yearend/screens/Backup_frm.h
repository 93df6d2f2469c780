#pragma once

#include "framework/screens/RunWindow.h"

#include <functional>

class QPushButton;
class ScreenServices;

// The backup window "BackUp": the notice " データのバックアップを行います。" and the button
// "開始". Starting writes back<year>.MDB beside the store of the year the marker names, then
// tells "システムを一旦終了します。"; when it cannot (no marker, no store, a file that cannot
// be written) it tells "バックアップ機器の電源が入っていないか," / "パスの設定が異なります。".
// Either way the program ends through endProgram. Esc closes the window (not while the
// backup is written).
//
// "元に戻す(F4)" (or F4) puts that backup file back: it asks first,
// naming the file and when it was written, with "いいえ" selected. A restore that went well
// says where the data as it was is kept and ends the program; a refused one (no backup, a
// file of another year, the store in use ...) tells why, the store is as it was and the
// window stays.
class Backup_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit Backup_frm(ScreenServices &services, QWidget *parent = nullptr);

    // "開始".
    void StartBackup();
    // "元に戻す(F4)".
    void StartRestore();

    // Ends the program after the backup or a restore (set by the main menu).
    std::function<void()> endProgram;

    QPushButton *Command = nullptr;
    QPushButton *Restore = nullptr;

protected:
    bool filteredKey(QObject *watched, QKeyEvent *keyEvent) override;

private:
    void end();

    ScreenServices &m_services;
};
