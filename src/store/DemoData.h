#pragma once

struct NewStoreOptions;
class Database;

// A generated demo business for a new store: districts, staff, units, products, weekly
// patterns and options.demoCustomers customers with their contract lines. The same seed
// gives the same business. Runs inside the caller's transaction (or its own).
class DemoData
{
public:
    static void fill(Database &db, const NewStoreOptions &options);
};
