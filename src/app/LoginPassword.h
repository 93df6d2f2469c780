#pragma once

#include <QString>

class Database;

// The login password of zSysFunc row 123. It is kept as a salted hash (libsodium's
// crypto_pwhash_str); a clear text left by an older store is still accepted once, and the
// caller then replaces it with its hash.
namespace LoginPassword {

enum class Check { Wrong, Right, RightButClearText };

// Compares an answer with the stored value. An empty stored value accepts only an empty answer.
Check verify(const QString &stored, const QString &answer);
// A new salted hash of the password (an empty password stays empty: no password).
QString hash(const QString &password);
bool isHash(const QString &stored);
// Writes the hash of the password into row 123, adding the row when it is missing. The
// value replaced leaves no trace in the file (secure delete for this write).
void store(Database &db, const QString &password);

} // namespace LoginPassword
