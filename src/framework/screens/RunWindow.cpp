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

void RunWindow::closeEvent(QCloseEvent *event)
{
    // The run goes on to its end; the window closes after it.
    if (m_running)
        event->ignore();
    else
        event->accept();
}
