/*
 * Records each finished page, then shows it in a modal FM window before the run goes on.
 */
#include "print/screens/PreviewTarget.h"

#include "framework/screens/ModalFocus.h"
#include "print/screens/FM.h"

PreviewTarget::PreviewTarget(QWidget *parent) : m_parent(parent) {}

void PreviewTarget::endPage()
{
    RecordingTarget::endPage();
    FM window(m_pages.last(), m_parent);
    ++m_shown;
    ExecReturningFocus(window);
}
