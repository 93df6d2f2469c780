#pragma once

#include "store/Statement.h"

#include <QString>

class Database;

// The per-office slip counters: Eig.DurNo holds the next free delivery-slip number of an
// office and Eig.DnyNo the next free payment-slip number. The counter is named by its slip
// table, "Dur" or "Dny"; any other name is refused with std::invalid_argument (the field
// name is put into the SQL text, so only those two may ever reach it).
//
// The invoice screen's day entry and every payment number their new slips through a
// SlipNumberTaker; slip generation numbers a whole run in one statement by the same rule
// (the counter first, numbers stored slips hold passed over) and raises the counter once.
// Store failures throw StoreError.

// The office's counter; a Null counter reads as 0, and so does a missing office.
int ReadSlipCounter(Database &db, const QString &table, int office);

// Sets the office's counter to `number` when the stored value (Null read as 0) is lower.
// A counter never goes down; a missing office is left as it is (nothing is added).
void RaiseSlipCounter(Database &db, const QString &table, int office, int number);

// Hands out the numbers of new slips of one table ("Dur" or "Dny") and office, one after
// another from the office's counter. A number some slip of the office already has is passed
// over (possible only when the counter was lowered outside the program), so a new slip never
// collides with a stored one. finish() raises the counter past the last number taken; call it
// once, after the slips are written and inside the same transaction. A taker that is never
// finished leaves the counter as it was.
class SlipNumberTaker
{
public:
    SlipNumberTaker(Database &db, const QString &table, int office);

    // The number of the next slip.
    int take();
    void finish();

    int firstNumber() const { return m_first; } // the counter before anything was taken
    int nextNumber() const { return m_next; }   // the counter after finish()

private:
    bool taken(int number);

    Database &m_db;
    QString m_table;
    int m_office;
    int m_first = 0;
    int m_next = 0;
    int m_highestStored = 0;
    Statement m_taken;
};
