#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

struct Context;
class QTextStream;

// What the billing commands of rondo-batch share: the store opened with its operating
// settings, and progress lines for long runs.

// Opens the office folder's year store and reads the operating settings as start-up does.
// A folder without a store throws StoreError with a one-line reason.
void OpenBillingStore(Context &ctx, const QString &dataDir);

// Prints "  <what> done/total" each time another tenth of the total is done (and at the end),
// so a long run shows it is moving without flooding the output.
class ProgressLines
{
public:
    ProgressLines(QTextStream &out, QString what);
    void operator()(int done, int total);
    std::function<void(int, int)> callback();

private:
    QTextStream &m_out;
    QString m_what;
    int m_lastTenth = -1;
};

// Runs a command body and turns a failure of the core into a one-line reason: a request the
// core refuses (std::invalid_argument) ends with ExitRefused, whether the command's own check
// or the core's check inside the run caught it; any other failure (a broken invariant) with
// ExitStoreFailed. Store, usage and refusal errors go on to rondo-batch's own handling.
int RunBillingCommand(QTextStream &err, const std::function<int()> &body);

// One action of a command with actions ("stops add ..."): its name and its body, which gets
// the opened store, the arguments after the action's name and the output.
using BillingAction = std::pair<QString, std::function<int(Context &ctx, const QStringList &args, QTextStream &out)>>;

// Runs the action that args names first (through RunBillingCommand, on the office folder's
// store); no action, or one that `actions` do not have, is a usage error naming them.
int RunBillingAction(const QString &command, const QString &dataDir, const QStringList &args, QTextStream &out,
                     QTextStream &err, const std::vector<BillingAction> &actions);
