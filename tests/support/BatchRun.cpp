/*
 * Starts the batch program at its build-time path with --data and the given arguments, with the
 * display variables removed for Display::None. It waits up to 120 seconds and returns the exit
 * code, or -1 on a crash, together with both outputs.
 */
#include "BatchRun.h"

#include <QProcess>
#include <QProcessEnvironment>

BatchRun BatchRun::run(const QString &dataDir, const QStringList &args, Display display)
{
    QProcess p;
    if (display == Display::None) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
    }
    p.start(QString::fromUtf8(RONDO_BATCH_PATH), QStringList{QStringLiteral("--data"), dataDir} + args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
