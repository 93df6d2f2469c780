#pragma once

#include <QString>
#include <optional>

class Database;

// The paper the office prints its invoices on (請求書の用紙), system setting 22: the dealer's
// pre-printed continuous form (専用用紙, the default: a missing or blank row) or plain A4 paper
// (白紙A4), on which the invoice carries its own captions, rules, addresses and bank accounts.
enum class InvoiceLayout { Form, Plain };

inline constexpr int InvoiceLayoutSetting = 22;

// The setting's text of a layout: "専用用紙", "白紙A4".
QString InvoiceLayoutText(InvoiceLayout layout);
// The layout a setting's text names (blanks around it ignored, full-width letters and digits
// read as half-width, a blank text is the form);
// nothing for any other text.
std::optional<InvoiceLayout> InvoiceLayoutOfText(const QString &text);

// The layout the office chose. A row that names no layout (typed into the store by hand)
// prints on the form, as the office always has. Store failures throw StoreError.
InvoiceLayout ReadInvoiceLayout(Database &db);
