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
class Backup_frm : public RunWindow
{
    Q_OBJECT
public:
    explicit Backup_frm(ScreenServices &services, QWidget *parent = nullptr);

    // "開始".
    void StartBackup();

    // Ends the program after the backup (set by the main menu).
    std::function<void()> endProgram;

    QPushButton *Command = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScreenServices &m_services;
};
