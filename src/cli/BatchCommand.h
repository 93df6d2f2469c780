#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QTextStream;

// One command of rondo-batch. Each command lives in a file of its own and registers itself
// with a static BatchCommandRegistration; main() parses --data and dispatches by name.
struct BatchCommand
{
    QString name;
    QString usage;    // the options after the name, for --help
    QString summary;  // one line for --help
    // Runs the command on the office folder with the remaining arguments. Returns the exit
    // code; a failure prints a one-line reason to err and returns non-zero.
    std::function<int(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)> run;
};

std::vector<BatchCommand> &batchCommands();

struct BatchCommandRegistration
{
    explicit BatchCommandRegistration(BatchCommand command) { batchCommands().push_back(std::move(command)); }
};

// rondo-batch ends with one exit code per kind of end, the same for every command (listed by
// --help), so a script can tell a mistyped command line from a refused request from a broken
// store.
inline constexpr int ExitDone = 0;        // the command did what it was asked
inline constexpr int ExitStoreFailed = 1; // the store or a file could not be read or written; nothing was changed
inline constexpr int ExitUsage = 2;       // the command line is wrong: unknown command or option, a value missing
                                          // or malformed
inline constexpr int ExitRefused = 3;     // the data refuse the request: an unknown customer, an overlapping
                                          // stop, nothing to delete or print, a store that exists already

// A thrown BatchUsageError becomes "rondo-batch: <reason>" and ExitUsage; a thrown
// BatchRefusal "rondo-batch: <reason>" and ExitRefused; a StoreError its one-line
// description and ExitStoreFailed.
struct BatchUsageError
{
    QString reason;
};
struct BatchRefusal
{
    QString reason;
};
