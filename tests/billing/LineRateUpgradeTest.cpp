#include "billing/CustomerMonth.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"
#include "framework/Context.h"
#include "framework/StoreOpen.h"
#include "store/StoreUpgrades.h"
#include "support/BillingRows.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

using namespace BillingRows;

namespace {

// A store made before its slip lines kept their rate, with June's lines of a customer taxed
// per invoice and one taxed per line, all at the company's 10 %. Opening it writes that rate
// into the lines once; changing the company's rate afterwards leaves June as it was billed.
TEST(LineRateUpgrade, AStoreMadeBeforeKeepsItsAmountsAfterTheCompanyRateChanges)
{
    TempStore store;
    Database &db = store.db();
    const QString milk = u"0000000000001"_qs;
    addProduct(db, milk, u"牛乳"_qs, yen(185));
    addCustomer(db, {.code = 1, .closingDay = 31, .taxNotice = 1});
    addCustomer(db, {.code = 2, .closingDay = 31, .taxNotice = 2});
    for (int day = 1; day <= 6; ++day) {
        addSlip(db, day, 1, QDate(2010, 6, day));
        addDelivery(db, {.dno = day, .customer = 1, .day = QDate(2010, 6, day), .product = milk, .quantity = day,
                         .price = yen(185)});
        addSlip(db, 100 + day, 2, QDate(2010, 6, day));
        addDelivery(db, {.dno = 100 + day, .customer = 2, .day = QDate(2010, 6, day), .product = milk, .quantity = day,
                         .price = yen(185), .tax = Currency::fromYen(185 * day / 10)});
    }
    // As the store was: lines without a rate, at the version before it was written into them.
    db.execute(u"UPDATE Dud SET Zeiritu = NULL, ThiFlag = -1"_qs);
    db.setStoreVersion(CurrentStoreVersion() - 1);
    db.close();

    struct Figures
    {
        Currency ledgerTax1, ledgerTax2;
        int64_t invoiceTax1 = 0, invoiceTax2 = 0;
        bool operator==(const Figures &) const = default;
    };
    auto figures = [](Context &ctx) {
        Figures f;
        f.ledgerTax1 = ReadCustomerMonth(ctx.YearDatabase, 1, 1, 6).Zeigaku;
        f.ledgerTax2 = ReadCustomerMonth(ctx.YearDatabase, 2, 1, 6).Zeigaku;
        InvoiceData d;
        GatherInvoiceData(ctx, d, 1, 6, 31);
        f.invoiceTax1 = d.tax;
        GatherInvoiceData(ctx, d, 2, 6, 31);
        f.invoiceTax2 = d.tax;
        return f;
    };

    Figures before;
    {
        Context ctx;
        OpenStoreForBatch(ctx, store.dataDir());
        EXPECT_EQ(ctx.YearDatabase.scalar(u"SELECT COUNT(*) FROM Dud WHERE Zeiritu IS NULL OR Zeiritu <> ?"_qs,
                                          {yen(10)})
                      .toInt(),
                  0);
        ActionAfterWork(ctx);
        before = figures(ctx);
        EXPECT_EQ(before.ledgerTax1, yen(388)); // 185 × 21 = 3,885 at 10 %, cut
        EXPECT_EQ(before.ledgerTax2, yen(18 + 37 + 55 + 74 + 92 + 111));
        ctx.YearDatabase.execute(u"UPDATE Com SET Zeiritu = ?"_qs, {yen(8)});
    }

    Context later;
    OpenStoreForBatch(later, store.dataDir());
    ASSERT_EQ(later.settings.TaxRate, yen(8));
    RecalcMonthSales(later, 6);
    EXPECT_EQ(figures(later), before);
}

} // namespace
