#include "platform/db/KeyDerivation.h"

#include <nettle/pbkdf2.h>

#include <cstdint>

namespace platform::db {

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    if (iterations <= 0 || length <= 0)
        return QByteArray();
    QByteArray out(length, '\0');
    pbkdf2_hmac_sha1(std::size_t(password.size()), reinterpret_cast<const std::uint8_t*>(password.constData()),
                     unsigned(iterations), std::size_t(salt.size()), reinterpret_cast<const std::uint8_t*>(salt.constData()),
                     std::size_t(length), reinterpret_cast<std::uint8_t*>(out.data()));
    return out;
}

} // namespace platform::db
