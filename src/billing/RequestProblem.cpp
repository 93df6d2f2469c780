/*
 * Each check returns a RequestProblem, naming the field to mend and the operator's message, or
 * nullopt when the value passes. Only CheckRequestOffice reads the store.
 */
#include "billing/RequestProblem.h"

#include "store/Database.h"

std::optional<RequestProblem> CheckRequestMonth(int month)
{
    if (month < 1 || month > 12)
        return RequestProblem{RequestProblem::Month, u"月度は 1 から 12 までの数字で入れて下さい。"_qs};
    return std::nullopt;
}

std::optional<RequestProblem> CheckRequestClosingDay(int closingDay)
{
    if (closingDay < 1 || closingDay > 31)
        return RequestProblem{RequestProblem::ClosingDay, u"締日は 1 から 31 までの数字で入れて下さい。"_qs};
    return std::nullopt;
}

RequestProblem MonthOutsideFiscalYear()
{
    return RequestProblem{RequestProblem::Year, u"年度の範囲外の月度です。年と月度を確かめて下さい。"_qs};
}

std::optional<RequestProblem> CheckRequestCustomerCode(int customer)
{
    // Only negative codes fail; 0 passes and, as the message says, means all customers.
    if (customer < 0)
        return RequestProblem{RequestProblem::Customer, u"得意先コードは数字で入れて下さい。(0 ですべての得意先)"_qs};
    return std::nullopt;
}

std::optional<RequestProblem> CheckRequestOffice(Database &db, int office, const QString &numbers)
{
    // A count of 0 means the office has no Eig row, so there is no counter to take numbers from.
    if (db.scalar(u"SELECT COUNT(*) FROM Eig WHERE Code = ?"_qs, {office}).toInt() == 0)
        return RequestProblem{RequestProblem::SalesOffice,
                              u"営業所 %1 が登録されていないため、%2を取れません。"_qs.arg(office).arg(numbers)};
    return std::nullopt;
}
