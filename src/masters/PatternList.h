#pragma once

class Database;
class ReportTarget;
struct OperatingSettings;

// The printed list of the delivery patterns: one page, 21600 twips wide and
// as high as the list paper (system setting 23, 16080 when missing), in 10-point ＭＳ 明朝.
// Two blocks side by side, the right one 10800 twips to the right of the left: each with
// the headings "ｺｰﾄﾞ" and "日曜" .. "土曜" at y 240, then one row a pattern, 240 twips apart,
// the code at x 240 and the seven day quantities from x 960 in columns 720 twips wide.
// Patterns in code order: the first 50 on the left, the next 49 on the right; a page holds
// no more than 99, the rest is not printed.
//
// Runs the report engine once onto the target (one page); the caller ends the document.
// Returns the number of patterns printed. Store failures throw StoreError.
int PrintPatternList(Database &db, const OperatingSettings &settings, ReportTarget &target);

// The most patterns the page holds, and how many of them stand in the left block.
constexpr int PatternListCapacity = 99;
constexpr int PatternListLeftRows = 50;
