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

// A thrown BatchUsageError becomes "rondo-batch: <reason>" and exit code 2; a StoreError
// becomes its one-line description and exit code 1.
struct BatchUsageError
{
    QString reason;
};
