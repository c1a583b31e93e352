/*
 * Hashes a byte string with nettle and spells the digest as hexadecimal text.
 */
#include "pdfwriter/src/ClsMD5.h"

#include <nettle/md5.h>

#include <cstdint>

namespace vexopdf {

std::string md5Hex(std::string_view bytes)
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&context, sizeof digest, digest);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * sizeof digest);
    for (const std::uint8_t byte : digest) {
        // The high half comes first, so byte 0x3f becomes "3f" and leading zeros are kept, which
        // fixes the length at 32 digits.
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

} // namespace vexopdf
