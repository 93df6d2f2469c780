#include "reports/screens/ListPrinting.h"

#include "framework/OperatingSettings.h"

#include <QApplication>

ListResult PrintListToOutput(const OperatingSettings &settings, QWidget *parent, const QString &title,
                             const ReportOutput::Prompts &prompts,
                             const std::function<ListResult(const ListOutput &)> &run)
{
    std::unique_ptr<ReportOutput> output = ReportOutput::open(settings, parent, title, prompts);
    if (!output)
        return {};
    ListOutput out;
    out.target = &output->target();
    // The preview waits for the operator on each page: no wait cursor over it.
    const bool wait = output->kind() != ReportOutput::Kind::Preview;
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ListResult result;
    try {
        result = run(out);
    } catch (...) {
        if (wait)
            QApplication::restoreOverrideCursor();
        throw;
    }
    if (wait)
        QApplication::restoreOverrideCursor();
    if (result.pages > 0 && !output->finish())
        return {};
    return result;
}
