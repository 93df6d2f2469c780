/*
 * Remembers the focused field and its window before exec, then restores activation and focus after
 * exec if they still exist.
 */
#include "framework/screens/ModalFocus.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

int ExecReturningFocus(QDialog &dialog)
{
    // QPointer becomes null if the widget is destroyed while the dialog runs, so the checks below
    // never touch a deleted widget.
    const QPointer<QWidget> field = QApplication::focusWidget();
    const QPointer<QWidget> window = field ? field->window() : QApplication::activeWindow();
    const int result = dialog.exec();
    if (window && window->isVisible() && window != &dialog) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (field && field->isVisible() && field->isEnabled())
            field->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}
