#pragma once
// Bounded little-endian reads over the bytes of one metafile record. A read outside the record
// answers 0 and marks the reader failed; the record factory then refuses the record, so no
// record class ever looks past its own RecordSize.

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vexopdf {

class cWMFReader {
public:
    cWMFReader(const std::uint8_t* bytes, std::size_t length) : m_bytes(bytes), m_length(bytes ? length : 0) {}

    std::size_t length() const { return m_length; }
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    bool has(std::size_t offset, std::size_t count) const { return offset <= m_length && count <= m_length - offset; }

    // The common record header; the reader must hold at least 6 bytes for them to mean anything.
    std::uint32_t sizeInWords() const { return peek32(0); }
    std::uint16_t function() const { return static_cast<std::uint16_t>(peek16(4)); }

    std::uint8_t u8(std::size_t offset);
    std::uint16_t u16(std::size_t offset);
    std::int16_t i16(std::size_t offset) { return static_cast<std::int16_t>(u16(offset)); }
    std::uint32_t u32(std::size_t offset);
    // `count` bytes, or none when they are not all inside the record.
    const std::uint8_t* bytes(std::size_t offset, std::size_t count);
    // A field of `count` bytes holding a string that ends at its first zero, if any.
    std::string text(std::size_t offset, std::size_t count);
    // `count` points of two 16-bit signed values (x, then y), widened with their sign.
    std::vector<sWMFPoint> points(std::size_t offset, std::size_t count);

private:
    std::uint32_t peek32(std::size_t offset) const
    {
        if (!has(offset, 4))
            return 0;
        return static_cast<std::uint32_t>(m_bytes[offset]) | (static_cast<std::uint32_t>(m_bytes[offset + 1]) << 8)
             | (static_cast<std::uint32_t>(m_bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(m_bytes[offset + 3]) << 24);
    }
    std::uint32_t peek16(std::size_t offset) const
    {
        return has(offset, 2) ? static_cast<std::uint32_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8)) : 0;
    }

    const std::uint8_t* m_bytes;
    std::size_t m_length;
    bool m_ok = true;
};

} // namespace vexopdf
