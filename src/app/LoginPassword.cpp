/*
 * Checks and writes the login password kept in zSysFunc row 123. verify accepts either a libsodium
 * password hash or an older clear-text value, hash makes a new salted hash, and store writes that
 * hash, or a single blank for no password, inside a write whose replaced values are erased.
 * ensureSodium runs before every libsodium call.
 */
#include "app/LoginPassword.h"

#include "store/Database.h"

#include <sodium.h>

#include <stdexcept>

namespace LoginPassword {

namespace {

void ensureSodium()
{
    // sodium_init returns 0 on the first call, 1 when the library is already set up and -1 on
    // failure, so calling it before each use is harmless.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

Check verify(const QString &stored, const QString &answer)
{
    // Trimming makes the single blank that store writes for an empty password count as no
    // password.
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty())
        return answer.isEmpty() ? Check::Right : Check::Wrong;
    if (isHash(trimmed)) {
        ensureSodium();
        const QByteArray h = trimmed.toUtf8();
        const QByteArray a = answer.toUtf8();
        // crypto_pwhash_str_verify returns 0 only when the answer matches the hash, whose salt and
        // limits it reads from the string itself.
        return crypto_pwhash_str_verify(h.constData(), a.constData(), static_cast<unsigned long long>(a.size())) == 0
                   ? Check::Right
                   : Check::Wrong;
    }
    // An older store kept the password in the clear; it is compared exactly once more.
    return stored == answer ? Check::RightButClearText : Check::Wrong;
}

QString hash(const QString &password)
{
    if (password.isEmpty())
        return QString();
    ensureSodium();
    const QByteArray p = password.toUtf8();
    // crypto_pwhash_str writes a NUL-terminated ASCII string into this buffer, so fromLatin1 reads
    // it up to the NUL.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing the password");
    return QString::fromLatin1(out);
}

void store(Database &db, const QString &password)
{
    // An empty password is written as " ", which verify trims to empty, so afterwards only an
    // empty answer is accepted.
    const QString value = password.isEmpty() ? u" "_qs : hash(password);
    // The value replaced may be a password in the clear: its bytes must not stay in the store.
    db.eraseReplacedValues(u"zSysFunc"_qs, [&] {
        // Row 123 may be missing from the store, so its count picks INSERT or UPDATE.
        if (db.scalar(u"SELECT COUNT(*) FROM zSysFunc WHERE Code = 123"_qs).toInt() == 0)
            db.execute(u"INSERT INTO zSysFunc (Code, contents) VALUES (123, ?)"_qs, {value});
        else
            db.execute(u"UPDATE zSysFunc SET contents = ? WHERE Code = 123"_qs, {value});
    });
}

} // namespace LoginPassword
