/*
 * Registers generate. After the options are parsed, the store is opened and CheckGenerationRequest
 * may refuse. GenerateSlips then makes the slips and runs the ledger, reporting progress through
 * two ProgressLines. The result is printed as warnings, then customers whose contracts gave no
 * slip, then one summary line whose optional parts appear only when their counts are non-zero.
 */
#include "billing/SlipGeneration.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <limits>

namespace {

int runGenerate(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs, u"closing-day"_qs, u"customer"_qs});
    GenerationRequest request;
    request.month = a.requiredNumber(u"month"_qs, 1, 12);
    request.closingDay = a.requiredNumber(u"closing-day"_qs, 1, 31);
    // When --customer is absent the value is 0, and 0 may also be typed; the changes command
    // starts this range at 1.
    request.customer = a.number(u"customer"_qs, 0, std::numeric_limits<int>::max()).value_or(0);

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        if (const std::optional<RequestProblem> problem = CheckGenerationRequest(ctx, request))
            throw BatchRefusal{problem->message};

        QElapsedTimer timer;
        timer.start();
        // The two printers capture these locals by pointer through callback(), so they must
        // outlive GenerateSlips; they do, since both live in this lambda.
        ProgressLines customers(out, u"customers"_qs);
        ProgressLines groups(out, u"ledger groups"_qs);
        GenerationProgress progress;
        progress.progress = customers.callback();
        progress.ledger.progress = groups.callback();
        const GenerationResult r = GenerateSlips(ctx, request, progress);

        for (const QString &w : r.warnings)
            out << "  warning: " << w << '\n';
        for (const GenerationResult::NamedCustomer &c : r.customersWithoutSlips)
            out << "  no slip from the contracts: customer " << c.code << ' ' << c.name << '\n';
        out << "month " << request.month << " (" << r.periodStart.toString(Qt::ISODate) << " to "
            << r.periodEnd.toString(Qt::ISODate) << "), closing day " << request.closingDay << ": "
            << r.customersGenerated << " customers generated, " << r.customersPassedOver << " passed over, ";
        if (!r.customersWithoutSlips.empty())
            out << r.customersWithoutSlips.size() << " with contracts that gave no slip, ";
        out << r.slips << " slips";
        // nextSlipNumber is one past the last slip, so first 501 and next 511 print "501 to 510".
        if (r.slips > 0)
            out << " (numbers " << r.firstSlipNumber << " to " << r.nextSlipNumber - 1 << ')';
        out << ", " << r.lines << " lines";
        if (r.stoppedDays > 0)
            out << ", " << r.stoppedDays << " customer days left out for stops";
        if (r.linesWithoutProduct > 0)
            out << ", " << r.linesWithoutProduct << " contract lines left out for a missing product";
        if (r.unpricedLines > 0)
            out << ", " << r.unpricedLines << " lines at 0 yen for want of a price";
        out << "; ";
        // When ledgerRunDone is false, the ledger counts are not printed and the line says that no
        // customer has this closing day.
        if (r.ledgerRunDone)
            out << "ledger run: " << r.ledger.groups << " groups posted, " << r.ledger.linesCleared << " lines cleared";
        else
            out << "no customer with that closing day, no ledger run";
        out << " (" << timer.elapsed() << " ms)\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"generate"_qs, u"--month M --closing-day D [--customer C]"_qs,
    u"generate the delivery slips of billing month M for closing day D (or one customer), then run the ledger"_qs,
    runGenerate});

} // namespace
