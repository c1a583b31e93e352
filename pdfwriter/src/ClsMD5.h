#pragma once
// MD5 message digest (RFC 1321) through nettle, used for the document identifier.

#include <string>
#include <string_view>

namespace vexopdf {

// 32 lower-case hexadecimal digits of the digest of all bytes of the text, zero bytes included.
std::string md5Hex(std::string_view bytes);

} // namespace vexopdf
