#include "billing/PaymentSlips.h"

#include "store/Normalisers.h"

PaymentWriter::PaymentWriter(Database &db, int office)
    : m_office(office)
    , m_numbers(db, QStringLiteral("Dny"), office)
    , m_insert(db, QStringLiteral("INSERT INTO Dny (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, NouCode, TbnCode, "
                                  "TanCode, Kubun, Ngaku, Chousei, Nkei, Nnaiyo, NNo, ZeiCode) "
                                  "VALUES (?, 1, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, 0, ?, 0, 0)"))
    , m_amount(db, QStringLiteral("UPDATE Dny SET Ngaku = ? WHERE EigCode = ? AND Dno = ?"))
{
}

int PaymentWriter::write(const PaymentSlip &slip)
{
    const int number = m_numbers.take();
    m_insert.bindAll({number, m_office, slip.monthKey, Value(slip.date), slip.customer, slip.customerClass, slip.staff,
                      slip.kind, slip.amount, EmptyToSpace(slip.note)});
    m_insert.run();
    m_insert.reset();
    return number;
}

void PaymentWriter::setAmount(int office, int number, Currency amount)
{
    m_amount.bindAll({amount, office, number});
    m_amount.run();
    m_amount.reset();
}

void PaymentWriter::finish()
{
    m_numbers.finish();
}
