#pragma once

#include <QString>
#include <QStringList>

// Runs the built rondo-batch (`rondo-batch --data DIR ARGS...`) and waits up to two minutes.
struct BatchRun
{
    int exitCode = -1; // -1 when the program crashed or did not finish
    QString out;
    QString err;

    enum class Display
    {
        Inherited, // the test's own environment
        None,      // no QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY: as on a server
    };

    static BatchRun run(const QString &dataDir, const QStringList &args, Display display = Display::Inherited);
};
