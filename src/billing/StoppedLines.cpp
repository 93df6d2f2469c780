/*
 * Counts and removes the slip lines that fall within a delivery stop. LinesInStop counts the Dud
 * lines with a nonzero quantity on the stop's days, of its product when one is set.
 * TakeOutStoppedLines walks each billing month those lines belong to and sets each covered day's
 * quantity to 0 through the invoice day entry. It then remakes Thi once if anything changed, all
 * inside one transaction. StoppedSlipLines hands both functions over as a pair.
 */
#include "billing/StoppedLines.h"

#include "billing/InvoiceCorrections.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerRun.h"
#include "framework/Context.h"
#include "store/Database.h"
#include "store/Statement.h"
#include "store/Transaction.h"

int LinesInStop(Database &db, const DeliveryStop &stop)
{
    // An empty product means the stop covers every product of the customer, so this count drops
    // the HinCode condition.
    if (stop.product.isEmpty())
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Hizuke >= ? AND Hizuke <= ? "
                                        "AND Suu <> 0"),
                         {stop.customer, Value(stop.first), Value(stop.last)})
            .toInt();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Dud WHERE TorCode = ? AND Hizuke >= ? AND Hizuke <= ? "
                                    "AND Suu <> 0 AND HinCode = ?"),
                     {stop.customer, Value(stop.first), Value(stop.last), stop.product})
        .toInt();
}

int TakeOutStoppedLines(Context &ctx, const DeliveryStop &stop)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    // The closing day is read once, before the loop, because every month's invoice data is
    // gathered with it.
    const int closingDay = db.scalar(QStringLiteral("SELECT Sime FROM Tor WHERE Code = ?"), {stop.customer}).toInt();
    std::vector<int> months;
    {
        Statement q = db.prepare(QStringLiteral("SELECT DISTINCT Getudo FROM Dud WHERE TorCode = ? AND Hizuke >= ? "
                                                "AND Hizuke <= ? AND Suu <> 0 ORDER BY Getudo NULLS FIRST"));
        q.bindAll({stop.customer, Value(stop.first), Value(stop.last)});
        while (q.step())
            months.push_back(q.column(0).toInt());
    }
    int written = 0;
    for (const int month : months) {
        // Lines without a month come first through NULLS FIRST; they and any month outside 1..12
        // are skipped here, so their quantities stay as they are.
        if (month < 1 || month > 12)
            continue;
        InvoiceData data;
        GatherInvoiceData(ctx, data, stop.customer, month, closingDay);
        for (int row = 0; row < static_cast<int>(data.rows.size()); ++row) {
            if (!stop.coversProduct(data.rows[row].productCode.trimmed()))
                continue;
            for (int day = 0; day < data.period.days(); ++day) {
                const int64_t quantity = data.rows[row].days[day];
                // Days with no quantity, cells marked NoInvoiceDay and days outside the stop are
                // left alone; only covered days with a quantity are zeroed.
                if (quantity == 0 || quantity == NoInvoiceDay || !stop.covers(data.period.date(day)))
                    continue;
                // Only the writes WriteDayQuantity reports as done are counted in the returned
                // total.
                if (WriteDayQuantity(ctx, data, row, day, 0))
                    ++written;
            }
        }
    }
    // RemakeThi runs once after all months and only when a line changed, so a stop that touches
    // nothing leaves Thi as it was.
    if (written > 0)
        RemakeThi(ctx);
    tx.commit();
    return written;
}

MadeSlipLines StoppedSlipLines()
{
    return {LinesInStop, TakeOutStoppedLines};
}
