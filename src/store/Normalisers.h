#pragma once

#include "store/Value.h"

#include <QString>

// The value normalisers every screen uses between its fields and the tables: texts are
// never stored empty (one blank instead) and Null reads as "" or 0.

// "" for Null, else the value as text.
QString NullToEmpty(const Value &v);
// 0 for Null, else the value itself.
Value NullToZero(const Value &v);
// " " (one blank) for "", else the text unchanged.
QString EmptyToSpace(const QString &text);
// The date as a stored date value ('YYYY-MM-DD') when the value is a date ('YYYY-MM-DD'
// or 'YYYY/M/D' text), else " ".
Value DateOrSpace(const Value &v);
Value DateOrSpace(const QDate &d);
