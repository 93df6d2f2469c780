#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

class BatchArgs;
class QTextStream;

// --printer [NAME] of the printing commands (print LIST, invoices): the pages go to a print
// queue of the system as one job, to the default queue when no name follows. The queue is
// looked up when the command line is read: one that is not there is a usage error, and
// nothing is printed or written.
class PrinterOption
{
public:
    static constexpr const char16_t *Name = u"printer";

    explicit PrinterOption(const BatchArgs &args);

    bool wanted() const { return m_wanted; }
    const QString &queue() const { return m_queue; }

    // The PDF the pages go into before they are sent: the --pdf file when the command has
    // one, else a file in a work folder removed at the end.
    QString pdfPath(const QString &pdfOption);
    // Sends the finished PDF as one job and tells its number on out; false (with the reason
    // on err) when the queue refused it.
    bool send(const QString &pdf, const QString &title, QTextStream &out, QTextStream &err) const;

private:
    bool m_wanted = false;
    QString m_queue;
    std::unique_ptr<QTemporaryDir> m_work;
};
