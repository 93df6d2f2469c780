#pragma once

#include "billing/InvoiceData.h"

#include <QString>
#include <memory>
#include <vector>

class Database;
class PB;
class Statement;
struct OperatingSettings;

// The invoice on plain A4 paper (portrait), complete in itself: the title 請求書, the
// customer's postcode, address and name with 様, the dealer's name, address, telephone and
// registration number, the invoice date (the closing date) and the billing period, the totals
// with their captions, the amount and tax of each rate where the invoice shows them
// (ShowsTaxByRate), the product-by-day table with the period's day numbers and weekdays, the
// dealer's bank accounts and a tear-off stub with the customer, the month and the amount
// billed. Every figure is the InvoiceData's, as the pre-printed form prints it.
//
// A month with more products than a page holds goes on over further pages under the same
// heading, each page numbered ("1/2枚", "続き 2/2枚"); the totals, the rates, the bank
// accounts and the stub stand on the first page, whose totals a continuation page points to.

// The dealer as a plain invoice names it: the company record's name, address, telephone and
// the accounts customers pay into.
struct InvoiceBankAccount
{
    QString bank;   // Com.Bank1..4
    QString branch; // Mise1..4
    QString kind;   // shurui1..4 as its caption (普通, 当座), "" for none
    QString number; // koza1..4
};
struct InvoiceDealer
{
    QString shopName;  // Com.Tenmei (the name itself is InvoiceData::issuerName)
    QString postcode;  // Com.Yubin
    QString address1;  // Com.Addr1
    QString address2;  // Com.Addr2
    QString telephone; // Com.Tel
    std::vector<InvoiceBankAccount> accounts; // accounts 1-4 that name a bank, in their order
};
// Store failures throw StoreError.
InvoiceDealer ReadInvoiceDealer(Database &db);

// Where the invoice goes: the customer's postcode and address (Tor.Yubin, Addr1, Addr2).
struct InvoiceAddressee
{
    QString postcode;
    QString address1;
    QString address2;
};

// Reads addressees with its statement prepared once, for printing many customers.
class InvoiceAddressReader
{
public:
    explicit InvoiceAddressReader(Database &db);
    ~InvoiceAddressReader();
    InvoiceAddressReader(const InvoiceAddressReader &) = delete;
    InvoiceAddressReader &operator=(const InvoiceAddressReader &) = delete;

    // Blank for a customer that does not exist.
    InvoiceAddressee read(int customer);

private:
    std::unique_ptr<Statement> m_st;
};

// The products a page holds when the invoice shows `rates` lines of tax by rate.
int PlainInvoiceRowsPerPage(int rates);

// Lays the invoice out on the engine's target, one engine run per page. Returns the pages.
int PrintPlainInvoice(PB &engine, const InvoiceData &data, const InvoiceAddressee &to, const InvoiceDealer &from,
                      const OperatingSettings &settings);
