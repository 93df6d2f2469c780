#pragma once

#include "framework/SlipCounters.h"
#include "store/Currency.h"
#include "store/Statement.h"

#include <QDate>
#include <QString>
#include <vector>

class Database;
struct Context;

// One payment slip (a Dny row) as the office books it.
struct PaymentSlip
{
    int customer = 0;      // TorCode
    int monthKey = 0;      // Getudo: the month whose invoice the payment is against
    QDate date;            // Hizuke
    int kind = 0;          // Kubun: the payment kind (PaymentKinds)
    Currency amount;       // Ngaku
    int staff = 0;         // TanCode
    int customerClass = 0; // TbnCode
    QString note;          // Nnaiyo; empty is stored as one blank
};

// The one writer of payment slips: the automatic payment, the billing ledger screen and the
// invoice screen's payment correction all write Dny rows through it. New slips of an office
// are numbered from its counter Eig.DnyNo (SlipNumberTaker); destination, line number and
// the other amounts are 0. It writes inside the caller's transaction; finish() raises the
// counter and belongs in the same transaction. Store failures throw StoreError.
class PaymentWriter
{
public:
    PaymentWriter(Database &db, int office);

    // Writes a new slip of the office; returns its number.
    int write(const PaymentSlip &slip);
    // Writes new slips of the office numbered in their order, many to a statement (a run).
    void writeAll(const std::vector<PaymentSlip> &slips);
    // Sets the amount of a stored slip (office, number).
    void setAmount(int office, int number, Currency amount);
    void finish();

    int office() const { return m_office; }
    int firstNumber() const { return m_numbers.firstNumber(); }
    int nextNumber() const { return m_numbers.nextNumber(); }

private:
    Database &m_db;
    int m_office;
    SlipNumberTaker m_numbers;
    Statement m_insert;
    Statement m_amount;
};

// A run's payments (the automatic payment, a debit result): writes the new slips of the
// writer's office (writeAll) and posts each into its customer's ledger of that office as a
// receipt of its kind in its month, the ledgers read and written back at once. At most one
// slip a customer: a month row a posting adds opens with the customer's latest slip of the
// month, which is then this one. Inside the caller's transaction.
void BookPayments(Context &ctx, PaymentWriter &writer, const std::vector<PaymentSlip> &slips);
