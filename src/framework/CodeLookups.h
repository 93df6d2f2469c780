#pragma once

#include "store/Currency.h"

#include <QString>

class Database;

// The small code-to-name lookups of the screens and reports. Each runs one query on the
// year database with the code bound as a parameter, reads the first row and lets it go.
// A missing code gives the documented answer ("NoMatch", " ", 0 or -1) instead of an
// error; a store failure throws StoreError.
namespace CodeLookups {

// The answer of CodeName, ProductName and ProductShortName for a code that does not exist.
inline const QString NoMatch = QStringLiteral("NoMatch");

// The store's spelling of a code table's name (one with Code and Namae columns), for use in
// a statement's text; throws std::invalid_argument for any other name.
QString checkedCodeTable(const QString &table);

// Namae of the row of a code table ("Tan", "Cku", "Chi", "Tbn", "Tni", "Eig", "Tor", "Pat"...)
// with that code; "" when the name is Null; NoMatch when there is no such row.
// The table must be one of the store's tables with a Namae column (std::invalid_argument otherwise).
QString CodeName(Database &db, const QString &table, long long code);

// Product lookups by the stored product code (ProductCodeKey form, e.g. "0000000000123").
QString ProductName(Database &db, const QString &productCode);      // Namae, or NoMatch
QString ProductShortName(Database &db, const QString &productCode); // Ryaku, or NoMatch
int ProductUnit(Database &db, const QString &productCode);          // TniCode, or 0
Currency ProductPurchasePrice(Database &db, const QString &productCode); // STeika, or 0

// ZeiFlag of the customer's first contract line (in line order) for the product; 0 when none.
int ContractTaxFlag(Database &db, long long customer, const QString &productCode);

// The customer's closing day Sime; 0 for a missing customer.
int CustomerClosingDay(Database &db, long long customer);

// The name behind a code of kind "Hin" (stored product code), "Tor" (customer number) or
// "Pat" (pattern number; the answer is the pattern's KohaiType). " " when there is no row
// or the kind is none of these. Numbers are read from the text with NumVal.
QString NameOf(Database &db, const QString &kind, const QString &code);

// The destination's name followed by its shop name, trimmed and cut to 20 characters;
// " " when both are empty or the destination does not exist.
QString DestinationName(Database &db, long long customer, long long destination);

struct CustomerHeader
{
    QString customerName = QStringLiteral(" ");
    int classCode = 0;
    QString className = QStringLiteral(" ");
    int closingDay = 0;
};

// Name, class code, class name and closing day of a customer; " ", 0, " ", 0 when missing.
CustomerHeader CustomerHeaderInfo(Database &db, long long customer);

// The stored code when the customer / pattern exists, -1 otherwise.
long long CustomerCodeIfExists(Database &db, long long customer);
long long PatternCodeIfExists(Database &db, long long pattern);

} // namespace CodeLookups
