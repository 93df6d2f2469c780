/*
 * Asks the operator whether to wait again for a store another workstation holds, and registers
 * that question with Database as its busy prompt. The window names the server database or the bare
 * file name.
 */
#include "store/screens/BusyPrompt.h"

#include "store/Database.h"
#include "store/ServerOffice.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

bool AskRetryWhileBusy(const QString &path, QWidget *parent)
{
    // Only an override cursor that is already set is swapped for the arrow and restored
    // afterwards, keeping the override stack balanced.
    const bool waitCursor = QApplication::overrideCursor() != nullptr;
    if (waitCursor)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox box(QMessageBox::Warning, u"確認"_qs,
                    u"他の端末がデータを使用中です。"_qs + u'\n'
                        + (IsServerUrl(path) ? ServerDatabaseName(path) : QFileInfo(path).fileName()) + u'\n'
                        + u"しばらく待って「再試行」を押してください。「取消」でこの処理をやめます。"_qs,
                    QMessageBox::NoButton, parent ? parent : QApplication::activeWindow());
    QPushButton *retry = box.addButton(u"再試行"_qs, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(u"取消"_qs, QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.setEscapeButton(cancel);
    box.exec();
    if (waitCursor)
        QApplication::restoreOverrideCursor();
    // Escape triggers 取消, so only a click on 再試行 answers true.
    return box.clickedButton() == retry;
}

void InstallBusyPrompt()
{
    Database::setBusyPrompt([](const QString &path) { return AskRetryWhileBusy(path); });
}
