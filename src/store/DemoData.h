#pragma once

#include <QString>

struct NewStoreOptions;
class Database;

// A generated demo business for a new store: districts, staff, units, products, weekly
// patterns and options.demoCustomers customers with their contract lines. The same seed
// gives the same business. Runs inside the caller's transaction (or its own).
class DemoData
{
public:
    static void fill(Database &db, const NewStoreOptions &options);

    // A fiscal year that starts in October 2019 or later bills at two rates: the demo
    // company is registered (RegistrationNumber), its food and drink take the reduced rate
    // and a standard-rate product (detergent) goes to some customers every week. An earlier
    // year keeps one rate and no number.
    static bool hasReducedRates(const NewStoreOptions &options);
    static QString registrationNumber() { return QStringLiteral("T1234567890123"); }
};
