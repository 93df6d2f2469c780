#pragma once

#include <QList>

class QString;
struct Context;

// The target year change ("対象年度変更"): the office works on another year's store for the
// rest of the run; the marker NENDO, and so the year the program starts with, stays.

// The years whose folder under the office folder holds a store (MASTER.MDB in any case),
// oldest first. Folders whose name is no year number are passed over. On the server: the
// years of the office's database.
QList<int> YearsWithStore(const QString &dataDir);

// Makes `year` the target year: settings.FiscalYear = year and the year database reopened on
// that year's store. When that store cannot be opened the previous year and its store are
// taken back and the StoreError is thrown, so the program keeps a working store.
void ChangeTargetYear(Context &ctx, int year);
