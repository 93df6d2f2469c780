#pragma once

#include "framework/BankAccounts.h"

#include <QString>

class EntryForm;
class QLabel;
class QLineEdit;
class QWidget;
struct OperatingSettings;

// Small pieces the product, customer and company screens share.

// When `problem` is not empty: shows it in the alert window, puts the focus back into the
// field with its text selected and returns true (the entry is refused). Otherwise false.
bool RefuseField(QLineEdit *field, const QString &problem, const OperatingSettings &settings, QWidget *window);

// A direct-debit field left with a key: refused (CheckBankField) as RefuseField does and true;
// accepted, the field shows its stored form (full-width katakana in half width) and false.
bool RefuseBankField(QLineEdit *field, BankField kind, const OperatingSettings &settings, QWidget *window);

// The account as typed: bank and branch from the four text fields of the row addBankRow made
// (from firstBox), the kind from the list and the number; holder and customer number empty.
BankAccount TypedBankAccount(const EntryForm &form, int firstBox, int kindList, int numberBox);

// The large title at the top left of a master window (twips position and width).
QLabel *AddTitleLabel(QWidget *window, const QString &title, int left, int top, int width);
