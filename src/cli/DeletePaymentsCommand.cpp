/*
 * Registers delete-payments. It checks --month, opens the store and calls DeleteMonthPayments,
 * then prints how many payment slips were deleted and in how many customer ledgers receipts were
 * cleared.
 */
#include "billing/LedgerRun.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Context.h"

#include <QTextStream>

namespace {

int runDeletePayments(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs});
    // The range is 0 to 12, unlike the 1 to 12 of the other commands; the summary calls M a month
    // key.
    const int month = a.requiredNumber(u"month"_qs, 0, 12);
    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        const PaymentDeletionResult r = DeleteMonthPayments(ctx, month);
        out << "deleted " << r.paymentsDeleted << " payment slips of month " << month << "; receipts cleared in "
            << r.ledgersUpdated << " customer ledgers\n";
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"delete-payments"_qs, u"--month M"_qs,
    u"delete the payment slips of month key M (0-12) and their receipts in the ledger (入金削除)"_qs,
    runDeletePayments});

} // namespace
