/*
 * Writes Dny payment slips and books them as ledger receipts. PaymentWriter numbers each new slip
 * from the office's counter. It inserts slips either one at a time through a prepared statement or
 * many at once with InsertRows; finish() must then raise the counter in the same transaction.
 * BookPayments writes its whole batch first. Only then does it load, post into and write back the
 * customers' ledgers, so the postings see the new slips.
 */
#include "billing/PaymentSlips.h"

#include "billing/CustomerLedger.h"
#include "billing/PaymentKinds.h"
#include "store/Normalisers.h"
#include "store/WorkTables.h"

namespace {

const QString insertHead = QStringLiteral("INSERT INTO Dny (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, NouCode, "
                                          "TbnCode, TanCode, Kubun, Ngaku, Chousei, Nkei, Nnaiyo, NNo, ZeiCode)");
// appendRow adds exactly this many values per slip, in insertHead's column order, and writeAll
// reserves and inserts by this width.
constexpr int columns = 16;

// The stored row of a new slip, in the columns of insertHead.
void appendRow(std::vector<Value> &values, int number, int office, const PaymentSlip &slip)
{
    values.insert(values.end(), {number, 1, office, slip.monthKey, Value(slip.date), slip.customer, 0,
                                 slip.customerClass, slip.staff, slip.kind, slip.amount, 0, 0,
                                 EmptyToSpace(slip.note), 0, 0});
}

} // namespace

PaymentWriter::PaymentWriter(Database &db, int office)
    : m_db(db)
    , m_office(office)
    , m_numbers(db, QStringLiteral("Dny"), office)
    , m_insert(db, insertHead + u" VALUES (?"_qs + u", ?"_qs.repeated(columns - 1) + u')')
    , m_amount(db, QStringLiteral("UPDATE Dny SET Ngaku = ? WHERE EigCode = ? AND Dno = ?"))
{
}

int PaymentWriter::write(const PaymentSlip &slip)
{
    const int number = m_numbers.take();
    std::vector<Value> row;
    appendRow(row, number, m_office, slip);
    m_insert.bindAll(row);
    m_insert.run();
    // Resetting after each run lets the same prepared statement be bound again for the next slip.
    m_insert.reset();
    return number;
}

void PaymentWriter::writeAll(const std::vector<PaymentSlip> &slips)
{
    std::vector<Value> rows;
    rows.reserve(slips.size() * columns);
    for (const PaymentSlip &slip : slips)
        appendRow(rows, m_numbers.take(), m_office, slip);
    InsertRows(m_db, insertHead, columns, rows);
    RefreshPlannerStatistics(m_db, {u"Dny"_qs});
}

void PaymentWriter::setAmount(int office, int number, Currency amount)
{
    // Bound in placeholder order: the new Ngaku, then EigCode and Dno of the row.
    m_amount.bindAll({amount, office, number});
    m_amount.run();
    m_amount.reset();
}

void PaymentWriter::finish()
{
    m_numbers.finish();
}

void BookPayments(Context &ctx, PaymentWriter &writer, const std::vector<PaymentSlip> &slips)
{
    writer.writeAll(slips);
    // The postings read the slips just written, so the book is read after them.
    CustomerLedger ledger(ctx);
    std::vector<CustomerLedger::LedgerKey> ledgers;
    for (const PaymentSlip &slip : slips)
        ledgers.push_back({slip.customer, writer.office()});
    ledger.LoadBook(ledgers, {});
    for (const PaymentSlip &slip : slips)
        ledger.PostCustomerMonth(slip.customer, slip.kind, ReceiptOf(slip.kind, slip.amount), slip.monthKey,
                                 writer.office(), 1);
    ledger.WriteBook();
}
