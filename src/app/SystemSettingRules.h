#pragma once

#include "reports/InvoicePaper.h"

#include <QString>

// What the settings editor may write into the numbered rows of zSysFunc. The readers of the
// numeric rows (screen scale 1, preview 2, page heights 21 and 23) take the number at the
// front of the text and ignore the rest, so a mistyped value would silently become another
// number; the editor refuses it instead. Row 123 holds the login password's hash and is
// changed only through the password change. Row 22 names the invoice paper (請求書の用紙).
namespace SystemSettingRules {

constexpr int ScreenScaleCode = 1;
constexpr int PreviewCode = 2;
constexpr int InvoicePageHeightCode = 21;
constexpr int InvoicePaperCode = InvoiceLayoutSetting;
constexpr int ListPageHeightCode = 23;
constexpr int PasswordCode = 123;

// True for the rows whose contents must be a number (1, 2, 21, 23).
bool isNumeric(int code);

// The reason the contents cannot be stored under the code, or "" when they can:
//  1: a decimal number 0 or above ("1", "1.25"), or empty (counts as 1);
//  2: a whole number ("1" previews), or empty (prints);
//  21, 23: a whole number above 0 (twips);
//  22: "専用用紙" (the pre-printed form) or "白紙A4" (plain paper), or empty (the form);
//  123: never (the password change writes it);
//  any other code: anything.
// Blanks around the contents are ignored.
QString contentsProblem(int code, const QString &contents);

} // namespace SystemSettingRules
