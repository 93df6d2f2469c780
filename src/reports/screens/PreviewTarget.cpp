#include "reports/screens/PreviewTarget.h"

#include "reports/screens/FM.h"

PreviewTarget::PreviewTarget(QWidget *parent) : m_parent(parent) {}

void PreviewTarget::endPage()
{
    RecordingTarget::endPage();
    FM window(m_pages.last(), m_parent);
    ++m_shown;
    window.exec();
}
