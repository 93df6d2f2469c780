/*
 * Runs a list either into an xlsx file or onto the target that ReportOutput opens. The run closure
 * receives a ListOutput with either its xlsx pointer or its target pointer set. runWaiting wraps
 * the run in the wait cursor and restores it on every path, so StoreError and other exceptions
 * reach the caller with the cursor back to normal. AddExcelChoice makes the checkbox whose state
 * callers pass as toExcel.
 */
#include "reports/screens/ListPrinting.h"

#include "framework/OperatingSettings.h"
#include "framework/screens/FormScaling.h"
#include "print/XlsxWriter.h"
#include "store/OutputGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QShortcut>

namespace {

// The wait cursor over the run; the preview waits for the operator on each page and goes
// without it.
ListResult runWaiting(bool wait, const std::function<ListResult(const ListOutput &)> &run, const ListOutput &out)
{
    if (wait)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    ListResult result;
    try {
        result = run(out);
    } catch (...) {
        // The cursor is restored before rethrowing; without this it would stay a wait cursor after
        // a failed run.
        if (wait)
            QApplication::restoreOverrideCursor();
        throw;
    }
    if (wait)
        QApplication::restoreOverrideCursor();
    return result;
}

ListResult writeExcelFile(const OperatingSettings &settings, QWidget *parent, const QString &title,
                          const ReportOutput::Prompts &prompts,
                          const std::function<ListResult(const ListOutput &)> &run)
{
    const QString caption = u"Excel出力"_qs;
    const QString path = prompts.askXlsxPath(parent, title);
    // An empty path means the operator cancelled the file choice, and nothing is written.
    if (path.isEmpty())
        return {};
    // A non-empty refusal text from OutputFileRefusal is shown, and no writer is created.
    if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty()) {
        QMessageBox::warning(parent, caption, refusal);
        return {};
    }
    XlsxWriter xlsx(path, title);
    ListOutput out;
    out.xlsx = &xlsx;
    runWaiting(true, run, out);
    // The header row alone: the selection was empty, and no file is made.
    if (xlsx.rowCount() <= 1)
        return {};
    // The file is written only at commit; a failure is shown and the result is empty.
    if (!xlsx.commit()) {
        QMessageBox::warning(parent, caption, xlsx.errorString());
        return {};
    }
    if (prompts.tellXlsxWritten)
        prompts.tellXlsxWritten(parent, path, settings.ScreenScale);
    // For example, a file of 13 rows, header included, reports 12.
    return {0, xlsx.rowCount() - 1}; // no pages: the rows went into the file
}

} // namespace

ListResult PrintListToOutput(const OperatingSettings &settings, QWidget *parent, const QString &title,
                             const ReportOutput::Prompts &prompts,
                             const std::function<ListResult(const ListOutput &)> &run, bool toExcel)
{
    if (toExcel)
        return writeExcelFile(settings, parent, title, prompts, run);
    std::unique_ptr<ReportOutput> output = ReportOutput::open(settings, parent, title, prompts);
    if (!output)
        return {};
    ListOutput out;
    out.target = &output->target();
    // The wait cursor is shown for every kind except Preview.
    const ListResult result = runWaiting(output->kind() != ReportOutput::Kind::Preview, run, out);
    // The output is finished only when pages were made, and a failed finish turns the result into
    // empty.
    if (result.pages > 0 && !output->finish())
        return {};
    return result;
}

QCheckBox *AddExcelChoice(QWidget *window, int left, int top, int width)
{
    auto *box = new QCheckBox(u"Excelファイルに出力(F11)"_qs, window);
    box->setObjectName(u"ExcelChoice"_qs);
    box->setFocusPolicy(Qt::NoFocus); // the keys move through the window's own fields
    placeTwips(box, left, top, width, 330);
    // A window-wide shortcut toggles the box while the focus stays in the window's fields.
    auto *key = new QShortcut(QKeySequence(Qt::Key_F11), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, box, &QCheckBox::toggle);
    return box;
}
