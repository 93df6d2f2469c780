#pragma once

#include <QString>

class Database;

// The per-office slip counters: Eig.DurNo holds the next free delivery-slip number of an
// office and Eig.DnyNo the next free payment-slip number. The counter is named by its slip
// table, "Dur" or "Dny"; any other name is refused with std::invalid_argument (the field
// name is put into the SQL text, so only those two may ever reach it).
//
// A caller writing a new slip takes ReadSlipCounter as the slip's number and then calls
// RaiseSlipCounter with that number + 1, inside the same transaction as the slip itself.
// Store failures throw StoreError.

// The office's counter; a Null counter reads as 0, and so does a missing office.
int ReadSlipCounter(Database &db, const QString &table, int office);

// Sets the office's counter to `number` when the stored value (Null read as 0) is lower.
// A counter never goes down; a missing office is left as it is (nothing is added).
void RaiseSlipCounter(Database &db, const QString &table, int office, int number);
