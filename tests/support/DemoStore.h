#pragma once

#include "support/TempStore.h"

// A TempStore's options with the demo business of `customers` customers: their contract
// lines, the products, delivery patterns, districts and classes they use.
inline NewStoreOptions DemoTempStoreOptions(int customers)
{
    NewStoreOptions o = TempStore::defaultOptions();
    o.demoCustomers = customers;
    return o;
}
