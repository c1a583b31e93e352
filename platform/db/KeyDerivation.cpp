#include "platform/db/KeyDerivation.h"

// The SHA-1 block function without the EVP layer: its context is a plain struct, so the keyed
// inner and outer states are copied by value in every round instead of duplicated on the heap.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>

namespace platform::db {

namespace {

// The keyed hash of a digest: the keyed state after its pad block, then one block holding the
// 20 bytes, the end mark and the message length (64 + 20 bytes, 672 bits), with no buffering.
// `block` (its end mark and length set by the caller) and `c` are the caller's, wiped once.
void HashOfDigest(const SHA_CTX& keyed, unsigned char* block, SHA_CTX& c, unsigned char* digest)
{
    std::memcpy(block, digest, SHA_DIGEST_LENGTH);
    c = keyed;
    SHA1_Transform(&c, block);
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        digest[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        digest[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        digest[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

} // namespace

QByteArray Pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    unsigned char key[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), std::size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), std::size_t(password.size()));
    unsigned char pad[SHA_CBLOCK];
    SHA_CTX inner, outer;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA1_Init(&inner);
    SHA1_Update(&inner, pad, sizeof pad);
    for (int i = 0; i < SHA_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA1_Init(&outer);
    SHA1_Update(&outer, pad, sizeof pad);

    QByteArray out;
    unsigned char u[SHA_DIGEST_LENGTH], t[SHA_DIGEST_LENGTH];
    unsigned char block[SHA_CBLOCK] = {};
    block[SHA_DIGEST_LENGTH] = 0x80;
    block[SHA_CBLOCK - 2] = 0x02;
    block[SHA_CBLOCK - 1] = 0xA0;
    SHA_CTX c;
    for (unsigned part = 1; out.size() < length; ++part) {
        const unsigned char index[4] = {static_cast<unsigned char>(part >> 24), static_cast<unsigned char>(part >> 16),
                                        static_cast<unsigned char>(part >> 8), static_cast<unsigned char>(part)};
        c = inner;
        SHA1_Update(&c, salt.constData(), std::size_t(salt.size()));
        SHA1_Update(&c, index, sizeof index);
        SHA1_Final(u, &c);
        c = outer;
        SHA1_Update(&c, u, sizeof u);
        SHA1_Final(u, &c);
        std::memcpy(t, u, sizeof t);
        for (int round = 1; round < iterations; ++round) {
            HashOfDigest(inner, block, c, u);
            HashOfDigest(outer, block, c, u);
            for (int j = 0; j < SHA_DIGEST_LENGTH; ++j)
                t[j] ^= u[j];
        }
        out.append(reinterpret_cast<const char*>(t), std::min<qsizetype>(SHA_DIGEST_LENGTH, length - out.size()));
    }
    OPENSSL_cleanse(&c, sizeof c);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
    return out;
}

} // namespace platform::db
