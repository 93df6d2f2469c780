/*
 * Writes invoice test rows straight into the tables. A delivery reuses or adds the customer's slip
 * header for the day and appends a line priced and taxed by the program's tax rule. A ledger month
 * adds the header only when missing, then one month row.
 */
#include "support/InvoiceRows.h"

#include "billing/TaxRules.h"
#include "store/Database.h"
#include "store/Statement.h"

namespace InvoiceRows {

void deliver(Database &db, int dno, int customer, int monthKey, const QDate &day, const QString &product,
             int quantity, Currency unitPrice, int zeiFlag)
{
    // The lookup uses only customer and day, so a second delivery on the same day joins the
    // existing slip and the given dno is dropped.
    const Value existing = db.scalar(u"SELECT Dno FROM Dur WHERE TorCode = ? AND Hizuke = ? AND EigCode = 1"_qs,
                                     {customer, day});
    if (existing.isNull())
        db.execute(u"INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, TanCode, TakCode, SNo, "
                   "Koguchi, Tekiyo, Point) VALUES (?, 1, ?, ?, 0, 0, 0, 0, 0, 0, 0, ' ', 0)"_qs,
                   {dno, day, customer});
    else
        dno = existing.toInt();
    // Eda is one more than the slip's line count: a slip with two lines gets Eda 3.
    const int eda = db.scalar(u"SELECT COUNT(*) FROM Dud WHERE EigCode = 1 AND Dno = ?"_qs, {dno}).toInt() + 1;
    // The line's tax as the program makes it: the customer's tax rule at the company's rate.
    CustomerTaxRule rule;
    Statement c(db, u"SELECT Zeituuchi, HsuType, Hsu FROM Tor WHERE Code = ?"_qs);
    c.bind(1, customer);
    // When no Tor row exists, the default-constructed CustomerTaxRule is used.
    if (c.step())
        rule = {c.column(0).toInt(), c.column(1).toInt(), c.column(2).toInt(), false};
    const Currency rate = db.scalar(u"SELECT Zeiritu FROM Com"_qs).toCurrency();
    // For example, 3 units at 150 yen give 450; lineTax gets the flag, this amount and the company
    // rate.
    const Currency amount = unitPrice * quantity;
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, SizCode, HinNamae, "
               "SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, Zeigaku, ThiFlag, Zeiritu) "
               "VALUES (?, ?, 1, ?, ?, ?, 0, ?, '0000000000000', ' ', ' ', 1, ?, 0, 0, ?, ?, ?, ?, -1, ?)"_qs,
               {dno, eda, monthKey, day, customer, product, quantity, unitPrice, amount, zeiFlag,
                rule.lineTax(zeiFlag, amount, rate), rate});
}

void addLedgerMonth(Database &db, int customer, int monthKey, const LedgerMonth &m)
{
    // The header is added only when missing, so several months of one customer share a single
    // header row.
    if (db.scalar(u"SELECT COUNT(*) FROM Tto WHERE TorCode = ? AND NouCode = 0 AND EigCode = 1"_qs, {customer}).toInt()
        == 0)
        db.execute(u"INSERT INTO Tto (TorCode, TorNamae, TbnCode, TbnNamae, NouCode, NouNamae, Nendo, Zan, Sime, "
                   "EigCode) VALUES (?, ' ', 1, ' ', 0, ' ', 2010, 0, 31, 1)"_qs,
                   {customer});
    // KTotal is stored as Gaku + HGaku, so 1,000 and 200 give 1,200. NGaku, KGaku and the receipt
    // kinds other than Genkin stay 0.
    db.execute(u"INSERT INTO TtoD (TorCode, NouCode, EigCode, Getudo, Zenkaigaku, Gaku, HGaku, NGaku, KGaku, Zeigaku, "
               "KTotal, Genkin, Kogite, Furikomi, Tegata, Sousai, Chousei, NTotal, Point) "
               "VALUES (?, 0, 1, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, 0, 0, 0, 0, ?, 0)"_qs,
               {customer, monthKey, m.Zenkaigaku, m.Gaku, m.HGaku, m.Zeigaku, m.Gaku + m.HGaku, m.Genkin, m.NTotal});
}

} // namespace InvoiceRows
