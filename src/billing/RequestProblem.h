#pragma once

#include <QString>
#include <optional>

class Database;

// A request of a batch window (slip generation, automatic payment, invoice printing) that the
// run cannot take:
// the entry to mend, named by what it means, and the operator's message. The window puts the
// cursor on its own field for the entry; rondo-batch prints the message.
struct RequestProblem
{
    enum Field { Year, Month, ClosingDay, District, Customer, SalesOffice, DebitDate, Company };
    Field field = Month;
    QString message;
};

// The checks the batch requests share, each with the one message the windows show.

// A billing month outside 1..12.
std::optional<RequestProblem> CheckRequestMonth(int month);
// A closing day outside 1..31 (31: the month's end).
std::optional<RequestProblem> CheckRequestClosingDay(int closingDay);
// A month that lies outside what the run may work on (the fiscal year).
RequestProblem MonthOutsideFiscalYear();
// A customer code below 0, which stands for what could not be read as a number.
std::optional<RequestProblem> CheckRequestCustomerCode(int customer);
// An office without its row in Eig, whose counter gives the run's numbers; numbers names
// them in the message ("伝票番号", "入金番号").
std::optional<RequestProblem> CheckRequestOffice(Database &db, int office, const QString &numbers);
