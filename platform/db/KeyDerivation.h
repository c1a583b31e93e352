#pragma once
// The page key SQLCipher derives from a password, derived here as PBKDF2-HMAC-SHA1 over nettle's
// SHA-1 and the file's salt, as the library does it. The connection hands the result over as a raw
// key: opening the sample catalogue to its first read then takes about a fifth of the processor
// time of the library's own derivation through OpenSSL (12.7 ms against 71.3 ms at a load of 2,
// keyderivation_bench in the "bench" preset).

#include <QByteArray>

namespace platform::db {

// PBKDF2-HMAC-SHA1 (RFC 8018) of `password` over `salt`, `iterations` rounds, `length` bytes.
QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length);

} // namespace platform::db
