#pragma once

struct Context;
class QString;

// Fills the operating settings from the company record (Com), the offices (Eig) and the
// system settings (zSysFunc) of the open year database, as start-up does. Adds the
// list-paper rows 21 and 23 with their defaults when the settings table has rows but lacks
// them. Throws StoreError on a store failure.
void LoadOperatingSettings(Context &ctx);

// Makes the next office in code order the current one, wrapping after the last; with no
// office or only one nothing changes.
void NextSalesOffice(Context &ctx);

// FiscalStartMonth + 11, brought back into 1..12 for any int (13 gives 12, INT_MAX gives 6).
int FiscalEndMonthOf(int fiscalStartMonth);
