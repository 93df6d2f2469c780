#pragma once

#include <QByteArray>
#include <QString>

class Database;

// Files that hold personal data: the bank accounts of direct-debit customers. Where the
// system has file permissions, such a file is readable and writable by its owner only and its
// folder open to its owner only; elsewhere these calls change nothing.

// Takes every permission but the owner's from a file (read, write) or a folder (read, write,
// enter). A path that does not exist is left alone.
void KeepToOwner(const QString &path);

// Writes bytes to a file for the office (a bank's request file) under a work name, with the
// owner's permissions only, and moves it into place. A name the program keeps, a folder or a
// store (OutputFileRefusal) is refused. Throws StoreError naming the file; nothing is left
// behind then.
void WritePrivateFile(const QString &path, const QByteArray &bytes);

// True when a customer or the company of the store has a bank account typed in (false for a
// store made before the accounts had columns).
bool StoreHoldsAccounts(Database &db);

// Keeps the open store's file, its journal and its folder to their owner when the store holds
// accounts.
void KeepStoreToOwner(Database &db);
