/*
 * Picks the report's output and owns its target until finish(). open() uses the preview when
 * PreviewMode is set. Otherwise it uses a printer if any is installed, or else asks the operator
 * to choose between the preview, a PDF file or nothing. The prompts are passed in as functions,
 * and systemPrompts() supplies the real dialogs. RunReportToOutput lends the target to the engine
 * for one run, restores the engine's previous target and then calls finish().
 */
#include "print/screens/ReportOutput.h"

#include "framework/OperatingSettings.h"
#include "framework/screens/ModalFocus.h"
#include "framework/screens/OperatorWindows.h"
#include "print/PB.h"
#include "print/PdfTarget.h"
#include "print/screens/PreviewTarget.h"
#include "print/screens/PrinterTarget.h"
#include "store/OutputGuard.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString Caption = u"印刷"_qs;

ReportOutput::NoPrinterChoice askNoPrinterWithMessageBox(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, Caption, ReportOutput::noPrinterMessage(), QMessageBox::NoButton, parent);
    QPushButton *preview = box.addButton(u"プレビュー"_qs, QMessageBox::AcceptRole);
    QPushButton *pdf = box.addButton(u"PDFファイル"_qs, QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(u"キャンセル"_qs, QMessageBox::RejectRole);
    box.setDefaultButton(preview);
    box.setEscapeButton(cancel);
    ExecReturningFocus(box);
    // Closing the box any other way, Esc included, counts as Cancel.
    if (box.clickedButton() == preview)
        return ReportOutput::NoPrinterChoice::Preview;
    if (box.clickedButton() == pdf)
        return ReportOutput::NoPrinterChoice::PdfFile;
    return ReportOutput::NoPrinterChoice::Cancel;
}

QString askPdfPathWithFileDialog(QWidget *parent, const QString &title)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = title.isEmpty() ? u"report"_qs : title;
    // Characters Windows forbids in file names become "_", so a title "a/b" suggests "a_b.pdf" in
    // the Documents folder.
    name.replace(QRegularExpression(u"[\\\\/:*?\"<>|]"_qs), u"_"_qs);
    QString path = QFileDialog::getSaveFileName(parent, u"PDFファイルに保存"_qs,
                                                QDir(folder).filePath(name + u".pdf"_qs), u"PDF (*.pdf)"_qs);
    // The extension is added when the operator typed a name without it.
    if (!path.isEmpty() && !path.endsWith(u".pdf"_qs, Qt::CaseInsensitive))
        path += u".pdf"_qs;
    return path;
}

} // namespace

QString ReportOutput::noPrinterMessage()
{
    return u"プリンタが設定されていません。\nプレビューで表示するか、PDFファイルに保存してください。"_qs;
}

QString ReportOutput::pdfWrittenMessage(const QString &path)
{
    return u"PDFファイルに保存しました。\n"_qs + QDir::toNativeSeparators(path);
}

ReportOutput::Prompts ReportOutput::systemPrompts()
{
    Prompts prompts;
    prompts.printers = [] { return QPrinterInfo::availablePrinters(); };
    prompts.askNoPrinter = askNoPrinterWithMessageBox;
    prompts.askPdfPath = askPdfPathWithFileDialog;
    prompts.tellPdfWritten = [](QWidget *parent, const QString &path, double scale) {
        ShowRunEnd(pdfWrittenMessage(path), RunEnd::Done, scale, parent);
    };
    return prompts;
}

ReportOutput::ReportOutput(Kind kind, std::unique_ptr<ReportTarget> target, QWidget *parent)
    : m_kind(kind), m_target(std::move(target)), m_parent(parent)
{
}

ReportOutput::~ReportOutput() = default;

std::unique_ptr<ReportOutput> ReportOutput::open(const OperatingSettings &settings, QWidget *parent,
                                                 const QString &title)
{
    return open(settings, parent, title, systemPrompts());
}

std::unique_ptr<ReportOutput> ReportOutput::open(const OperatingSettings &settings, QWidget *parent,
                                                 const QString &title, const Prompts &prompts)
{
    auto preview = [&] {
        return std::unique_ptr<ReportOutput>(new ReportOutput(Kind::Preview, std::make_unique<PreviewTarget>(parent), parent));
    };
    // PreviewMode skips the printer lookup entirely.
    if (settings.PreviewMode)
        return preview();

    const QList<QPrinterInfo> printers = prompts.printers();
    if (!printers.isEmpty()) {
        QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        // This falls back to the first listed printer when there is no default printer.
        if (printer.isNull())
            printer = printers.front();
        return std::unique_ptr<ReportOutput>(
            new ReportOutput(Kind::Printer, std::make_unique<PrinterTarget>(printer, title), parent));
    }

    switch (prompts.askNoPrinter(parent)) {
    case NoPrinterChoice::Preview:
        return preview();
    case NoPrinterChoice::PdfFile: {
        const QString path = prompts.askPdfPath(parent, title);
        if (path.isEmpty())
            return nullptr;
        // The refusal is checked before the PdfTarget is made, so a refused path never gets a
        // file.
        if (const QString refusal = OutputFileRefusal(path); !refusal.isEmpty()) {
            QMessageBox::warning(parent, Caption, refusal);
            return nullptr;
        }
        auto output = std::unique_ptr<ReportOutput>(
            new ReportOutput(Kind::PdfFile, std::make_unique<PdfTarget>(path, title), parent));
        output->m_pdfPath = path;
        // The path, parent and scale are captured by value so that finish() can tell the operator
        // later. An empty tell function, as tests may pass, is simply skipped.
        output->m_tellWritten = [tell = prompts.tellPdfWritten, parent, path, scale = settings.ScreenScale] {
            if (tell)
                tell(parent, path, scale);
        };
        return output;
    }
    case NoPrinterChoice::Cancel:
        break;
    }
    return nullptr;
}

bool ReportOutput::finish()
{
    // A second call does nothing and reports success without ending the document again.
    if (m_finished)
        return true;
    m_finished = true;
    if (m_target->endDocument()) {
        if (m_tellWritten)
            m_tellWritten();
        return true;
    }
    // On failure the operator sees the target's reason; no PDF message is shown.
    QMessageBox::warning(m_parent, Caption, m_target->errorString());
    return false;
}

bool RunReportToOutput(PB &engine, const OperatingSettings &settings, QWidget *parent, const QString &title)
{
    return RunReportToOutput(engine, settings, parent, title, ReportOutput::systemPrompts());
}

bool RunReportToOutput(PB &engine, const OperatingSettings &settings, QWidget *parent, const QString &title,
                       const ReportOutput::Prompts &prompts)
{
    std::unique_ptr<ReportOutput> output = ReportOutput::open(settings, parent, title, prompts);
    if (!output)
        return false;
    ReportTarget *previous = engine.reportTarget();
    engine.setReportTarget(&output->target());
    // The engine only borrows the target. The previous one is restored before output is destroyed
    // on return, so the engine does not keep pointing at a deleted target.
    engine.RunReport();
    engine.setReportTarget(previous);
    // finish() runs while output still exists, which ends the document and shows any failure.
    return output->finish();
}
