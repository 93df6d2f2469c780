#pragma once

#include <QString>

// A request of a batch window (slip generation, automatic payment) that the run cannot take:
// the entry to mend, named by what it means, and the operator's message. The window puts the
// cursor on its own field for the entry; rondo-batch prints the message.
struct RequestProblem
{
    enum Field { Year, Month, ClosingDay, Customer, SalesOffice };
    Field field = Month;
    QString message;
};
