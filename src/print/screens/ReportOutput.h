#pragma once

#include <QPrinterInfo>
#include <QString>
#include <functional>
#include <memory>

struct OperatingSettings;
class PB;
class QWidget;
class ReportTarget;

// Where a report goes: the preview when PreviewMode is on, otherwise the printer. With no
// printer installed the operator is told so and chooses the preview or a PDF file instead
// (or nothing); printing never fails silently. A PDF file that OutputFileRefusal refuses (a
// store, the marker, a backup ...) is told in a message and nothing is output.
//
//   auto output = ReportOutput::open(context.settings, this, u"商品別売上集計"_qs);
//   if (!output) return;                     // the operator chose nothing
//   engine.setReportTarget(&output->target());
//   ... one or more engine.RunReport() ...
//   output->finish();                        // ends the document; a failure is shown
class ReportOutput
{
public:
    enum class Kind { Preview, Printer, PdfFile };
    enum class NoPrinterChoice { Preview, PdfFile, Cancel };

    // What open() asks the system and the operator; tests replace them.
    struct Prompts
    {
        std::function<QList<QPrinterInfo>()> printers;            // the installed printers
        std::function<NoPrinterChoice(QWidget *)> askNoPrinter;   // the message with the choices
        std::function<QString(QWidget *, const QString &)> askPdfPath;   // "" when cancelled
        // The file written, told once it is complete (the window's scale given).
        std::function<void(QWidget *, const QString &path, double scale)> tellPdfWritten;
    };
    static Prompts systemPrompts();

    ~ReportOutput();

    // Nothing when the operator cancelled. The title names the print job and the PDF file.
    static std::unique_ptr<ReportOutput> open(const OperatingSettings &settings, QWidget *parent,
                                              const QString &title);
    static std::unique_ptr<ReportOutput> open(const OperatingSettings &settings, QWidget *parent,
                                              const QString &title, const Prompts &prompts);

    Kind kind() const { return m_kind; }
    ReportTarget &target() { return *m_target; }
    // The file a PdfFile output writes.
    const QString &pdfPath() const { return m_pdfPath; }

    // Ends the document. On failure the reason is shown in a message (and returned false); a
    // PDF file written is named to the operator.
    bool finish();

    // The texts of the no-printer message.
    static QString noPrinterMessage();
    // What the operator is told when a PDF file has been written.
    static QString pdfWrittenMessage(const QString &path);

private:
    ReportOutput(Kind kind, std::unique_ptr<ReportTarget> target, QWidget *parent);

    Kind m_kind;
    std::unique_ptr<ReportTarget> m_target;
    QWidget *m_parent;
    QString m_pdfPath;
    std::function<void()> m_tellWritten;
    bool m_finished = false;
};

// A report run whole onto the output the settings and the operator choose: opens the output,
// runs the engine once and finishes. False when nothing was output (cancelled or failed).
bool RunReportToOutput(PB &engine, const OperatingSettings &settings, QWidget *parent, const QString &title);
bool RunReportToOutput(PB &engine, const OperatingSettings &settings, QWidget *parent, const QString &title,
                       const ReportOutput::Prompts &prompts);
