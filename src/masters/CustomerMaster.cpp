/*
 * Reads, checks, saves and deletes customers in table Tor, and proposes codes and route numbers
 * for new ones. CustomerColumns and customerOf share one column order, so the SELECT list and the
 * reading sequence must change together. SaveCustomer first normalises the debit account on a
 * copy, then writes every field through a Recordset inside one transaction, choosing add or edit
 * by whether the code is already stored. DeleteCustomer clears the dependent tables before the Tor
 * row, inside the same transaction.
 */
#include "masters/CustomerMaster.h"

#include "masters/EntryChecks.h"
#include "store/Database.h"
#include "store/Normalisers.h"
#include "store/PrivateFiles.h"
#include "store/Recordset.h"
#include "store/Statement.h"
#include "store/Transaction.h"

#include <stdexcept>

// Each query gives a Null scalar when no row matches, so one Dur or Dny row with the code is
// enough for true; the Dny query runs only when Dur has none.
bool CustomerHasSales(Database &db, long long code)
{
    return !db.scalar(u"SELECT 1 FROM Dur WHERE TorCode = ?"_qs, {code}).isNull()
           || !db.scalar(u"SELECT 1 FROM Dny WHERE TorCode = ?"_qs, {code}).isNull();
}

long long ProposeRouteNumber(Database &db, long long district)
{
    const Value highest = db.scalar(u"SELECT MAX(Seikyu) FROM Tor WHERE CkuCode = ?"_qs, {district});
    // A Null MAX means the district has no customers yet: a district whose highest Seikyu is 40
    // gives 50, an empty district gives 10.
    return (highest.isNull() ? 0 : highest.toInt64()) + 10;
}

long long NextCustomerCode(Database &db)
{
    const Value highest = db.scalar(u"SELECT MAX(Code) FROM Tor"_qs);
    // Codes up to 57 give 58; an empty table gives a Null MAX and so 1.
    return highest.isNull() ? 1 : highest.toInt64() + 1;
}

bool DeleteCustomer(Database &db, long long code)
{
    // The rows that hang on the customer go first; a customer code that is used again
    // later must not inherit a contract, a slip, a ledger row or an opening balance.
    static const char16_t *const dependents[] = {
        u"DELETE FROM PatTor WHERE TorCode = ?", u"DELETE FROM Dur WHERE TorCode = ?",
        u"DELETE FROM Dny WHERE TorCode = ?",    u"DELETE FROM Dud WHERE TorCode = ?",
        u"DELETE FROM Tto WHERE TorCode = ?",    u"DELETE FROM TtoD WHERE TorCode = ?",
        u"DELETE FROM SyokiZan WHERE TorCode = ?", u"DELETE FROM Nou WHERE TorCode = ?",
        u"DELETE FROM Rusu WHERE TorCode = ?",   u"DELETE FROM Rinji WHERE TorCode = ?",
    };
    // Every delete runs inside this one transaction, and commit is reached only after the Tor
    // delete, so the dependents and the customer go together.
    Transaction tx(db);
    for (const char16_t *sql : dependents)
        db.execute(QString::fromUtf16(sql), {code});
    // Only the Tor delete decides the result: a code with dependent rows but no Tor row still
    // loses those rows and returns false.
    const bool existed = db.execute(u"DELETE FROM Tor WHERE Code = ?"_qs, {code}) > 0;
    tx.commit();
    return existed;
}

QString CheckCustomerNumber(CustomerNumberField field, const QString &typed)
{
    // The label names the field in the message, min and max bound a whole number, and amount sends
    // the field to CheckAmount, so an amount rule's min and max of 0 are never read.
    struct Rule
    {
        const char16_t *label;
        long long min, max;
        const char16_t *picture; // nullptr: a text field holding a number
        bool amount;
    };
    // The table is indexed by the enum's value, so its rows must stay in the order of
    // CustomerNumberField: Code, Rank, ClosingDay, CollectionDay, CreditLimit, BankCode, Route.
    static const Rule rules[] = {
        {u"コード", 0, Int32Max, u"#######", false},
        {u"ランク", 0, 5, u"##", false},
        {u"請求締日", 0, 31, nullptr, false},
        {u"回収日", Int16Min, Int16Max, u"##", false},
        {u"月額最大売掛金", 0, 0, u"###,###,##0", true},
        {u"振込先銀行コード", Int16Min, Int16Max, u"#", false},
        {u"順路番号", Int32Min, Int32Max, u"######", false},
    };
    const Rule &r = rules[static_cast<int>(field)];
    const QString label = QString::fromUtf16(r.label);
    const QString picture = r.picture ? QString::fromUtf16(r.picture) : QString();
    if (r.amount)
        return CheckAmount(typed, label, picture);
    return CheckWholeNumber(typed, label, r.min, r.max, picture);
}

std::optional<CustomerProblem> CheckCustomerRank(double rank)
{
    // Taking a double lets a fraction be judged: 5.5 is above 5 and refused, while 4.5 passes.
    if (rank < 0 || rank > 5)
        return CustomerProblem{CustomerProblem::Rank, u"ランクは 0 から 5 までの数字で入れて下さい。"_qs};
    return std::nullopt;
}

std::optional<CustomerProblem> CheckCustomerRecord(const CustomerRecord &customer)
{
    // The checks run in a fixed order and the first failure is returned, so a record missing both
    // its closing day and its class reports only the closing day. A class or district counts as
    // missing when its optional is empty, not when it holds 0.
    if (customer.Sime == 0)
        return CustomerProblem{CustomerProblem::ClosingDay, u"締日が記入されてません。"_qs};
    if (!customer.TbnCode)
        return CustomerProblem{CustomerProblem::Class, u"分類コードが設定されていません。"_qs};
    if (!customer.CkuCode)
        return CustomerProblem{CustomerProblem::District, u"地区コードが設定されていません。"_qs};
    return CheckCustomerRank(static_cast<double>(customer.RCode));
}

std::optional<CustomerProblem> NormaliseCustomerDebit(CustomerRecord &customer)
{
    // NormaliseBankAccount is handed the record's own debit account by reference; when it refuses,
    // its message and field are carried over unchanged into the customer problem.
    if (const std::optional<BankAccountProblem> problem = NormaliseBankAccount(customer.debit))
        return CustomerProblem{CustomerProblem::Debit, problem->message, problem->field};
    return std::nullopt;
}

CustomerSaved SaveCustomer(Database &db, const CustomerRecord &typed, RecordMode mode)
{
    // The copy lets normalisation alter the debit account without touching the caller's record; a
    // refused account throws before the transaction opens, so nothing is written.
    CustomerRecord customer = typed;
    if (const std::optional<CustomerProblem> problem = NormaliseCustomerDebit(customer))
        throw std::invalid_argument(problem->message.toStdString());
    CustomerSaved result;
    Transaction tx(db);
    result.code = customer.Code;
    Recordset rs(db, u"SELECT * FROM Tor WHERE Code = ?"_qs, {customer.Code});
    // Three cases: a New record whose code is already stored is added under NextCustomerCode and
    // flagged renumbered; any code not stored is added as typed; a stored code in any other mode
    // is edited in place.
    if (mode == RecordMode::New && !rs.eof()) {
        result.code = NextCustomerCode(db);
        result.renumbered = true;
        rs.addNew();
    } else if (rs.eof()) {
        rs.addNew();
    } else {
        rs.edit();
    }
    auto text = [&rs](const char16_t *field, const QString &value) {
        rs.setField(QString::fromUtf16(field), EmptyToSpace(value));
    };
    auto number = [&rs](const char16_t *field, long long value) { rs.setField(QString::fromUtf16(field), value); };
    number(u"Code", result.code);
    // An empty class or district stores 0, which customerOf reads back as none chosen.
    number(u"TbnCode", customer.TbnCode.value_or(0));
    text(u"kana", customer.kana);
    text(u"Namae", customer.Namae);
    text(u"Tenmei", customer.Tenmei);
    text(u"Ryaku", customer.Ryaku);
    number(u"ChiCode", customer.ChiCode);
    text(u"Ttantou", customer.Ttantou);
    number(u"KeishoCode", customer.KeishoCode);
    text(u"Tel", customer.Tel);
    text(u"Fax", customer.Fax);
    text(u"Yubin", customer.Yubin);
    text(u"Addr1", customer.Addr1);
    text(u"Addr2", customer.Addr2);
    number(u"TanCode", customer.TanCode);
    number(u"RCode", customer.RCode);
    number(u"Zeituuchi", customer.Zeituuchi);
    number(u"HsuType", customer.HsuType);
    number(u"Hsu", customer.Hsu);
    number(u"Sime", customer.Sime);
    number(u"Shicode", customer.Shicode);
    number(u"KTuki", customer.KTuki);
    number(u"KHi", customer.KHi);
    rs.setField(u"UMax"_qs, customer.UMax);
    number(u"CkuCode", customer.CkuCode.value_or(0));
    number(u"Seikyu", customer.Seikyu);
    number(u"BankCode", customer.BankCode);
    const BankAccount &a = customer.debit;
    text(u"FkGinko", a.bank);
    text(u"FkGinkoMei", a.bankName);
    text(u"FkShiten", a.branch);
    text(u"FkShitenMei", a.branchName);
    number(u"FkShurui", a.kind);
    text(u"FkKoza", a.number);
    text(u"FkMeigi", a.holder);
    text(u"FkKokyaku", a.customerNumber);
    rs.update();
    tx.commit();
    KeepStoreToOwner(db);
    return result;
}

namespace {

// The order here is the order customerOf reads: 27 Tor columns, then the debit account columns
// from BankAccountColumns.
const QString CustomerColumns = u"SELECT Code, TbnCode, kana, Namae, Tenmei, Ryaku, ChiCode, Ttantou, KeishoCode, Tel,"
                                " Fax, Yubin, Addr1, Addr2, TanCode, RCode, Zeituuchi, HsuType, Hsu, Sime, Shicode,"
                                " KTuki, KHi, UMax, CkuCode, Seikyu, BankCode, "_qs
                                + BankAccountColumns(true) + u" FROM Tor"_qs;

CustomerRecord customerOf(const Statement &st)
{
    // i is the next column index, advanced by each helper, so the reads below must follow
    // CustomerColumns exactly; after BankCode it is 27, the first bank account column.
    int i = 0;
    auto text = [&st, &i] { return NullToEmpty(st.column(i++)); };
    auto number = [&st, &i] { return st.column(i++).toInt64(); };
    auto chosen = [&st, &i]() -> std::optional<int> {
        const int v = st.column(i++).toInt();
        return v == 0 ? std::nullopt : std::optional<int>(v);
    };
    CustomerRecord c;
    c.Code = number();
    c.TbnCode = chosen();
    c.kana = text();
    c.Namae = text();
    c.Tenmei = text();
    c.Ryaku = text();
    c.ChiCode = static_cast<int>(number());
    c.Ttantou = text();
    c.KeishoCode = static_cast<int>(number());
    c.Tel = text();
    c.Fax = text();
    c.Yubin = text();
    c.Addr1 = text();
    c.Addr2 = text();
    c.TanCode = static_cast<int>(number());
    c.RCode = number();
    c.Zeituuchi = static_cast<int>(number());
    c.HsuType = static_cast<int>(number());
    c.Hsu = static_cast<int>(number());
    c.Sime = number();
    c.Shicode = static_cast<int>(number());
    c.KTuki = static_cast<int>(number());
    c.KHi = number();
    c.UMax = st.column(i++).toCurrency();
    c.CkuCode = chosen();
    c.Seikyu = number();
    c.BankCode = number();
    c.debit = ReadBankAccount(st, i, true);
    return c;
}

} // namespace

std::optional<CustomerRecord> ReadCustomerRecord(Database &db, long long code)
{
    Statement st = db.prepare(CustomerColumns + u" WHERE Code = ?"_qs);
    st.bind(1, code);
    if (!st.step())
        return std::nullopt;
    return customerOf(st);
}

std::vector<CustomerRecord> ReadCustomerRecords(Database &db)
{
    Statement st = db.prepare(CustomerColumns + u" ORDER BY Code"_qs);
    std::vector<CustomerRecord> all;
    while (st.step())
        all.push_back(customerOf(st));
    return all;
}

QString CompanyAccountOfBank(Database &db, long long bankCode)
{
    // Codes outside 1 to 4, including the 0 that means no account, return an empty string without
    // a query; bank code 3 reads column koza3.
    if (bankCode < 1 || bankCode > 4)
        return QString();
    // The column name comes from the number 1..4, never from the typed text.
    return NullToEmpty(db.scalar(u"SELECT koza"_qs + QString::number(bankCode) + u" FROM Com"_qs)).trimmed();
}
