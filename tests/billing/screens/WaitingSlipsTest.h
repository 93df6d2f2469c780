#pragma once

#include "framework/screens/ScreenServices.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

// A fiscal-2010 store with customer 1 (closing day 20) and two slips of month 5 waiting for
// the ledger run: the store of the ledger run window and of the recalculation window.
class WaitingSlipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        using namespace BillingRows;
        addCustomer(db(), {.code = 1, .closingDay = 20});
        addSlip(db(), 1, 1, QDate(2010, 5, 10));
        addSlipLine(db(), 1, 1, 1, 5, yen(1000));
        addSlip(db(), 2, 1, QDate(2010, 5, 12));
        addSlipLine(db(), 2, 1, 1, 5, yen(200));
    }

    Database &db() { return store.db(); }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }
    int flagged() { return count(u"SELECT COUNT(*) FROM Dud WHERE ThiFlag <> 0"_qs); }

    TempStore store;
    ScreenServices services{store.ctx};
};
