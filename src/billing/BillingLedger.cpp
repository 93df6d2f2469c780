/*
 * Reads and writes one customer's billing ledger in the year database. ReadBillingLedger collects
 * the name, the destination-0 month rows of the office that ledgerOffice picks, each month's
 * payment slip total and the opening balance. SaveLedger writes all thirteen rows through
 * LineWriter, which updates a row or adds it, and then writes the header's Zan. The writing
 * functions check their input before changing anything and commit their Transaction only as the
 * last step. RecomputeBalances runs SaveLedger and then CompleteLedgerChain inside a Transaction
 * of its own.
 */
#include "billing/BillingLedger.h"

#include "billing/CustomerLedger.h"
#include "billing/PaymentSlips.h"
#include "framework/Calendar.h"
#include "framework/Context.h"
#include "store/Normalisers.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>

namespace {

void checkMonthKey(int monthKey)
{
    // The ledger has thirteen month rows, keys 0..12, matching the LedgerLines array; this check
    // runs before any Transaction is opened.
    if (monthKey < 0 || monthKey > 12)
        throw std::invalid_argument("month key outside 0..12");
}

void checkCustomer(Database &db, int customer)
{
    // A count of 0 throws, so callers that check inside their Transaction stop before any row is
    // written.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Tor WHERE Code = ?"), {customer}).toInt() == 0)
        throw std::invalid_argument("the customer does not exist");
}

// The office whose ledger the screen works on: the current office when the customer has
// rows there, else the first office with rows, else the current office (a new ledger).
int ledgerOffice(Context &ctx, int customer)
{
    const int office = ctx.settings.SalesOfficeCode;
    // The CASE ranks the current office's rows first and the rest by office code, so the first row
    // found decides; e.g. current office 3 with rows only in offices 1 and 2 gives 1, and no rows
    // at all gives 3.
    Statement q(ctx.YearDatabase,
                QStringLiteral("SELECT EigCode FROM TtoD WHERE TorCode = ? AND NouCode = 0 "
                               "ORDER BY CASE WHEN EigCode = ? THEN 0 ELSE 1 END, EigCode"));
    q.bindAll({customer, office});
    return q.step() ? q.column(0).toInt() : office;
}

// Writes one month row from a line (added when missing).
class LineWriter
{
public:
    // Both statements are prepared once and reused for every month key written, which is why write
    // resets each one after it runs.
    LineWriter(Database &db, int customer, int office)
        : m_customer(customer)
        , m_office(office)
        , m_update(db, QStringLiteral("UPDATE TtoD SET Zenkaigaku = ?, Gaku = ?, HGaku = 0, NGaku = 0, KGaku = 0, "
                                      "Zeigaku = ?, KTotal = ?, Genkin = ?, Kogite = 0, Furikomi = 0, Tegata = 0, "
                                      "Sousai = 0, Chousei = 0, NTotal = ?, Point = 0 "
                                      "WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"))
        , m_insert(db, QStringLiteral("INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, "
                                      "NGaku, KGaku, Zeigaku, KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, "
                                      "Chousei, NTotal, Point) "
                                      "VALUES (?, 0, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, 0, 0, 0, 0, 0, ?, 0)"))
    {
    }

    void write(int monthKey, const LedgerLine &line)
    {
        // The binding order follows the placeholders: Gaku goes to both Gaku and KTotal, and
        // NTotal to both Genkin and NTotal, so all sales are held as one kind and all receipts as
        // cash.
        m_update.bindAll({line.Zenkaigaku, line.Gaku, line.Zeigaku, line.Gaku, line.NTotal, line.NTotal, m_customer,
                          m_office, monthKey});
        const int changed = m_update.run();
        m_update.reset();
        // A count above 0 means the month row existed; only a missing row falls through to the
        // insert.
        if (changed > 0)
            return;
        m_insert.bindAll({m_customer, m_office, monthKey, line.Zenkaigaku, line.Gaku, line.Zeigaku, line.Gaku,
                          line.NTotal, line.NTotal});
        m_insert.run();
        m_insert.reset();
    }

private:
    int m_customer;
    int m_office;
    Statement m_update;
    Statement m_insert;
};

} // namespace

LedgerLineTotals RecalcLine(const LedgerLine &line)
{
    // Both figures come from the line alone; nothing is read from the store.
    return {line.charges(), line.closing()};
}

QDate LedgerPaymentDate(const Context &ctx, int monthKey)
{
    // The month key is turned into a calendar year and month through the operating settings; day
    // 31 is passed for every month to ask for the month's end.
    return BillingPeriodEnd(CalendarYearOfMonthKey(monthKey, ctx.settings),
                            CalendarMonthOfMonthKey(monthKey, ctx.settings), 31);
}

BillingLedgerView ReadBillingLedger(Context &ctx, int customer)
{
    Database &db = ctx.YearDatabase;
    BillingLedgerView view;
    {
        Statement q(db, QStringLiteral("SELECT Namae FROM Tor WHERE Code = ?"));
        q.bind(1, customer);
        // An unknown code returns with customerFound false and every other field at its default;
        // no ledger query runs.
        if (!q.step())
            return view;
        view.customerFound = true;
        view.name = NullToEmpty(q.column(0)).trimmed();
    }
    {
        // The sales of every kind and the receipts of every kind, as a save writes them back.
        Statement q(db, QStringLiteral("SELECT Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, Genkin, Kogite, "
                                       "Furikomi, Tegata, Sousai, Chousei FROM TtoD "
                                       "WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"));
        // Only the office ledgerOffice picks is read here, while the slip sums below span every
        // office.
        q.bindAll({customer, ledgerOffice(ctx, customer)});
        while (q.step()) {
            const int k = q.column(0).toInt();
            // Rows with a Getudo outside 0..12 have no slot in the thirteen-entry arrays and are
            // skipped.
            if (k < 0 || k > 12)
                continue;
            view.rowStored[k] = true;
            LedgerLine &line = view.lines[k];
            line.monthKey = k;
            line.Zenkaigaku = q.column(1).toCurrency();
            // The four sales kinds are folded into one figure; e.g. Gaku 1000, HGaku 200, NGaku 0,
            // KGaku 50 gives 1250, which SaveLedger writes back as Gaku alone.
            line.Gaku = q.column(2).toCurrency() + q.column(3).toCurrency() + q.column(4).toCurrency()
                        + q.column(5).toCurrency();
            line.Zeigaku = q.column(6).toCurrency();
            // Columns 7..12 are the six receipt kinds, Genkin through Chousei, summed into NTotal.
            for (int i = 7; i <= 12; ++i)
                line.NTotal += q.column(i).toCurrency();
        }
    }
    {
        // There is no office filter, so each sum covers the slips of every office; a month without
        // slips keeps an empty value rather than 0.
        Statement q(db, QStringLiteral("SELECT Getudo, SUM(Ngaku) FROM Dny WHERE TorCode = ? GROUP BY Getudo"));
        q.bind(1, customer);
        while (q.step()) {
            const int k = q.column(0).toInt();
            if (k >= 0 && k <= 12)
                view.paymentSums[k] = q.column(1).toCurrency();
        }
    }
    {
        Statement q(db, QStringLiteral("SELECT Getudo, Zan FROM SyokiZan WHERE TorCode = ?"));
        q.bind(1, customer);
        // Only the first SyokiZan row is read; without one, openingMonth stays empty.
        if (q.step()) {
            view.openingMonth = q.column(0).toInt();
            view.openingBalance = q.column(1).toCurrency();
        }
    }
    return view;
}

void SaveLedger(Context &ctx, int customer, const LedgerLines &lines)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    checkCustomer(db, customer);
    const int office = ledgerOffice(ctx, customer);
    LineWriter writer(db, customer, office);
    // The index k is used as the row's month key; the lines' own monthKey fields are not
    // consulted.
    for (int k = 0; k <= 12; ++k)
        writer.write(k, lines[k]);

    const OperatingSettings &s = ctx.settings;
    // A FiscalEndMonth outside 1..12 falls back to key 12; e.g. FiscalEndMonth 3 takes the closing
    // balance of lines[3].
    const int end = s.FiscalEndMonth >= 1 && s.FiscalEndMonth <= 12 ? s.FiscalEndMonth : 12;
    const Currency balance = lines[end].closing();
    // The header row is updated when present; otherwise it is built from the Tor row with kind 1
    // named 通常, destination 0 and the fiscal year, and the checkCustomer call above ensures that
    // Tor row exists.
    if (db.execute(QStringLiteral("UPDATE Tto SET Zan = ? WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"),
                   {balance, customer, office})
        == 0) {
        db.execute(QStringLiteral("INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, SeiFlag, "
                                  "Nendo, Zan, Sime, EigCode) "
                                  "SELECT Code, Namae, 1, ?, 0, ' ', 0, ?, ?, Sime, ? FROM Tor WHERE Code = ?"),
                   {QStringLiteral("通常"), s.FiscalYear, balance, office, customer});
    }
    tx.commit();
}

void RecomputeBalances(Context &ctx, int customer, const LedgerLines &lines)
{
    Transaction tx(ctx.YearDatabase);
    SaveLedger(ctx, customer, lines);
    // The chain is completed in the same office that SaveLedger just wrote, from the rows it
    // wrote.
    CompleteLedgerChain(ctx, customer, ledgerOffice(ctx, customer));
    tx.commit();
}

void ReplaceMonthPayments(Context &ctx, int customer, int monthKey, Currency amount)
{
    checkMonthKey(monthKey);
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    checkCustomer(db, customer);
    // The month's slips of every office are removed, not only the current office's, before the
    // replacement is numbered from the current office's counter.
    db.execute(QStringLiteral("DELETE FROM Dny WHERE TorCode = ? AND Getudo = ?"), {customer, monthKey});
    // An amount of 0 only deletes, leaving the month without slips.
    if (!amount.isZero()) {
        PaymentWriter writer(db, ctx.settings.SalesOfficeCode);
        PaymentSlip slip;
        slip.customer = customer;
        slip.monthKey = monthKey;
        slip.date = LedgerPaymentDate(ctx, monthKey);
        slip.kind = 1; // cash
        slip.amount = amount;
        slip.customerClass = ctx.settings.CustomerClass;
        writer.write(slip);
        writer.finish();
    }
    tx.commit();
}

void EnterOpeningBalance(Context &ctx, int customer, int monthKey, const LedgerLine &line)
{
    checkMonthKey(monthKey);
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    checkCustomer(db, customer);
    // SyokiZan is matched by customer alone, so an existing row moves to the new month key; only
    // when none exists is one added.
    if (db.execute(QStringLiteral("UPDATE SyokiZan SET Getudo = ?, Zan = ? WHERE TorCode = ?"),
                   {monthKey, line.Zenkaigaku, customer})
        == 0)
        db.execute(QStringLiteral("INSERT INTO SyokiZan (TorCode, Getudo, Zan) VALUES (?, ?, ?)"),
                   {customer, monthKey, line.Zenkaigaku});
    // The month row goes into the same office ledger that the screen reads.
    LineWriter writer(db, customer, ledgerOffice(ctx, customer));
    writer.write(monthKey, line);
    tx.commit();
}

void DeleteOpeningBalance(Context &ctx, int customer)
{
    Database &db = ctx.YearDatabase;
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM SyokiZan WHERE TorCode = ?"), {customer});
    tx.commit();
}
