/*
 * Implements the pay command, which books automatic payments for one billing month and closing
 * day, or for one customer. Options are read before RunBillingCommand. Inside it, a PaymentRequest
 * is built and checked with CheckPaymentRequest, then passed to RunPayments. The counts and notes
 * RunPayments returns are printed. A request the check refuses, or a customer that is not found,
 * ends the run with a BatchRefusal.
 */
#include "billing/AutomaticPayment.h"
#include "cli/BatchArgs.h"
#include "cli/BatchCommand.h"
#include "cli/BillingBatchSupport.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <limits>

namespace {

int runPay(const QString &dataDir, const QStringList &args, QTextStream &out, QTextStream &err)
{
    const BatchArgs a(args, {u"month"_qs, u"closing-day"_qs, u"year"_qs, u"customer"_qs});
    const int month = a.requiredNumber(u"month"_qs, 1, 12);
    // Closing day 0 is accepted here, unlike the invoices command whose range starts at 1; the
    // usage text gives 0 as every closing day.
    const int closingDay = a.requiredNumber(u"closing-day"_qs, 0, 31);
    const std::optional<int> year = a.number(u"year"_qs, 1, 9999);
    const int customer = a.number(u"customer"_qs, 0, std::numeric_limits<int>::max()).value_or(0);

    return RunBillingCommand(err, [&] {
        Context ctx;
        OpenBillingStore(ctx, dataDir);
        const OperatingSettings &s = ctx.settings;
        PaymentRequest request;
        request.month = month;
        request.closingDay = closingDay;
        request.customer = customer;
        // The year is given as a western year; the request carries it in the year style the
        // screen shows. Without --year: the fiscal year, or the next calendar year for a
        // month before the fiscal start, as the payment screen proposes.
        const int calendarYear = year ? *year : s.FiscalYear + (month < s.FiscalStartMonth ? 1 : 0);
        request.yearField = YearOfDate(QDate(calendarYear, month, 1), s);
        if (const std::optional<RequestProblem> problem = CheckPaymentRequest(ctx, request))
            throw BatchRefusal{problem->message};

        QElapsedTimer timer;
        timer.start();
        ProgressLines customers(out, u"customers"_qs);
        PaymentProgress progress;
        progress.progress = customers.callback();
        const PaymentResult r = RunPayments(ctx, request, progress);
        // The customer's existence is known only from RunPayments' result, so this refusal comes
        // after the run rather than from the request check.
        if (!r.customerFound)
            throw BatchRefusal{u"customer %1 does not exist in customer class %2"_qs.arg(customer).arg(
                s.CustomerClass)};

        const PaymentMonth m = *PaymentMonthOf(request, s);
        // The month is printed as year-MM, for example 2010-06, with the month padded to two
        // digits and followed by its month key.
        out << "month " << m.year << '-' << QString::number(m.month).rightJustified(2, u'0') << " (month key "
            << m.monthKey << "), closing day " << closingDay << ": " << r.customersSelected << " customers; "
            << r.booked << " payments booked, " << r.toppedUp << " topped up to the bill";
        // Slip numbers run from firstNumber to nextNumber - 1, so three slips starting at 120
        // print "numbers 120 to 122".
        if (r.slips() > 0)
            out << " (numbers " << r.firstNumber << " to " << r.nextNumber - 1 << ", total "
                << FormatPicture(r.total, u"#,###,###,##0"_qs) << " yen)";
        out << "; " << r.alreadyPaid << " already paid, " << r.nothingToPay << " with nothing to pay, " << r.overpaid
            << " paid above their bill, " << r.otherClosingDay << " of another closing day, " << r.laterMonthPaid
            << " with a later month already paid, " << r.paysByDebit << " paying by direct debit (" << timer.elapsed() << " ms)\n";
        for (const PaymentNote &note : r.notes)
            out << "  " << note.message() << '\n';
        return 0;
    });
}

const BatchCommandRegistration registration(BatchCommand{
    u"pay"_qs, u"--month M --closing-day D [--year Y] [--customer C]"_qs,
    u"book the payments of billing month M for closing day D (0: every closing day) or one customer (自動入金)"_qs,
    runPay});

} // namespace
