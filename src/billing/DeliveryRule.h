#pragma once

#include "billing/TaxRules.h"
#include "store/Currency.h"
#include "store/Value.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <set>
#include <utility>
#include <vector>

class Database;

// The day's delivery rule: which customer gets which product in what quantity on each day of
// a period. Its inputs are the customers' contract lines as their reader understands them,
// one row per line and weekday with a quantity (the pattern's quantity, the line's contract
// period, its product, price and tax), in the connection's work table WeeklyDeliveries; the
// days of the period in the work table PeriodDays; the delivery stops (Rusu) that touch the
// period, as their reader understands them, in the work table PeriodStops; and the one-off day
// changes (Rinji) of the period of the customers whose lines were added. Query() is the one
// statement that joins them: a line delivers on each day of its weekday inside its contract
// period (both ends belong to it), and the day is stopped when a stop of the customer covers
// it, of every product or of the line's product.
//
// A change of a day and product replaces the quantity of the customer's first contract line
// (by line number) of that product whose period covers the day, whatever its weekday's
// quantity; any further line of the product delivers 0 that day, so the day holds exactly the
// change's quantity. The change holds on a stopped day: it is the later, more specific
// instruction. A change of a product that no line of the customer covers that day is an extra
// delivery: priced at the customer's level (SlipUnitPrice), taxed (ZeiFlag 0) at the rate of
// the product's class by the customer's tax rule, and placed on the day's slip after the
// contract lines, by product code. Changes of a customer whose lines the reader never added
// (no contract line, or passed over) deliver nothing.
//
// The work tables live in the connection's temporary schema: nothing of them reaches the
// store. Store failures throw StoreError.
class DeliveryRule
{
public:
    // One contract line's delivery on one weekday.
    struct WeeklyDelivery
    {
        int customer = 0;
        int staff = 0;       // the customer's TanCode, for the slip header
        int lineNo = 0;      // TorNo: the order of the lines on a day's slip
        int weekday = 0;     // Sunday 0 .. Saturday 6
        QString product;     // Hin.Code, as a stop names it
        QString storedCode;  // HinCode as a slip line stores it
        QString storedName;  // HinNamae as a slip line stores it
        int unit = 0;
        int quantity = 0;
        Currency unitPrice;
        Currency amount;
        int taxFlag = 0;
        Currency tax;
        Currency taxRate;
        QDate first; // the contract period
        QDate last;
        bool unpriced = false; // the customer's price level has no price
    };

    // The line number an extra delivery stands at: after every contract line (1..5).
    static constexpr int ExtraLineNo = 6;

    // Opens the work tables, empty, and puts the days of the period into PeriodDays and the
    // stops that touch it into PeriodStops, and reads the period's changes; `rates` are the
    // rates of the product classes an extra delivery is taxed at.
    DeliveryRule(Database &db, const QDate &first, const QDate &last, const TaxRates &rates);

    // Adds a line's weekday. Rows are written many rows a statement; flush() writes the
    // rest once every line is added, before Query() is run. A weekday on which no day of the period falls
    // is not written (a day's list needs one weekday of seven); the line's changes are taken
    // all the same.
    void add(const WeeklyDelivery &d);
    void flush();

    // The rule's rows, one per line and day it delivers: TorCode, TanCode, Hizuke, TorNo,
    // HinCode, HinNamae, TniCode, Suu, UTanka, UGaku, ZeiFlag, Zeigaku, Zeiritu, Unpriced,
    // Stopped (1 when a stop takes the day's delivery of the line out, else 0), Changed (1 when
    // the row's quantity comes from a change, else 0), SDate, EDate (the line's contract
    // period; Null for an extra delivery) and Product (the product's code as a stop or a change
    // names it; HinCode is the key a slip line stores). A line a change sets to 0 stays, with
    // Suu 0.
    static QString Query();

private:
    // A change of the period as read: its day, product and quantity, and the customer's tax
    // rule its amounts are taxed by.
    struct HeldChange
    {
        QDate date;
        QString product; // Hin.Code
        int quantity = 0;
        CustomerTaxRule taxRule;
    };

    void addChangedDays(const WeeklyDelivery &d);
    // Writes the rows held so far into the work tables.
    void writePending();

    Database &m_db;
    std::vector<Value> m_pending;        // rows not yet written, value after value
    std::vector<Value> m_pendingChanged; // the changed days of lines, not yet written
    std::vector<Value> m_pendingExtras;  // the changes of the customers added, not yet written
    std::map<int, std::vector<HeldChange>> m_changes;   // by customer
    std::map<int, std::vector<Value>> m_extras;          // each customer's changes as extra rows
    std::set<std::pair<int, int>> m_linesSeen;           // customer and line number
    std::array<bool, 7> m_periodWeekdays{};              // Sunday 0: a day of the period falls on it
};
