#pragma once

#include "store/Currency.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

class Database;

// A customer's delivery contract lines (table PatTor): up to five lines, each one product
// delivered by a pattern over a contract period, taxed or not. TorNo is the screen line
// (1 to 5) the line was entered on. A customer shown on the settings screen without any
// line gets a placeholder row that carries only TorCode; the next save removes it.
//
// Store failures throw StoreError.
namespace DeliveryContracts {

constexpr int MaxLines = 5;

// What the settings screen shows of the customer.
struct Customer
{
    long long Code = 0;
    QString Namae, Yubin, Tel, Fax, Addr1, Addr2;
    long long CkuCode = 0;
    QString districtName;   // "" when the district does not exist
    int Shicode = 0;        // collection method
    int Sime = 0;           // closing day
    long long Seikyu = 0;   // route number
    int RCode = 0;          // price level
};

// A stored line.
struct Line
{
    int TorNo = 0;
    QString HinCode;   // stored form (ProductCodeKey)
    int ZeiFlag = 0;   // 0 taxed, 1 not
    int PatCode = 0;   // 0 when left blank
    QString Keiyaku;   // ContractPeriod::Keiyaku

    bool operator==(const Line &) const = default;
};

// A line as typed on the screen.
struct LineEntry
{
    QString product;   // as typed; blank: no line
    int taxChoice = 1; // the chosen entry: 1 "有" (taxed), 2 "無"; 0 when none is chosen
    QString pattern;   // as typed
    QString start;
    QString end;
};
using Entries = std::array<LineEntry, MaxLines>;

// The name of a collection method (Tor.Shicode) as the settings screen shows it: "集  金",
// "小切手", "振  込", "手  形", "相  殺", "調  整"; "" for any other code.
QString CollectionMethodName(int shicode);

std::optional<Customer> ReadCustomer(Database &db, long long code);
bool CustomerExists(Database &db, long long code);

// Every row of the customer in line order; rows without a line number (the placeholder)
// come last.
std::vector<Line> ReadLines(Database &db, long long customer);
// The lines the screen shows: the first five rows in line order, up to the first row
// without a product (the placeholder shows nothing).
std::vector<Line> ShownLines(Database &db, long long customer);

// Adds the placeholder row when the customer exists and has no row at all; true when added.
bool AddPlaceholderIfNoLines(Database &db, long long customer);

// The product behind a typed code: its name and its price at a price level (0 teika,
// 1..5 Uri1..Uri5; another level has no price). Nothing when there is no such product.
struct Product
{
    QString code; // stored form
    QString name;
    std::optional<Currency> price;
};
std::optional<Product> ReadProduct(Database &db, const QString &typedCode, int priceLevel);

// A problem with what was typed, for the screen to show and to put the cursor on.
struct EntryProblem
{
    enum Field { Customer, Product, Tax, Pattern, Start, End };
    int line = 0;      // 1..5; 0 for the customer
    Field field = Customer;
    QString message;   // the operator's message
};

// Checks the customer a save is for: a code must be typed ("戸配先コードを入力してください。")
// and name a customer that exists ("この戸配先は登録されていません。").
std::optional<EntryProblem> CheckCustomer(Database &db, const QString &typedCode);

// Checks the typed lines before a save: every line with a product names an existing product,
// a tax choice, an existing pattern (or none), and a storable period. Lines without a product
// are skipped.
std::optional<EntryProblem> CheckEntries(Database &db, const Entries &entries);
// The same checks for one field of line 1..5, as the cursor leaves it.
std::optional<EntryProblem> CheckProduct(Database &db, int line, const QString &typedProduct);
std::optional<EntryProblem> CheckPattern(Database &db, int line, const QString &typedPattern);

// The tax choice that shows a stored ZeiFlag (0 taxed: 1 "有", 1 not: 2 "無").
int TaxChoiceOf(int zeiFlag);

// Why a customer's price level (RCode) gives its contract lines no price, or "" when it is
// one of 0..5.
QString PriceLevelProblem(int priceLevel);

// The rows a save writes: one per typed line with a product, keeping its screen number.
std::vector<Line> LinesFromEntries(const Entries &entries);

// Replaces every row of the customer (the placeholder too) by the given lines, in one
// transaction: after a failure the old rows are all still there.
void RewriteCustomerLines(Database &db, long long customer, const std::vector<Line> &lines);

// Deletes the customer's lines of one product (stored code) and numbers the remaining shown
// lines 1, 2, 3 ... in their order, in one transaction. Returns the lines deleted.
int DeleteProductLines(Database &db, long long customer, const QString &productCode);

} // namespace DeliveryContracts
