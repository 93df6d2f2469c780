/*
 * Entry point of rondo-batch. It sets up a windowless Qt application, takes --data DIR from the
 * front of the arguments and refuses a server URL that carries a password. It then finds the
 * command by name among those in batchCommands and runs it. The command's exceptions become exit
 * codes, each with one line on stderr: BatchUsageError gives ExitUsage, BatchRefusal gives
 * ExitRefused and StoreError gives ExitStoreFailed.
 */
#include "cli/BatchCommand.h"
#include "store/ServerOffice.h"
#include "store/StoreError.h"

#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

std::vector<BatchCommand> &batchCommands()
{
    // A function-local static is built on its first call, so it exists whatever order the
    // commands' registration objects are built in.
    static std::vector<BatchCommand> commands;
    return commands;
}

namespace {

QtMessageHandler qtMessageHandler = nullptr;

// Qt's notice that XDG_RUNTIME_DIR is not set (as under cron or a service) says nothing about
// the run and would spoil the one-line failures; every other message goes on as before.
void batchMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message is dropped only when it is a warning that starts with exactly this text.
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    if (qtMessageHandler)
        qtMessageHandler(type, context, message);
}

void printHelp(QTextStream &out)
{
    out << "usage: rondo-batch --data DIR COMMAND [options]\n\n"
           "DIR is the office folder holding the year marker NENDO and the year folders, or a\n"
           "DATABASE.URL naming the office's database on a server. DIR may also be that URL itself\n"
           "(postgresql://host/database?user=NAME; the password comes from ~/.pgpass, never the URL).\n\n"
           "commands:\n";
    // Sorted on a copy, so the registration order is left as it is.
    auto commands = batchCommands();
    std::sort(commands.begin(), commands.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    for (const BatchCommand &c : commands)
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    out << "\nexit codes:\n"
           "  " << ExitDone << "  done\n"
           "  " << ExitStoreFailed << "  the store or a file could not be read or written (nothing was changed)\n"
           "  " << ExitUsage << "  the command line is wrong (unknown command or option, a value missing or malformed)\n"
           "  " << ExitRefused << "  the data refuse the request (an unknown customer, an overlapping stop, nothing to\n"
           "     delete or print, a store that exists already); nothing was changed\n";
}

} // namespace

int main(int argc, char **argv)
{
    // The printed lists measure and draw text, which needs the font database of a GUI
    // application; rondo-batch shows no window, so it runs on the offscreen platform and
    // needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before QGuiApplication is built, so messages from the platform's start-up also go
    // through the filter.
    qtMessageHandler = qInstallMessageHandler(batchMessageHandler);
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    // Help wins wherever --help or -h stands. With no arguments at all, the help is printed but
    // the exit code reports a usage error.
    if (args.isEmpty() || args.contains(u"--help"_qs) || args.contains(u"-h"_qs)) {
        printHelp(out);
        return args.isEmpty() ? ExitUsage : ExitDone;
    }
    QString dataDir;
    // --data counts only as the first two arguments; anywhere else it stays among the command's
    // options and dataDir stays empty.
    if (args.size() >= 2 && args[0] == u"--data") {
        dataDir = args[1];
        args = args.mid(2);
    }
    if (dataDir.isEmpty()) {
        err << "rondo-batch: --data DIR is required (the office folder)\n";
        return ExitUsage;
    }
    // A URL holding a password is refused before anything connects; it is not repeated.
    if (IsServerUrl(dataDir)) {
        if (const QString refusal = ServerUrlRefusal(dataDir); !refusal.isEmpty()) {
            err << "rondo-batch: " << refusal << '\n';
            return 2;
        }
    }
    if (args.isEmpty()) {
        err << "rondo-batch: no command given (see --help)\n";
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    // The first command with that name runs; if none matches, control falls through to the
    // unknown-command message.
    for (const BatchCommand &c : batchCommands()) {
        if (c.name != name)
            continue;
        try {
            const int rc = c.run(dataDir, args, out, err);
            // Both streams are flushed before returning, because the QTextStreams buffer what the
            // commands write.
            out.flush();
            err.flush();
            return rc;
        } catch (const BatchUsageError &e) {
            // Standard output is flushed first, so what the command already printed comes before
            // the error line.
            out.flush();
            err << "rondo-batch: " << e.reason << '\n';
            return ExitUsage;
        } catch (const BatchRefusal &e) {
            out.flush();
            err << "rondo-batch: " << e.reason << '\n';
            return ExitRefused;
        } catch (const StoreError &e) {
            out.flush();
            err << "rondo-batch: " << e.description() << " (" << e.source() << ")\n";
            return ExitStoreFailed;
        }
    }
    err << "rondo-batch: unknown command '" << name << "' (see --help)\n";
    return ExitUsage;
}
