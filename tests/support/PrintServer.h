#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A print server of the test's own: a CUPS scheduler started on a Unix socket in a temporary
// folder with one queue "rondo-test" that has the cups-pdf driver and writes each job's
// output (PostScript) into a file of the folder, in place of the job before. CUPS_SERVER points at it while it runs, so
// the program under test and its children print to it and never to the machine's printers.
// The queue is the server's default queue. It needs the CUPS scheduler and the cups-pdf driver installed and the rights to start the
// scheduler (root); without them available() is false and reason() says why, and the test
// skips. The scheduler is stopped through the process this started, when the object goes.
class PrintServer
{
public:
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    bool available() const { return m_reason.isEmpty(); }
    const QString &reason() const { return m_reason; }
    static QString queue() { return QStringLiteral("rondo-test"); }

    // Waits until the queue has printed every job (at most a minute); false when a job is
    // still there.
    bool waitUntilIdle() const;
    // What the queue's printer received of the last job.
    QByteArray output() const;

private:
    bool start();
    bool run(const QString &program, const QStringList &args, QString *out = nullptr) const;

    QTemporaryDir m_dir;
    QProcess m_scheduler;
    QByteArray m_previousServer;
    bool m_hadServer = false;
    QString m_reason;
};
