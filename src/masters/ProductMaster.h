#pragma once

#include "store/Currency.h"

#include <QString>
#include <optional>

class Database;

// The business rules of the product master (table Hin). Product codes are kept in their
// stored form (ProductCodeKey: an all-digit code left-padded with "0" to 13 characters)
// and shown without the leading zeros (StripLeadingZeros).

// The code as typed, trimmed; a 13-character code whose last character is "*" gets its
// EAN-13 (JAN) check digit in place of the "*" ("490123456789*" -> "4901234567894").
// A code whose first twelve characters are not all digits keeps its "*".
QString CompleteJanCode(const QString &typed);

// The stored form of a typed product code: ProductCodeKey of the trimmed text.
QString ProductStoreCode(const QString &typed);

// True when any slip line (Dud) carries the product (stored code).
bool ProductOnSlips(Database &db, const QString &storedCode);

// The selling price that a rate proposes: list price × rate ÷ 100 to four places, both
// read from the typed texts exactly. Nothing when a text holds a number that money cannot
// hold.
std::optional<Currency> ProposeLevelPrice(const QString &listPriceText, const QString &rateText);

// True when a customer's delivery contract line (PatTor) names the product (stored code).
bool ProductOnContracts(Database &db, const QString &storedCode);

enum class ProductDeleteResult { Deleted, UsedOnSlips, UsedOnContracts, NotFound };

// Deletes the product (stored code) unless a slip line or a delivery contract line uses it:
// a contract left pointing at a deleted product would deliver nothing without a word. Store
// failures throw StoreError and delete nothing.
ProductDeleteResult DeleteProduct(Database &db, const QString &storedCode);
