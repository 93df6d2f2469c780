#pragma once

#include <QString>

// The system's print queues (CUPS), for printing without a screen: a night run sends the
// PDF it made to a queue as one job, so the printer gets every page of it in order, each on
// the paper size the PDF's page has.
//
//   const PrintQueueChoice queue = FindPrintQueue(name);   // "" names the default queue
//   if (!queue.refusal.isEmpty()) ... one line, nothing printed
//   const PrintJob job = SendPdfToQueue(queue.name, pdfPath, u"請求書"_qs);
//   if (job.id == 0) ... job.error

struct PrintQueueChoice
{
    QString name;     // the queue found
    QString refusal;  // why there is none: no queue of that name, no default queue
};

// The queue of that name, or the system's default queue when name is empty.
PrintQueueChoice FindPrintQueue(const QString &name);

struct PrintJob
{
    int id = 0;     // the job's number; 0 when the queue refused it
    QString error;  // the reason then
};

// Sends the PDF file to the queue as one job with the title.
PrintJob SendPdfToQueue(const QString &queue, const QString &pdfPath, const QString &title);
