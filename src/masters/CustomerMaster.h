#pragma once

#include "framework/RecordMode.h"
#include "store/Currency.h"

#include <QString>
#include <optional>
#include <vector>

class Database;

// The business rules of the customer master (table Tor).

// A customer as the customer screen saves it: the columns of Tor the screen edits. A list
// with nothing chosen is nothing (the class and the district must be chosen); the other
// lists store 0 then.
struct CustomerRecord
{
    long long Code = 0;
    std::optional<int> TbnCode; // customer class
    QString kana, Namae, Tenmei, Ryaku;
    int ChiCode = 0;            // status
    QString Ttantou;            // contact person
    int KeishoCode = 0;         // honorific
    QString Tel, Fax, Yubin, Addr1, Addr2;
    int TanCode = 0;            // staff
    long long RCode = 0;        // price level 0..5
    int Zeituuchi = 0, HsuType = 0, Hsu = 0;
    long long Sime = 0;         // closing day 1..31
    int Shicode = 0, KTuki = 0; // collection method and month
    long long KHi = 0;          // collection day
    Currency UMax;              // credit limit per month
    std::optional<int> CkuCode; // district
    long long Seikyu = 0;       // route number
    long long BankCode = 0;     // the company account 1..4 payments go to (0 none)

    bool operator==(const CustomerRecord &) const = default;
};

// A customer that cannot be saved: the field at fault and the operator's message.
struct CustomerProblem
{
    enum Field { ClosingDay, Class, District, Rank };
    Field field = ClosingDay;
    QString message;
};

// The number fields of a customer, each with the rule the customer screen checks as the
// cursor leaves the field and before a save (the import of a customer file checks the same):
// the range the business or the column allows, and the picture the field shows it with.
enum class CustomerNumberField { Code, Rank, ClosingDay, CollectionDay, CreditLimit, BankCode, Route };

// "" when the typed number may be stored in the field, else the operator's message naming
// the field by its label ("請求締日は0～31の範囲で入力してください。", "順路番号の桁数が多すぎます。").
QString CheckCustomerNumber(CustomerNumberField field, const QString &typed);

// The price level (rank) as typed: 0 to 5, a fraction above 5 counting as beyond.
std::optional<CustomerProblem> CheckCustomerRank(double rank);

// The rules a customer must meet before it is saved, in the order the screen asks them: a
// closing day ("締日が記入されてません。"), a class, a district, a price level of 0 to 5.
std::optional<CustomerProblem> CheckCustomerRecord(const CustomerRecord &customer);

// The stored customer as the screen shows it (texts with Null read as ""; a class or district
// of 0 as none chosen), or nothing when there is no customer with the code.
std::optional<CustomerRecord> ReadCustomerRecord(Database &db, long long code);
// Every stored customer the same way, in code order.
std::vector<CustomerRecord> ReadCustomerRecords(Database &db);

// What a save did: the code the customer was saved under, and whether that is not the code
// typed.
struct CustomerSaved
{
    long long code = 0;
    bool renumbered = false;
};

// Saves the customer in one transaction. New: a code taken meanwhile (another window saved
// it) moves on to NextCustomerCode. Edit: the customer with the code is changed, added when
// it is gone meanwhile. A list with nothing chosen stores 0. The save does not ask
// CheckCustomerRecord: the screen asks it on the keys that check (the customer screen's save
// button saves what is typed as it stands, as it always has).
CustomerSaved SaveCustomer(Database &db, const CustomerRecord &customer, RecordMode mode);

// The company account (Com.koza1..koza4) that a customer's bank code 1..4 names, trimmed;
// "" for any other code.
QString CompanyAccountOfBank(Database &db, long long bankCode);

// True when the customer has a slip header (Dur) or a payment (Dny).
bool CustomerHasSales(Database &db, long long code);

// The route number proposed for a customer of the district: 10 more than the highest route
// number of the district's customers, 10 when the district has none.
long long ProposeRouteNumber(Database &db, long long district);

// One more than the highest customer code, 1 for an empty table: the code a new customer
// takes when the typed one is taken.
long long NextCustomerCode(Database &db);

// Deletes the customer and everything of it: contract lines (PatTor), slip headers and
// lines (Dur, Dud), payments (Dny), the ledger (Tto, TtoD), the opening balance (SyokiZan)
// and the delivery destinations (Nou), then the customer (Tor), all in one transaction.
// Returns true when the customer row existed. A store failure throws StoreError and
// deletes nothing.
bool DeleteCustomer(Database &db, long long code);
