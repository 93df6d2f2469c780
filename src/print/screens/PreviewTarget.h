#pragma once

#include "print/RecordingTarget.h"


class QWidget;

// Report pages to the screen: each finished page opens in a preview window FM, modally; the
// run goes on to the next page when the operator closes it.
class PreviewTarget : public RecordingTarget
{
public:
    explicit PreviewTarget(QWidget *parent = nullptr);

    void endPage() override;

    // Pages shown so far.
    int pagesShown() const { return m_shown; }

private:
    QWidget *m_parent;
    int m_shown = 0;
};
