/*
 * Books a bank's direct-debit result file as payment slips for one billing month. It refuses a bad
 * month or office by throwing. Each record is matched to exactly one customer by the significant
 * digits of its customer number. Any refusal returns before the transaction opens. Once every
 * record is matched, the function dates all payments by the file's month and day. It records a
 * failure for any record with a nonzero result, and skips customers whose month already has a
 * payment with the debit note. It books the rest through PaymentWriter and BookPayments in one
 * transaction.
 */
#include "billing/DebitResult.h"

#include "billing/DebitCustomers.h"
#include "billing/PaymentSlips.h"
#include "billing/RequestProblem.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/NumberPictures.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <QHash>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

// record points into the parsed content, which outlives every use of it in BookDebitResults.
struct Matched
{
    const DebitRecord *record;
    int line;
    DebitCustomer customer;
};

// The payment date: the file's month and day, on or after the first day of the billing month.
QDate debitDate(const DebitHeader &header, int month, const OperatingSettings &settings)
{
    const QDate first(CalendarYearOfMonthKey(month, settings), CalendarMonthOfMonthKey(month, settings), 1);
    // 29 February waits for the next leap year.
    for (int year = first.year(); year <= first.year() + 8; ++year) {
        // Trying each year finds a day that is missing in some years. For 0229 against a billing
        // month starting 1 March 2025, 2025 to 2027 fail, and 29 February 2028 is returned.
        const QDate date(year, header.month, header.day);
        if (date.isValid() && date >= first)
            return date;
    }
    // A day that never exists, such as 31 April, dates the payments on the first day of the
    // billing month.
    return first;
}

} // namespace

QString DebitFailure::message() const
{
    // The amount is grouped by thousands, so 3240 shows as 3,240.
    return u"得意先 %1 %2: %3円 %4"_qs.arg(customer)
        .arg(name)
        .arg(FormatPicture(Currency::fromYen(amount), u"#,###,###,##0"_qs))
        .arg(reason());
}

DebitBooking BookDebitResults(Context &ctx, const QByteArray &file, int month)
{
    Database &db = ctx.YearDatabase;
    const int office = ctx.settings.SalesOfficeCode;
    if (std::optional<RequestProblem> problem = CheckRequestMonth(month))
        throw std::invalid_argument(problem->message.toStdString());
    if (std::optional<RequestProblem> problem = CheckRequestOffice(db, office, u"入金番号"_qs))
        throw std::invalid_argument(problem->message.toStdString());

    DebitBooking result;
    // Each refusal returns the result with only refusal set, before any write.
    auto refuse = [&result](int line, const QString &reason) {
        result.refusal = DebitFileRefusal{line, reason};
        return result;
    };
    const ParsedDebitFile parsed = ParseDebitFile(file);
    if (parsed.refusal) {
        result.refusal = parsed.refusal;
        return result;
    }
    const DebitFileContent &content = parsed.content;
    const QString consignor = ReadDebitConsignor(db).consignor;
    if (content.header.consignor != consignor)
        return refuse(1, u"委託者コード %1 が会社マスターの委託者コード %2 と違います。"_qs.arg(content.header.consignor)
                             .arg(consignor.isEmpty() ? u"（未登録）"_qs : consignor));

    // Both sides are reduced by SignificantDigits so they compare in the same form.
    QHash<QString, std::vector<DebitCustomer>> byNumber;
    for (DebitCustomer &c : ReadAllDebitAccounts(db))
        byNumber[SignificantDigits(c.bankNumber())].push_back(c);
    QHash<int, int> lineOfCustomer;
    std::vector<Matched> matched;
    for (size_t i = 0; i < content.records.size(); ++i) {
        const DebitRecord &r = content.records[i];
        const int line = content.lines[i];
        const QString number = SignificantDigits(r.account.customerNumber);
        const auto found = byNumber.constFind(number);
        if (found == byNumber.constEnd())
            return refuse(line, u"顧客番号 %1 の得意先がありません。"_qs.arg(r.account.customerNumber));
        if (found->size() > 1) {
            QStringList codes;
            for (const DebitCustomer &c : *found)
                codes << QString::number(c.code);
            return refuse(line, u"顧客番号 %1 が複数の得意先（%2）に当たります。"_qs.arg(r.account.customerNumber)
                                    .arg(codes.join(u'、')));
        }
        const DebitCustomer &customer = found->front();
        if (const int earlier = lineOfCustomer.value(customer.code); earlier != 0)
            return refuse(line, u"得意先 %1 は %2行目にもあります。"_qs.arg(customer.code).arg(earlier));
        lineOfCustomer.insert(customer.code, line);
        matched.push_back({&r, line, customer});
    }

    // Every payment of the file shares this one date.
    const QDate date = debitDate(content.header, month, ctx.settings);
    const QString note = QString::fromUtf16(DebitPaymentNote);
    // The transaction opens only after the whole file has passed its checks.
    Transaction tx(db);
    PaymentWriter writer(db, office);
    // The customers whose debit of the month is booked already (a file taken in twice).
    std::set<int> bookedBefore;
    {
        // These are customers of this office and month that already have a payment with the debit
        // note, whichever file booked them.
        Statement q(db, u"SELECT DISTINCT TorCode FROM Dny WHERE EigCode = ? AND Getudo = ? AND Nnaiyo = ?"_qs);
        q.bindAll({office, month, note});
        while (q.step())
            bookedBefore.insert(q.column(0).toInt());
    }
    result.firstNumber = writer.firstNumber();
    std::vector<PaymentSlip> slips;
    for (const Matched &m : matched) {
        const DebitRecord &r = *m.record;
        // A nonzero result is listed as a failure whatever the amount, and is never booked.
        if (r.result != 0) {
            result.failures.push_back({m.line, m.customer.code, m.customer.name, r.amount, r.result});
            continue;
        }
        if (r.amount <= 0)
            continue; // nothing was taken
        // This makes a second reading of the same file add nothing, only counts.
        if (bookedBefore.count(m.customer.code) != 0) {
            ++result.alreadyBooked;
            continue;
        }
        PaymentSlip slip;
        slip.customer = m.customer.code;
        slip.monthKey = month;
        slip.date = date;
        slip.kind = DebitCollection;
        slip.amount = Currency::fromYen(r.amount);
        slip.staff = m.customer.staff;
        slip.customerClass = ctx.settings.CustomerClass;
        slip.note = note;
        slips.push_back(slip);
        ++result.booked;
        result.bookedTotal += r.amount;
    }
    // The slips are written together, and then the writer is finished, so nextNumber follows the
    // last number taken.
    BookPayments(ctx, writer, slips);
    writer.finish();
    result.nextNumber = writer.nextNumber();
    tx.commit();
    return result;
}
