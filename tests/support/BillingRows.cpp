/*
 * Test helpers that put billing rows straight into the store with Database::execute and read
 * results back with Database::scalar. The add functions fill Tor, Hin, Pat and PatTor and the slip
 * tables Dur, Dud and Dny, setting the columns the tests don't vary to fixed blanks or zeros.
 * ledger, hasHeader and headerBalance read the rows in TtoD and Tto for one customer with NouCode
 * 0 in one office.
 */
#include "support/BillingRows.h"

#include "store/Database.h"

namespace BillingRows {

Currency yen(long long amount)
{
    return Currency::fromYen(amount);
}

void addCustomer(Database &db, const Customer &c)
{
    // kana is the same fixed text for every customer, so tests can't use it to tell customers
    // apart.
    db.execute(u"INSERT INTO Tor (Code, TbnCode, Namae, Sime, Zeituuchi, HsuType, Hsu, RCode, TanCode, kana) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs,
               {c.code, c.classCode, c.name, c.closingDay, c.taxNotice, c.fractionUnit, c.rounding, c.priceLevel,
                c.staff, u"ﾔﾏﾀﾞ"_qs});
}

void addProduct(Database &db, const QString &code, const QString &name, Currency teika, Currency uri1, Currency uri2,
                Currency uri3, Currency uri4, Currency uri5, int unit)
{
    // Ryaku repeats the name and Kana is a single blank; the five Uri prices follow Teika in the
    // order given.
    db.execute(u"INSERT INTO Hin (Code, Namae, Ryaku, Kana, TniCode, Teika, Uri1, Uri2, Uri3, Uri4, Uri5) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs,
               {code, name, name, u" "_qs, unit, teika, uri1, uri2, uri3, uri4, uri5});
}

void addPattern(Database &db, int code, const QString &kohaiType)
{
    db.execute(u"INSERT INTO Pat (Code, KohaiType) VALUES (?, ?)"_qs, {code, kohaiType});
}

void addContract(Database &db, int customer, int torNo, const QString &product, int pattern, const QString &keiyaku,
                 int zeiFlag)
{
    db.execute(u"INSERT INTO PatTor (TorCode, TorNo, HinCode, ZeiFlag, PatCode, Keiyaku) VALUES (?, ?, ?, ?, ?, ?)"_qs,
               {customer, torNo, product, zeiFlag, pattern, keiyaku});
}

void addPlaceholderContract(Database &db, int customer)
{
    // Only TorCode is set, and every other PatTor column takes its default.
    db.execute(u"INSERT INTO PatTor (TorCode) VALUES (?)"_qs, {customer});
}

void addSlip(Database &db, int dno, int customer, const QDate &day, int office, int kubun)
{
    // NouCode, TbnCode, TanCode, TakCode, SNo, Koguchi and Point are fixed at 0, and Tekiyo at a
    // blank.
    db.execute(u"INSERT INTO Dur (Dno, EigCode, Hizuke, TorCode, NouCode, Kubun, TbnCode, TanCode, TakCode, SNo, "
               "Koguchi, Tekiyo, Point) VALUES (?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, ' ', 0)"_qs,
               {dno, office, day, customer, kubun});
}

void addSlipLine(Database &db, int dno, int eda, int customer, int monthKey, Currency amount, int zeiFlag,
                 Currency lineTax, int kind, int office, int quantity)
{
    // Each line has a fixed date, fixed HinCode and SizCode, and ThiFlag -1. amount is bound to
    // both UTanka and UGaku, quantity to Suu, and Zeiritu is copied from Com at insert time, which
    // setLineRate can overwrite afterwards.
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, SizCode, HinNamae, "
               "SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, Zeigaku, ThiFlag, Zeiritu) "
               "VALUES (?, ?, ?, ?, '2010-06-01', ?, ?, '0000000000001', '0000000000000', ' ', ' ', 1, ?, 0, 0, "
               "?, ?, ?, ?, -1, (SELECT Zeiritu FROM Com))"_qs,
               {dno, eda, office, monthKey, customer, kind, quantity, amount, amount, zeiFlag, lineTax});
}

void setLineRate(Database &db, int dno, int eda, Currency rate, int office)
{
    db.execute(u"UPDATE Dud SET Zeiritu = ? WHERE EigCode = ? AND Dno = ? AND Eda = ?"_qs, {rate, office, dno, eda});
}

void addDelivery(Database &db, const Delivery &d)
{
    // e.g. 3 at 120 yen gives 360 for UGaku, while SGaku gets purchasePrice times quantity.
    const Currency amount = d.price * d.quantity;
    // A monthKey of 0 means none was given, and the month of the delivery day is used instead;
    // e.g. a June day gives Getudo 6.
    db.execute(u"INSERT INTO Dud (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, Kubun, HinCode, SizCode, HinNamae, "
               "SizNamae, TniCode, Suu, STanka, SGaku, UTanka, UGaku, ZeiFlag, Zeigaku, ThiFlag, Zeiritu) "
               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, '0000000000000', ' ', ' ', 1, ?, ?, ?, ?, ?, ?, ?, 0, "
               "(SELECT Zeiritu FROM Com))"_qs,
               {d.dno, d.eda, d.office, d.monthKey != 0 ? d.monthKey : d.day.month(), d.day, d.customer, d.product, d.quantity, d.purchasePrice,
                d.purchasePrice * d.quantity, d.price, amount, d.zeiFlag, d.tax});
}

void addDelivery(Database &db, int dno, int customer, const QDate &day, const QString &product, int quantity,
                 Currency price, Currency tax, int zeiFlag)
{
    // Only the given fields are set, so office, eda, monthKey and purchasePrice keep whatever
    // Delivery defaults to.
    Delivery d;
    d.dno = dno;
    d.customer = customer;
    d.day = day;
    d.product = product;
    d.quantity = quantity;
    d.price = price;
    d.tax = tax;
    d.zeiFlag = zeiFlag;
    addDelivery(db, d);
}

void setRoute(Database &db, int customer, int district, int route, int staff)
{
    db.execute(u"UPDATE Tor SET CkuCode = ?, Seikyu = ?, TanCode = ? WHERE Code = ?"_qs,
               {district, route, staff, customer});
}

void addPayment(Database &db, int dno, int customer, int monthKey, Currency amount, int kind, int office)
{
    // Each payment is written as Eda 1 on a fixed date, with amount in Ngaku and kind in Kubun.
    db.execute(u"INSERT INTO Dny (Dno, Eda, EigCode, Getudo, Hizuke, TorCode, NouCode, TbnCode, TanCode, Kubun, "
               "Ngaku, Chousei, Nkei, Nnaiyo, NNo, ZeiCode) "
               "VALUES (?, 1, ?, ?, '2010-06-25', ?, 0, 1, 0, ?, ?, 0, 0, ' ', 0, 0)"_qs,
               {dno, office, monthKey, customer, kind, amount});
}

void setOpeningBalance(Database &db, int customer, int monthKey, Currency amount)
{
    db.execute(u"INSERT INTO SyokiZan (TorCode, Getudo, Zan) VALUES (?, ?, ?)"_qs, {customer, monthKey, amount});
}

Currency ledger(Database &db, int customer, int monthKey, const QString &field, int office)
{
    // The field name is one of the test's own fixed names, checked against the table.
    static const QStringList fields = {u"Zenkaigaku"_qs, u"Gaku"_qs, u"HGaku"_qs, u"NGaku"_qs, u"KGaku"_qs,
                                       u"Zeigaku"_qs, u"KTotal"_qs, u"Genkin"_qs, u"Kogite"_qs, u"Furikomi"_qs,
                                       u"Tegata"_qs, u"Sousai"_qs, u"Chousei"_qs, u"NTotal"_qs, u"Point"_qs};
    // An unlisted name returns the raw value -1 without running a query, so only the listed names
    // are ever put into the SQL.
    if (!fields.contains(field))
        return Currency::fromRaw(-1);
    return db.scalar(u"SELECT "_qs + field
                         + u" FROM TtoD WHERE TorCode = ? AND NouCode = 0 AND EigCode = ? AND Getudo = ?"_qs,
                     {customer, office, monthKey})
        .toCurrency();
}

bool hasHeader(Database &db, int customer, int office)
{
    // True when at least one Tto row exists for the customer in that office with NouCode 0.
    return db.scalar(u"SELECT COUNT(*) FROM Tto WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"_qs,
                     {customer, office})
               .toInt()
        > 0;
}

Currency headerBalance(Database &db, int customer, int office)
{
    return db.scalar(u"SELECT Zan FROM Tto WHERE TorCode = ? AND NouCode = 0 AND EigCode = ?"_qs, {customer, office})
        .toCurrency();
}

int count(Database &db, const QString &sql, int param)
{
    // sql must take exactly one parameter, which is bound to param.
    return db.scalar(sql, {param}).toInt();
}

} // namespace BillingRows
