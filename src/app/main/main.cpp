/*
 * Starts the desktop program. It allows one instance per machine, installs the report fonts and
 * the locale, then runs the start-up session, whose menu window lasts until it signals the end of
 * the program.
 */
#include "app/screens/ProgramLocale.h"
#include "app/screens/StartUp.h"
#include "framework/Context.h"
#include "print/ReportFonts.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"rondo"_qs);

    // One instance per machine: a second start ends at once.
    QLockFile lock(QDir::temp().filePath(u"rondo-instance.lock"_qs));
    // tryLock(0) does not wait; the lock is released when `lock` leaves scope at any return.
    if (!lock.tryLock(0))
        return 0;

    InstallReportFontSubstitutes();
    InstallProgramLocale(app);

    Context ctx;
    ctx.dataDir = QDir::currentPath();
    std::unique_ptr<MainSession> session = StartUp(ctx);
    // No session means start-up ended without a menu, and the program exits quietly.
    if (!session)
        return 0;
    // The queued connection runs quit only after the menu has finished the shutdown in which it
    // emits programEnded.
    QObject::connect(session->menu.get(), &Menu_frm::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    session->menu->show();
    return app.exec();
}
