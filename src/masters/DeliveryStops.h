#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class Database;
struct Context;
struct OperatingSettings;

// Delivery stops (留守止め, table Rusu): a period in which a customer's contract lines deliver
// nothing, of every product or of one product, while the contract itself stays as it is. Slip
// generation leaves the stopped days out; a stop entered after the month was generated can
// take the stopped days' lines out through the billing work (StoppedLines.h).
//
// Store failures throw StoreError.

struct DeliveryStop
{
    int customer = 0;
    QDate first;     // first day without delivery
    QDate last;      // last day without delivery (inclusive)
    QString product; // stored product code (ProductCodeKey form); "" for every product
    QString note;    // at most NoteBytes CP932 bytes

    bool coversProduct(const QString &productCode) const { return product.isEmpty() || product == productCode; }
    bool covers(const QDate &day) const { return day >= first && day <= last; }
    bool operator==(const DeliveryStop &) const = default;
};

inline constexpr int StopNoteBytes = 20;

// A refused stop, for the window to show and to put the cursor on.
struct StopProblem
{
    enum Field { Customer, First, Last, Product, Note };
    Field field = Customer;
    QString message; // the operator's message (Japanese)
};

// The customer's stops in date order (first day, then product); every customer's with 0.
std::vector<DeliveryStop> ReadStops(Database &db, int customer = 0);

// The first stop of a customer that is not over by `from` (the first day of the billing
// period the office works on): one that touches the period, or else the next one after it.
std::optional<DeliveryStop> NextStop(Database &db, int customer, const QDate &from);

// "留守止め: 8/3～8/10" (the product's short name after it when the stop is of one product).
// A day outside the fiscal year of the settings carries its year, as the office shows years
// ("留守止め: 3/28～2011/4/5", with era years "H23/4/5").
QString StopCaption(const DeliveryStop &stop, const QString &productName, const OperatingSettings &settings);

// Checks a stop before it is saved: an existing customer, real dates, a last day not before
// the first, an existing product (or none), a note that fits on one line (no control
// character: line break, tab), and no overlap with another
// stop of the customer for the same product (a stop of every product overlaps every stop).
// `replacing` is the stored stop being changed, which the overlap check leaves aside.
std::optional<StopProblem> CheckStop(Database &db, const DeliveryStop &stop,
                                     const std::optional<DeliveryStop> &replacing = std::nullopt);

// Saves a checked stop (replacing `replacing` when given) in one transaction. Throws
// std::invalid_argument with the message, nothing written, when CheckStop refuses it.
void SaveStop(Database &db, const DeliveryStop &stop, const std::optional<DeliveryStop> &replacing = std::nullopt);

// Deletes the customer's stops that start on `first` (only the one of `product` when given).
// Returns how many were deleted.
int DeleteStops(Database &db, int customer, const QDate &first, const std::optional<QString> &product = std::nullopt);

// The slip lines already made on a stop's days, as the billing work counts them and takes
// them out (LinesInStop, TakeOutStoppedLines). The stop window asks through this seam: the
// masters lie below the billing work and do not call it themselves.
struct MadeSlipLines
{
    std::function<int(Database &db, const DeliveryStop &stop)> count;
    std::function<int(Context &ctx, const DeliveryStop &stop)> takeOut;
};
