#include "framework/screens/RunWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>

void RunWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && !m_running)
        close();
    else
        QWidget::keyPressEvent(event);
}

bool RunWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    if (m_running)
        return true; // keys wait until the run has ended
    return filteredKey(watched, static_cast<QKeyEvent *>(event));
}

bool RunWindow::filteredKey(QObject *, QKeyEvent *)
{
    return false;
}

void RunWindow::closeEvent(QCloseEvent *event)
{
    // The run goes on to its end; the window closes after it.
    if (m_running)
        event->ignore();
    else
        event->accept();
}
