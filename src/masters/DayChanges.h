#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;
struct Context;
struct OperatingSettings;

// One-off day changes (臨時変更, table Rinji): on one day, the quantity of one product a customer
// gets in place of what the contract lines deliver of it (0: none that day). A product no
// contract line of the customer delivers that day is an extra delivery at the customer's price
// level. The change holds on a stopped day too: it is the later, more specific instruction.
// Slip generation applies the changes through the day rule; a change entered after the month
// was generated can be written into the slips through the billing work (ChangedLines.h).
//
// Store failures throw StoreError.

struct DayChange
{
    int customer = 0;
    QDate date;
    QString product; // stored product code (ProductCodeKey form)
    int quantity = 0;
    QString note;    // at most DayChangeNoteBytes CP932 bytes

    bool sameDay(const DayChange &o) const { return customer == o.customer && date == o.date && product == o.product; }
    bool operator==(const DayChange &) const = default;
};

inline constexpr int DayChangeNoteBytes = 20;
// A day's quantity of a product, as a contract line's day holds one.
inline constexpr int DayChangeMaxQuantity = 99;

// A refused change, for the window to show and to put the cursor on.
struct DayChangeProblem
{
    enum Field { Customer, Date, Product, Quantity, Note };
    Field field = Customer;
    QString message; // the operator's message (Japanese)
};

// The customer's changes in date order (then product).
std::vector<DayChange> ReadDayChanges(Database &db, int customer);

// The changes from `first` to `last` (both included) in customer, date and product order; only
// the customer's with a customer code other than 0.
std::vector<DayChange> DayChangesBetween(Database &db, const QDate &first, const QDate &last, int customer = 0);

// Checks a change before it is saved: an existing customer, a real date inside the fiscal year
// of the settings, an existing product, a quantity from 0 to DayChangeMaxQuantity and a note
// that fits on one line.
std::optional<DayChangeProblem> CheckDayChange(Database &db, const OperatingSettings &settings, const DayChange &change);

// Saves a checked change in one transaction: a change of the same customer, date and product is
// replaced, and so is `replacing` (the stored change being edited) when given. Throws
// std::invalid_argument with the message, nothing written, when CheckDayChange refuses it.
void SaveDayChange(Database &db, const OperatingSettings &settings, const DayChange &change,
                   const std::optional<DayChange> &replacing = std::nullopt);

// Deletes the customer's change of that date and product; false when there was none.
bool DeleteDayChange(Database &db, int customer, const QDate &date, const QString &product);

// The slip lines already made for a change's day and product, as the billing work reads and
// writes them (SlipLinesOfChange, WriteChangedDay). The change window asks through this seam:
// the masters lie below the billing work and do not call it themselves.
struct MadeDayLines
{
    // Whether the customer's month of that day already has slips (so generation will pass it
    // over and the change reaches the bill only when written into them).
    std::function<bool(Context &ctx, const DayChange &change)> made;
    // Writes the change's quantity into the slips of its day and runs the ledger run.
    std::function<void(Context &ctx, const DayChange &change)> write;
};
