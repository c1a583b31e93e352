#pragma once
// MD5 message digest (RFC 1321), used for the document identifier.

#include <cstdint>
#include <string>
#include <string_view>

namespace vexopdf {

class cMD5 {
public:
    cMD5();
    void update(const void* bytes, std::size_t count);
    // Pads and completes the digest; a second call does nothing.
    void finalize();
    // 32 lower-case hexadecimal digits (after finalize).
    std::string hexDigest() const;

private:
    void transform(const unsigned char block[64]);

    bool finalized = false;
    unsigned char buffer[64] = {};
    std::uint32_t count[2] = {0, 0}; // bits processed, low word first
    std::uint32_t state[4];
    unsigned char digest[16] = {};
};

// The digest of all bytes of the text, zero bytes included.
std::string md5Hex(std::string_view bytes);

} // namespace vexopdf
