#pragma once

#include <QString>

class QWidget;

// The window shown when another workstation has held the store for the whole wait limit:
// "他の端末がデータを使用中です。" with 再試行 (wait once more) and 取消 (give up; the run
// then stops and nothing of it is kept). Returns true for 再試行. The wait cursor of a
// running batch is lifted while the window is open.
bool AskRetryWhileBusy(const QString &path, QWidget *parent = nullptr);

// Makes AskRetryWhileBusy the busy prompt of every store connection of the program.
void InstallBusyPrompt();
