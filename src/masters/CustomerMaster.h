#pragma once

#include <QString>

class Database;

// The business rules of the customer master (table Tor).

// True when the customer has a slip header (Dur) or a payment (Dny).
bool CustomerHasSales(Database &db, long long code);

// The route number proposed for a customer of the district: 10 more than the highest route
// number of the district's customers, 10 when the district has none.
long long ProposeRouteNumber(Database &db, long long district);

// One more than the highest customer code, 1 for an empty table: the code a new customer
// takes when the typed one is taken.
long long NextCustomerCode(Database &db);

// Deletes the customer and everything of it: contract lines (PatTor), slip headers and
// lines (Dur, Dud), payments (Dny), the ledger (Tto, TtoD), the opening balance (SyokiZan)
// and the delivery destinations (Nou), then the customer (Tor), all in one transaction.
// Returns true when the customer row existed. A store failure throws StoreError and
// deletes nothing.
bool DeleteCustomer(Database &db, long long code);
