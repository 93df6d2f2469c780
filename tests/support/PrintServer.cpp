/*
 * Runs a private CUPS scheduler for printing tests. The constructor calls start, which checks for
 * root and the installed files, writes a configuration into a temporary folder, starts cupsd,
 * waits for its socket and adds the default queue. Only after that succeeds is CUPS_SERVER pointed
 * at the socket, with the previous value kept. Each failed step leaves its message in m_reason,
 * which available reads. The destructor stops the scheduler and restores the variable only when
 * start succeeded.
 */
#include "support/PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <unistd.h>

namespace {

const QString Scheduler = QStringLiteral("/usr/sbin/cupsd");
const QString Driver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

bool writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrintServer::PrintServer()
{
    // On failure the environment stays untouched, so a skipped test changes nothing for later
    // ones.
    if (!start())
        return;
    // Whether the variable was set is kept apart from its value, since an empty variable and a
    // missing one differ.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", m_dir.filePath(QStringLiteral("cups.sock")).toLocal8Bit());
}

PrintServer::~PrintServer()
{
    // This runs even when start failed partway, since the scheduler may already be running. It
    // terminates first and kills the process when it is still alive after 5 seconds.
    if (m_scheduler.state() != QProcess::NotRunning) {
        m_scheduler.terminate();
        if (!m_scheduler.waitForFinished(5000))
            m_scheduler.kill();
        m_scheduler.waitForFinished(5000);
    }
    if (!available())
        return;
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_previousServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool PrintServer::start()
{
    if (geteuid() != 0) {
        m_reason = QStringLiteral("the CUPS scheduler of the test needs root");
        return false;
    }
    for (const QString &file : {Scheduler, Driver})
        if (!QFileInfo::exists(file)) {
            m_reason = file + QStringLiteral(" is not installed (cups-daemon, printer-driver-cups-pdf)");
            return false;
        }
    if (!m_dir.isValid()) {
        m_reason = QStringLiteral("no temporary folder");
        return false;
    }
    const QString d = m_dir.path();
    // The filters run as the scheduler's user lp: they must reach the folder.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                 | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                 | QFileDevice::ExeGroup);
    // These are the RequestRoot, CacheDir, StateDir and TempDir folders of cups-files.conf; they
    // must exist before the scheduler starts.
    for (const char *sub : {"spool", "cache", "state", "tmp"})
        if (!QDir(d).mkpath(QString::fromLatin1(sub))) {
            m_reason = QStringLiteral("cannot make the scheduler's folders");
            return false;
        }
    QFile::setPermissions(m_dir.filePath(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
    const QString socket = m_dir.filePath(QStringLiteral("cups.sock"));
    // The scheduler listens only on the socket file, and the policy lets any request through
    // without authentication. ServerRoot and the logs point into the temporary folder, while
    // filters and data come from the system's CUPS folders.
    const bool written =
        writeFile(m_dir.filePath(QStringLiteral("cupsd.conf")),
                  QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(socket))
        && writeFile(m_dir.filePath(QStringLiteral("cups-files.conf")),
                     QStringLiteral("ServerRoot %1\nFileDevice Yes\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                    "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/error_log\n"
                                    "AccessLog %1/access_log\nPageLog %1/page_log\nServerBin /usr/lib/cups\n"
                                    "DataDir /usr/share/cups\nSystemGroup root\n")
                         .arg(d));
    if (!written) {
        m_reason = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so m_scheduler owns the process and can stop it; -c and -s
    // name the two configuration files.
    m_scheduler.start(Scheduler, {QStringLiteral("-f"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("cupsd.conf")),
                                  QStringLiteral("-s"), m_dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_scheduler.waitForStarted(5000)) {
        m_reason = QStringLiteral("the CUPS scheduler did not start: ") + m_scheduler.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // The socket file appears once the scheduler listens. The loop checks every 50 ms for up to 10
    // seconds and stops early if the process exits.
    while (!QFileInfo::exists(socket) && !deadline.hasExpired() && m_scheduler.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFileInfo::exists(socket)) {
        m_reason = QStringLiteral("the CUPS scheduler did not listen: ") + QString::fromLocal8Bit(m_scheduler.readAll());
        return false;
    }
    QString out;
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket, QStringLiteral("-p"), queue(), QStringLiteral("-E"),
                                         QStringLiteral("-v"), QStringLiteral("file://") + m_dir.filePath(QStringLiteral("out.ps")),
                                         QStringLiteral("-P"), Driver},
             &out)) {
        m_reason = QStringLiteral("lpadmin could not add the queue: ") + out;
        return false;
    }
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket, QStringLiteral("-d"), queue()}, &out)) {
        m_reason = QStringLiteral("lpadmin could not make the queue the default: ") + out;
        return false;
    }
    return true;
}

bool PrintServer::run(const QString &program, const QStringList &args, QString *out) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // A call succeeds only when the tool exits normally with code 0 within 30 seconds; the output
    // is filled either way.
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (out)
        *out = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

bool PrintServer::waitUntilIdle() const
{
    const QString socket = m_dir.filePath(QStringLiteral("cups.sock"));
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QString jobs;
        // lpstat -o prints one line per pending job, so an empty answer from a successful call
        // means the queue is idle; a failed call keeps the loop polling.
        if (run(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket, QStringLiteral("-o"), queue()}, &jobs)
            && jobs.isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

QByteArray PrintServer::output() const
{
    QFile f(m_dir.filePath(QStringLiteral("out.ps")));
    // Gives an empty array until a job has produced out.ps.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
