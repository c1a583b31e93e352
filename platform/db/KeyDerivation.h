#pragma once
// The page key SQLCipher derives from a password, derived here: PBKDF2 with HMAC-SHA1 over the
// file's salt, as the library does it, in a fraction of the time its OpenSSL EVP path takes (an
// allocation and a context copy per round). The connection hands the result over as a raw key.

#include <QByteArray>

namespace platform::db {

// PBKDF2-HMAC-SHA1 (RFC 8018) of `password` over `salt`, `iterations` rounds, `length` bytes.
QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace platform::db
