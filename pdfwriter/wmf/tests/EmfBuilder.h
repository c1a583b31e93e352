/*
 * The drawing and state methods pack their arguments into 32-bit words and hand them to Record,
 * which puts the type and byte size in front and appends the result to one record string. The
 * header is a string of its own, written once by the constructor and completed in Bytes, when the
 * totals are known. Methods that add records return the builder, so calls chain and records come
 * out in call order. Nothing checks that order: the caller creates a handle before selecting it
 * and adds Eof last.
 */
#pragma once
// Builds enhanced metafiles byte by byte: the header (frame in 1/100 mm, reference device in
// pixels and millimetres) and records with 32-bit parameters. Bytes() fills in the header's
// file size and record count.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace emftest {

// Shifting the value makes the order little-endian on every host: 0x464D4520 comes out as the
// bytes 20 45 4D 46.
inline void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

class EmfBuilder {
public:
    // The frame in 1/100 mm; the reference device of `devicePx` pixels over `deviceMm` mm.
    EmfBuilder(int frameRight, int frameBottom, int devicePx = 1000, int deviceMm = 100)
    {
        Put32(m_header, 1);
        // The header's own size, which the fields written here add up to. Their order fixes the
        // offsets Bytes patches: 8 bytes, two rectangles of 16, signature and version put the file
        // size at 48 and the record count at 52.
        Put32(m_header, 88);
        // Multiplying before dividing keeps the precision in integers: a frame of 2540 gives 2540
        // * 1000 / 100 / 100 = 254 pixels. deviceMm must not be 0, and frame times devicePx must
        // fit an int.
        for (int v : {0, 0, frameRight * devicePx / deviceMm / 100, frameBottom * devicePx / deviceMm / 100})
            Put32(m_header, static_cast<std::uint32_t>(v)); // bounds in device pixels
        for (int v : {0, 0, frameRight, frameBottom})
            Put32(m_header, static_cast<std::uint32_t>(v));
        Put32(m_header, 0x464D4520);
        Put32(m_header, 0x10000); // version
        Put32(m_header, 0);       // bytes, filled in
        Put32(m_header, 0);       // records, filled in
        Put16(m_header, 8);       // handles
        Put16(m_header, 0);
        Put32(m_header, 0); // description
        Put32(m_header, 0);
        Put32(m_header, 0); // palette entries
        Put32(m_header, static_cast<std::uint32_t>(devicePx));
        Put32(m_header, static_cast<std::uint32_t>(devicePx));
        Put32(m_header, static_cast<std::uint32_t>(deviceMm));
        Put32(m_header, static_cast<std::uint32_t>(deviceMm));
    }

    EmfBuilder& Record(std::uint32_t type, std::initializer_list<std::uint32_t> values)
    {
        // Braced lists take the vector path too, so size and count are worked out in one place.
        return Record(type, std::vector<std::uint32_t>(values));
    }
    EmfBuilder& Record(std::uint32_t type, const std::vector<std::uint32_t>& values)
    {
        std::string r;
        Put32(r, type);
        // The size is in bytes and includes the type and size fields: two values give 8 + 4 * 2 =
        // 16.
        Put32(r, static_cast<std::uint32_t>(8 + 4 * values.size()));
        for (std::uint32_t v : values)
            Put32(r, v);
        m_records += r;
        ++m_count;
        return *this;
    }
    EmfBuilder& Raw(const std::string& bytes)
    {
        // The bytes enter the file size but not the record count, since m_count stays as it is.
        m_records += bytes;
        return *this;
    }

    // A braced list refuses the narrowing from int, hence the cast; -1 becomes 0xFFFFFFFF and
    // reads back as -1 from a signed field.
    static std::uint32_t U(int v) { return static_cast<std::uint32_t>(v); }

    EmfBuilder& MapMode(int mode) { return Record(17, {U(mode)}); }
    EmfBuilder& WindowExt(int x, int y) { return Record(9, {U(x), U(y)}); }
    EmfBuilder& WindowOrg(int x, int y) { return Record(10, {U(x), U(y)}); }
    EmfBuilder& ViewportExt(int x, int y) { return Record(11, {U(x), U(y)}); }
    EmfBuilder& ViewportOrg(int x, int y) { return Record(12, {U(x), U(y)}); }
    // Handle, style (0 solid, 2 hatched, 1 none), COLORREF 0x00BBGGRR.
    EmfBuilder& Brush(int handle, std::uint32_t colour, int style = 0, int hatch = 0)
    {
        return Record(39, {U(handle), U(style), colour, U(hatch)});
    }
    EmfBuilder& Pen(int handle, int style, int width, std::uint32_t colour)
    {
        return Record(38, {U(handle), U(style), U(width), 0, colour});
    }
    EmfBuilder& Select(std::uint32_t handle) { return Record(37, {handle}); }
    EmfBuilder& Delete(int handle) { return Record(40, {U(handle)}); }
    EmfBuilder& Rectangle(int l, int t, int r, int b) { return Record(43, {U(l), U(t), U(r), U(b)}); }
    EmfBuilder& Ellipse(int l, int t, int r, int b) { return Record(42, {U(l), U(t), U(r), U(b)}); }
    EmfBuilder& MoveTo(int x, int y) { return Record(27, {U(x), U(y)}); }
    EmfBuilder& LineTo(int x, int y) { return Record(54, {U(x), U(y)}); }
    EmfBuilder& SaveDC() { return Record(33, {}); }
    // A negative number counts back from the newest saved state, so -1 restores the last one
    // saved.
    EmfBuilder& RestoreDC(int relative = -1) { return Record(34, {U(relative)}); }
    EmfBuilder& ClipRect(int l, int t, int r, int b) { return Record(30, {U(l), U(t), U(r), U(b)}); }
    EmfBuilder& FillMode(int mode) { return Record(19, {U(mode)}); }
    // EMR_POLYGON16 (86) and friends: bounds, count, 16-bit points.
    EmfBuilder& Points16(std::uint32_t type, const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::uint32_t> v{0, 0, 0, 0, static_cast<std::uint32_t>(points.size())};
        // x goes in the low half and y in the high half. Without the mask the sign bits of a
        // negative x would overwrite y: (-1, 2) gives 0x0002FFFF.
        for (const auto& [x, y] : points)
            v.push_back((static_cast<std::uint32_t>(x) & 0xFFFF) | (static_cast<std::uint32_t>(y) << 16));
        return Record(type, v);
    }
    EmfBuilder& Polygon16(const std::vector<std::pair<int, int>>& points) { return Points16(86, points); }
    // EMR_POLYGON (3) with 32-bit points.
    EmfBuilder& Polygon(const std::vector<std::pair<int, int>>& points)
    {
        std::vector<std::uint32_t> v{0, 0, 0, 0, static_cast<std::uint32_t>(points.size())};
        for (const auto& [x, y] : points) {
            v.push_back(U(x));
            v.push_back(U(y));
        }
        return Record(3, v);
    }
    // EMR_EXTCREATEFONTINDIRECTW: a LOGFONTW with height, weight and face (ASCII).
    EmfBuilder& Font(int handle, int height, int weight, const std::string& face)
    {
        // After the handle come seven words: height, width, escapement, orientation, weight and
        // two words of byte-sized fields left at 0.
        std::vector<std::uint32_t> v{U(handle), U(height), 0, 0, 0, U(weight), 0, 0};
        std::string name = face;
        name.resize(64, '\0');
        // The face field is 32 UTF-16 units, two to a word: "Ar" gives 0x00720041. A face of 32 or
        // more characters is cut there and has no terminating zero.
        for (std::size_t i = 0; i < 32; i += 2)
            v.push_back(std::uint32_t(std::uint8_t(name[i])) | (std::uint32_t(std::uint8_t(name[i + 1])) << 16));
        return Record(82, v);
    }
    EmfBuilder& TextColour(std::uint32_t colour) { return Record(24, {colour}); }
    EmfBuilder& TextAlign(int mode) { return Record(22, {U(mode)}); }
    // EMR_EXTTEXTOUTW of ASCII text at the reference point.
    EmfBuilder& Text(int x, int y, const std::string& text)
    {
        // 76 is the offset of the characters from the record's start: 8 bytes of type and size
        // plus these 17 words. Adding or removing a word here means changing it.
        std::vector<std::uint32_t> v{0, 0, 0, 0, 1, 0, 0, U(x), U(y), U(int(text.size())), 76, 0, 0, 0, 0, 0, 0};
        std::string chars = text;
        // An odd length gets a zero unit to fill the last word; the count above stays that of the
        // unpadded text.
        if (chars.size() % 2)
            chars += '\0';
        for (std::size_t i = 0; i < chars.size(); i += 2)
            v.push_back(std::uint32_t(std::uint8_t(chars[i])) | (std::uint32_t(std::uint8_t(chars[i + 1])) << 16));
        return Record(84, v);
    }
    // The last word repeats the record's own size, 8 + 3 * 4 = 20.
    EmfBuilder& Eof() { return Record(14, {0, 16, 20}); }

    std::string Bytes() const
    {
        // Patching a copy leaves the builder unchanged, so more records can follow and Bytes be
        // called again.
        std::string header = m_header;
        const std::uint32_t size = static_cast<std::uint32_t>(header.size() + m_records.size());
        for (int i = 0; i < 4; ++i) {
            header[48 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
            // The header counts as a record itself, hence the 1 added.
            header[52 + i] = static_cast<char>(((m_count + 1) >> (8 * i)) & 0xFF);
        }
        return header + m_records;
    }

private:
    std::string m_header;
    std::string m_records;
    std::uint32_t m_count = 0;
};

} // namespace emftest
