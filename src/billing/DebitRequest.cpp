/*
 * Builds the bytes of a direct-debit request for one billing month and reports which debit
 * customers were skipped and why. CheckDebitRequest tests the month, the closing day, the debit
 * date and the company's consignor record, and returns the first problem it finds.
 * MakeDebitRequest runs that check again. It then reads each debit customer's whole-yen billed
 * amount and sorts the customer into one of three results: nothing billed, left out with a reason,
 * or a data record. The records and the header, carrying the debit date, go to DebitRequestBytes
 * once the loop ends.
 */
#include "billing/DebitRequest.h"

#include "billing/CustomerMonth.h"
#include "billing/DebitCustomers.h"
#include "framework/Context.h"

#include <QDate>
#include <QStringList>
#include <stdexcept>

namespace {

constexpr int64_t LargestAmount = 9'999'999'999; // ten digits

// The parts of a customer's account that are missing, as the screen names them.
QStringList missingParts(const BankAccount &a)
{
    // Labels are added in a fixed order, so an account with no branch and no holder gives two
    // labels, which the caller joins with ・.
    QStringList missing;
    if (a.bank.isEmpty())
        missing << BankFieldLabel(BankField::Bank);
    if (a.branch.isEmpty())
        missing << BankFieldLabel(BankField::Branch);
    // Any kind other than the two deposit kinds counts as missing; its label is written inline
    // here rather than taken from BankFieldLabel.
    if (a.kind != DepositOrdinary && a.kind != DepositCurrent)
        missing << u"預金種類"_qs;
    if (a.number.isEmpty())
        missing << BankFieldLabel(BankField::Number);
    if (a.holder.isEmpty())
        missing << BankFieldLabel(BankField::Holder);
    return missing;
}

} // namespace

QString DebitLeftOut::message() const
{
    return u"得意先 %1 %2: "_qs.arg(code).arg(name) + reason;
}

std::optional<RequestProblem> CheckDebitRequest(Context &ctx, const DebitRequestInput &input)
{
    if (std::optional<RequestProblem> problem = CheckRequestMonth(input.month))
        return problem;
    if (input.closingDay < 0 || input.closingDay > 31)
        return RequestProblem{RequestProblem::ClosingDay,
                              u"締日は 0 から 31 までの数字で入れて下さい。(0 ですべての締日)"_qs};
    // 2000 is a leap year, so February allows day 29 and 0229 passes. A month outside 1..12
    // becomes 1 only so the date can be built; the next test still refuses it.
    const QDate anyYear(2000, input.debitMonth >= 1 && input.debitMonth <= 12 ? input.debitMonth : 1, 1);
    if (input.debitMonth < 1 || input.debitMonth > 12 || input.debitDay < 1 || input.debitDay > anyYear.daysInMonth())
        return RequestProblem{RequestProblem::DebitDate, u"引落日は月日4桁（例 0627）で入れて下さい。"_qs};
    DebitHeader consignor = ReadDebitConsignor(ctx.YearDatabase);
    const bool consignorComplete = consignor.consignor.size() == 10 && !consignor.consignorName.isEmpty()
                                   && consignor.account.complete(false);
    // A problem from NormaliseBankAccount, or a consignor name that CheckBankField rejects,
    // refuses the request the same way an incomplete record does.
    if (!consignorComplete || NormaliseBankAccount(consignor.account)
        || !CheckBankField(BankField::ConsignorName, consignor.consignorName).ok())
        return RequestProblem{RequestProblem::Company,
                              u"会社マスターの口座振替（委託者コード・委託者名・引落先の口座）が登録されていません。"_qs};
    return std::nullopt;
}

DebitRequestFile MakeDebitRequest(Context &ctx, const DebitRequestInput &input)
{
    // The check is repeated so a caller that skipped CheckDebitRequest still gets no file from a
    // bad request.
    if (const std::optional<RequestProblem> problem = CheckDebitRequest(ctx, input))
        throw std::invalid_argument(problem->message.toStdString());
    Database &db = ctx.YearDatabase;
    DebitHeader header = ReadDebitConsignor(db);
    header.month = input.debitMonth;
    header.day = input.debitDay;

    DebitRequestFile file;
    std::vector<DebitRecord> records;
    CustomerMonthReader months(db);
    for (DebitCustomer &c : ReadDebitCustomers(db, ctx.settings.CustomerClass, input.closingDay)) {
        const int64_t amount = months.read(c.code, ctx.settings.SalesOfficeCode, input.month).billed().toWholeYen();
        // A zero or negative amount only adds to withoutAmount; such a customer gets no leftOut
        // entry.
        if (amount <= 0) {
            ++file.withoutAmount;
            continue;
        }
        // Each check ends the customer's turn, so a customer appears at most once in leftOut, with
        // the first failing reason.
        if (const QStringList missing = missingParts(c.account); !missing.isEmpty()) {
            file.leftOut.push_back({c.code, c.name, u"口座の登録が足りません（"_qs + missing.join(u'・') + u"）。"_qs});
            continue;
        }
        // Stored before the checks of the customer screen, or written by other means.
        if (const std::optional<BankAccountProblem> problem = NormaliseBankAccount(c.account)) {
            file.leftOut.push_back({c.code, c.name, problem->message});
            continue;
        }
        // For example, 10,000,000,000 yen has eleven digits and is left out, while 9,999,999,999
        // is written.
        if (amount > LargestAmount) {
            file.leftOut.push_back({c.code, c.name, u"請求額が10桁を超えます。"_qs});
            continue;
        }
        DebitRecord r;
        r.account = c.account;
        // The result file's records are matched back to customers by this number.
        r.account.customerNumber = c.bankNumber();
        r.amount = amount;
        records.push_back(r);
        ++file.count;
        // Count and total cover written records only.
        file.total += amount;
    }
    file.bytes = DebitRequestBytes(header, records);
    return file;
}
