/*
 * Records each finished page as RecordingTarget does, counts it in m_shown, then runs FM on it
 * through ExecReturningFocus before the list goes on.
 */
#include "reports/screens/PreviewTarget.h"

#include "framework/screens/ModalFocus.h"
#include "reports/screens/FM.h"

PreviewTarget::PreviewTarget(QWidget *parent) : m_parent(parent) {}

void PreviewTarget::endPage()
{
    RecordingTarget::endPage();
    FM window(m_pages.last(), m_parent);
    ++m_shown;
    ExecReturningFocus(window);
}
