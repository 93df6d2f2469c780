/*
 * Holds the wait cursor for the object's lifetime and runs pending paint events, with user input
 * excluded, at most once every 40 ms unless repaintNow is called.
 */
#include "framework/screens/LongRun.h"

#include <QApplication>

namespace {

constexpr qint64 RepaintIntervalMs = 40;

} // namespace

LongRun::LongRun()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    repaintNow();
}

LongRun::~LongRun()
{
    QApplication::restoreOverrideCursor();
}

void LongRun::repaint()
{
    if (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= RepaintIntervalMs)
        repaintNow();
}

void LongRun::repaintNow()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceRepaint.start();
}
