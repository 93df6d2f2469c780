#pragma once

class Database;

// The paper heights of the printed forms live in the system settings (zSysFunc): code 21 the
// invoice paper, code 23 the list paper. A setting that is missing, empty or not above 0
// gives the fallback. Store failures throw StoreError.
int ReportPaperHeight(Database &db, int settingCode, int fallbackTwips);

inline constexpr int InvoicePaperSetting = 21;
inline constexpr int InvoicePaperDefault = 6720;
inline constexpr int ListPaperSetting = 23;
inline constexpr int ListPaperDefault = 16080;
