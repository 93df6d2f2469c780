#include "billing/InvoiceCorrections.h"

#include "billing/CustomerLedger.h"
#include "billing/InvoiceData.h"
#include "billing/LedgerAmounts.h"
#include "billing/PaymentKinds.h"
#include "billing/PaymentSlips.h"
#include "billing/TaxRules.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "framework/SlipCounters.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

namespace {

// A line without a size carries this size code, as the generated slips do.
const QString noSize = QStringLiteral("0000000000000");

// The customer's ledger month waits for the ledger run: its sales and tax go to 0 and every
// slip line of the month is flagged, so the run posts the whole month again. The receipts and
// the brought-forward balance stay: the run does not post payment slips again.
void resetLedgerMonth(Database &db, int customer, int month)
{
    db.execute(QStringLiteral("UPDATE Dud SET ThiFlag = -1 WHERE Getudo = ? AND TorCode = ?"), {month, customer});
    db.execute(QStringLiteral("UPDATE TtoD SET Gaku = 0, HGaku = 0, NGaku = 0, KGaku = 0, Zeigaku = 0, KTotal = 0 "
                              "WHERE TorCode = ? AND NouCode = 0 AND Getudo = ?"),
               {customer, month});
}

// Adds a line of the row's product, tax flag and rate to slip (office, dno) at the next Eda.
void insertLine(Database &db, int dno, int eda, int office, const InvoiceData &data, const InvoiceRow &row,
                const QDate &date, int64_t quantity, Currency price, Currency amount, Currency tax)
{
    db.execute(QStringLiteral("INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, SizCode, "
                              "HinNamae, SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, Zeigaku, "
                              "ThiFlag, Zeiritu) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ' ', ?, ?, 0, 0, ?, ?, ?, ?, -1, ?)"),
               {dno, eda, office, data.month, Value(date), data.customer, row.productCode, noSize,
                EmptyToSpace(row.productName == QStringLiteral("NoMatch") ? QString() : row.productName), row.unit,
                static_cast<long long>(quantity), price, amount, row.taxFlag, tax, row.taxRate});
}

} // namespace

bool WriteDayQuantity(Context &ctx, InvoiceData &data, int rowIndex, int day, int64_t quantity)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(data.rows.size()) || !data.period.contains(day))
        return false;
    const OperatingSettings &s = ctx.settings;
    Database &db = ctx.YearDatabase;
    const InvoiceRow row = data.rows[rowIndex];
    const CustomerTaxRule rule = data.taxRule();
    const QDate date = data.period.date(day);
    const int office = s.SalesOfficeCode;
    // A new line is priced as a generated one: the product's whole-yen price at the
    // customer's level now; a product that is gone keeps the row's price.
    const Currency newPrice = SlipUnitPrice(db, row.productCode, data.priceLevel).value_or(row.unitPrice);
    const Currency newAmount = LineAmount(quantity, newPrice);
    const Currency newTax = rule.lineTax(row.taxFlag, newAmount, row.taxRate);

    Transaction tx(db);
    // The customer's slip of that date, the current office's first.
    Statement header(db, QStringLiteral("SELECT Dno, EigCode FROM Dur WHERE TorCode = ? AND Hizuke = ? "
                                        "ORDER BY CASE WHEN EigCode = ? THEN 0 ELSE 1 END, Dno"));
    header.bindAll({data.customer, Value(date), office});
    if (!header.step()) {
        if (quantity <= 0) {
            // Nothing delivered on a day without a slip: no empty slip is made for it.
            tx.commit();
            return true;
        }
        SlipNumberTaker numbers(db, QStringLiteral("Dur"), office);
        const int number = numbers.take();
        db.execute(QStringLiteral("INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, TanCode, "
                                  "TakCode, SNo, Koguchi, Tekiyo, Point) "
                                  "VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, ' ', 0)"),
                   {number, office, Value(date), data.customer});
        insertLine(db, number, 1, office, data, row, date, quantity, newPrice, newAmount, newTax);
        numbers.finish();
    } else {
        const int dno = header.column(0).toInt();
        const int slipOffice = header.column(1).toInt();
        // The row's lines on that slip: each keeps its own price.
        Statement lines(db, QStringLiteral("SELECT Eda, UTanka FROM Dud WHERE EigCode = ? AND Dno = ? AND Hizuke = ? "
                                           "AND TorCode = ? AND HinCode = ? AND ZeiFlag = ? AND Zeiritu = ? "
                                           "AND UTanka = ? ORDER BY Eda"));
        lines.bindAll({slipOffice, dno, Value(date), data.customer, row.productCode, row.taxFlag, row.taxRate,
                       row.unitPrice});
        bool first = true;
        while (lines.step()) {
            const int eda = lines.column(0).toInt();
            const int64_t q = first ? quantity : 0; // the day holds exactly the typed quantity
            const Currency amount = LineAmount(q, lines.column(1).toCurrency());
            db.execute(QStringLiteral("UPDATE Dud SET Suu = ?, UGaku = ?, Zeigaku = ?, ThiFlag = -1 "
                                      "WHERE EigCode = ? AND Dno = ? AND Eda = ?"),
                       {static_cast<long long>(q), amount, rule.lineTax(row.taxFlag, amount, row.taxRate), slipOffice,
                        dno, eda});
            first = false;
        }
        if (first && quantity > 0) {
            const int eda = db.scalar(QStringLiteral("SELECT MAX(Eda) FROM Dud WHERE EigCode = ? AND Dno = ?"),
                                      {slipOffice, dno})
                                .toInt()
                            + 1;
            insertLine(db, dno, eda, slipOffice, data, row, date, quantity, newPrice, newAmount, newTax);
        }
    }
    resetLedgerMonth(db, data.customer, data.month);
    tx.commit();

    // What the slips now hold, read as every reader reads them.
    InvoiceReader(ctx).Gather(data, data.customer, data.month, data.closingDay);
    return true;
}

int DeleteCustomerMonth(Context &ctx, int customer, int month)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    // The slips of the billing month: the headers of the month's lines (a header that also
    // carries a line of another month stays), then the lines.
    db.execute(QStringLiteral("DELETE FROM Dur WHERE TorCode = ? "
                              "AND EXISTS (SELECT 1 FROM Dud WHERE Dud.EigCode = Dur.EigCode AND Dud.Dno = Dur.Dno "
                              "AND Dud.Getudo = ?) "
                              "AND NOT EXISTS (SELECT 1 FROM Dud WHERE Dud.EigCode = Dur.EigCode AND Dud.Dno = Dur.Dno "
                              "AND Dud.Getudo <> ?)"),
               {customer, month, month});
    const int lines = db.execute(QStringLiteral("DELETE FROM Dud WHERE TorCode = ? AND Getudo = ?"), {customer, month});
    resetLedgerMonth(db, customer, month);
    RechainExistingLedger(ctx, customer);
    tx.commit();
    return lines;
}

void RechainExistingLedger(Context &ctx, int customer)
{
    Database &db = ctx.YearDatabase;
    const int office = ctx.settings.SalesOfficeCode;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TtoD WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"),
                  {customer, office})
            .toInt()
        == 0)
        return; // no ledger: the screen makes none
    Transaction tx(db);
    CompleteLedgerChain(ctx, customer, office);
    tx.commit();
}

bool CorrectPreviousPayment(Context &ctx, int customer, int month, Currency amount)
{
    Database &db = ctx.YearDatabase;
    const OperatingSettings &s = ctx.settings;
    const int office = s.SalesOfficeCode;
    const int previous = PreviousMonthKey(month, s);

    Transaction tx(db);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TtoD WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? "
                                 "AND Getudo = ?"),
                  {customer, office, previous})
            .toInt()
        == 0)
        return false;

    // The receipt field of the customer's payment kind takes what makes the month's receipts
    // the typed amount; the other kinds' receipts stay as booked.
    const int kind = db.scalar(QStringLiteral("SELECT Shicode FROM Tor WHERE Code = ?"), {customer}).toInt();
    const PaymentKind &booked = BookedPaymentKind(kind);
    QString others;
    for (const PaymentKind &k : PaymentKinds()) {
        if (k.kind == booked.kind)
            continue;
        others += (others.isEmpty() ? QString() : QStringLiteral(" + ")) + QStringLiteral("COALESCE(")
                  + QString::fromUtf16(k.receiptField) + QStringLiteral(", 0)");
    }
    db.execute(QStringLiteral("UPDATE TtoD SET ") + QString::fromUtf16(booked.receiptField) + QStringLiteral(" = ? - (")
                   + others
                   + QStringLiteral("), NTotal = ? WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"),
               {amount, amount, customer, office, previous});

    Statement payment(db, QStringLiteral("SELECT EigCode, Dno FROM Dny WHERE TorCode = ? AND Getudo = ? "
                                         "ORDER BY EigCode, Dno"));
    payment.bindAll({customer, previous});
    if (payment.step()) {
        PaymentWriter(db, office).setAmount(payment.column(0).toInt(), payment.column(1).toInt(), amount);
        LedgerAmounts nothing;
        ClearLedgerAmounts(nothing);
        PostCustomerMonth(ctx, customer, 0, nothing, previous, office, 1);
    } else {
        RechainExistingLedger(ctx, customer);
    }
    tx.commit();
    return true;
}
