/*
 * Named methods turn their arguments into 16-bit words in the order the format stores them, and
 * Record prefixes the size and function and appends the bytes to one record string. Bytes then
 * joins the placeable header, if set, a freshly made standard header and the records. Because the
 * placeable header is kept apart, Placeable may be called at any point in the chain, while the
 * records keep their call order. No end record is added by itself, so a complete picture needs Eof
 * as its last call.
 */
#pragma once
// Builds Windows metafiles byte by byte for the tests: an optional placeable header, the
// standard header and the records, each added with its parameters as 16-bit words.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace wmftest {

class WmfBuilder {
public:
    // A placeable header with the bounding box; handle and reserved are 0 unless given.
    WmfBuilder& Placeable(int left, int top, int right, int bottom, int inch = 1440, std::uint16_t handle = 0,
                          std::uint32_t reserved = 0)
    {
        // Clearing first lets a second call replace the header instead of adding another 22 bytes.
        m_placeable.clear();
        Put32(m_placeable, 0x9AC6CDD7);
        Put16(m_placeable, handle);
        for (int v : {left, top, right, bottom})
            Put16(m_placeable, static_cast<std::uint16_t>(v));
        Put16(m_placeable, static_cast<std::uint16_t>(inch));
        Put32(m_placeable, reserved);
        Put16(m_placeable, 0); // checksum, never compared
        return *this;
    }

    // A record of the function with 16-bit parameter words.
    WmfBuilder& Record(std::uint16_t function, const std::vector<std::uint16_t>& words)
    {
        std::string r;
        // The size counts 16-bit words and includes the header: two words for the size and one for
        // the function. A record with two parameters therefore states 5.
        Put32(r, static_cast<std::uint32_t>(3 + words.size()));
        Put16(r, function);
        for (std::uint16_t w : words)
            Put16(r, w);
        m_records += r;
        return *this;
    }
    // Bytes appended as they are (crafted records).
    WmfBuilder& Raw(const std::string& bytes)
    {
        // No size or function is added, so the bytes must bring their own if they are to form a
        // record. An odd number of bytes leaves the following records off their word boundary.
        m_records += bytes;
        return *this;
    }

    static std::uint16_t Lo(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
    static std::uint16_t Hi(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }
    // Keeps the low 16 bits: -1 becomes 0xFFFF and reads back as -1 from a signed field, but 70000
    // wraps to 4464.
    static std::uint16_t W(int v) { return static_cast<std::uint16_t>(v); }

    WmfBuilder& MapMode(int mode) { return Record(0x0103, {W(mode)}); }
    // Parameters of such calls are stored last one first, so y precedes x. The same holds for the
    // extents, MoveTo and LineTo.
    WmfBuilder& WindowOrg(int x, int y) { return Record(0x020B, {W(y), W(x)}); }
    WmfBuilder& WindowExt(int x, int y) { return Record(0x020C, {W(y), W(x)}); }
    WmfBuilder& ViewportExt(int x, int y) { return Record(0x020E, {W(y), W(x)}); }
    WmfBuilder& Pen(int style, int width, std::uint32_t colour)
    {
        // The width is stored as a point, whose y is the 0 before the colour. The colour takes two
        // words, low half first.
        return Record(0x02FA, {W(style), W(width), 0, Lo(colour), Hi(colour)});
    }
    WmfBuilder& Brush(int style, std::uint32_t colour, int hatch = 0)
    {
        return Record(0x02FC, {W(style), Lo(colour), Hi(colour), W(hatch)});
    }
    WmfBuilder& Rop2(int rop) { return Record(0x0104, {W(rop)}); }
    WmfBuilder& BkColor(std::uint32_t colour) { return Record(0x0201, {Lo(colour), Hi(colour)}); }
    WmfBuilder& BkMode(int mode) { return Record(0x0102, {W(mode)}); }
    WmfBuilder& TextColor(std::uint32_t colour) { return Record(0x0209, {Lo(colour), Hi(colour)}); }
    WmfBuilder& SelectObject(int index) { return Record(0x012D, {W(index)}); }
    WmfBuilder& MoveTo(int x, int y) { return Record(0x0214, {W(y), W(x)}); }
    WmfBuilder& LineTo(int x, int y) { return Record(0x0213, {W(y), W(x)}); }
    WmfBuilder& Points(std::uint16_t function, const std::vector<std::pair<int, int>>& points)
    {
        // Unlike the single-point records, the point lists store x before y, behind a count of
        // points, not of words.
        std::vector<std::uint16_t> words{W(static_cast<int>(points.size()))};
        for (const auto& [x, y] : points) {
            words.push_back(W(x));
            words.push_back(W(y));
        }
        return Record(function, words);
    }
    WmfBuilder& Polygon(const std::vector<std::pair<int, int>>& points) { return Points(0x0324, points); }
    WmfBuilder& Polyline(const std::vector<std::pair<int, int>>& points) { return Points(0x0325, points); }
    WmfBuilder& PolyPolygon(const std::vector<std::vector<std::pair<int, int>>>& polygons)
    {
        // All the point counts come before the first point. Polygons of 2, 0 and 1 points give 3,
        // then 2, 0, 1, then the three points in sequence; an empty polygon still has its count.
        std::vector<std::uint16_t> words{W(static_cast<int>(polygons.size()))};
        for (const auto& p : polygons)
            words.push_back(W(static_cast<int>(p.size())));
        for (const auto& p : polygons)
            for (const auto& [x, y] : p) {
                words.push_back(W(x));
                words.push_back(W(y));
            }
        return Record(0x0538, words);
    }
    WmfBuilder& Rectangle(int left, int top, int right, int bottom)
    {
        // The stored order is bottom, right, top, left, the reverse of the arguments.
        return Record(0x041B, {W(bottom), W(right), W(top), W(left)});
    }
    WmfBuilder& IntersectClip(int left, int top, int right, int bottom)
    {
        return Record(0x0416, {W(bottom), W(right), W(top), W(left)});
    }
    WmfBuilder& TextOut(const std::string& text, int x, int y)
    {
        // The count is the text's real length, taken before padding: "Hi!" states 3 but fills two
        // words. A reader has to round up to find y and x behind it.
        std::vector<std::uint16_t> words{W(static_cast<int>(text.size()))};
        AppendText(words, text);
        words.push_back(W(y));
        words.push_back(W(x));
        return Record(0x0521, words);
    }
    WmfBuilder& ExtTextOut(const std::string& text, int x, int y, int options = 0, std::vector<int> rect = {})
    {
        // Here the position comes first and the text last, the opposite of TextOut.
        std::vector<std::uint16_t> words{W(y), W(x), W(static_cast<int>(text.size())), W(options)};
        // The rectangle is written in the order given, between options and text. Passing one does
        // not set any option bit, so the caller gives matching options.
        for (int v : rect)
            words.push_back(W(v));
        AppendText(words, text);
        return Record(0x0A32, words);
    }
    WmfBuilder& Font(int height, int weight, const std::string& face, bool italic = false)
    {
        // Height, width, escapement, orientation and weight. With the four words of byte-sized
        // fields that follow, the face starts 18 bytes into the parameters.
        std::vector<std::uint16_t> words{W(height), 0, 0, 0, W(weight)};
        words.push_back(static_cast<std::uint16_t>(italic ? 1 : 0)); // italic, underline
        words.push_back(0);                                          // strike-out, charset
        words.push_back(0);
        words.push_back(0);
        // The terminating zero is part of the text here, so an empty face still takes one word.
        AppendText(words, face + '\0');
        return Record(0x02FB, words);
    }
    // A 24-bit META_STRETCHDIB of the given pixels (0x00RRGGBB, top row first) into a
    // destination rectangle.
    WmfBuilder& StretchDib(int dstX, int dstY, int dstW, int dstH, int width, int height,
                           const std::vector<std::uint32_t>& pixels, std::uint16_t usage = 0)
    {
        std::string dib;
        Put32(dib, 40);
        Put32(dib, static_cast<std::uint32_t>(width));
        Put32(dib, static_cast<std::uint32_t>(height));
        Put16(dib, 1);
        Put16(dib, 24);
        for (int i = 0; i < 6; ++i)
            Put32(dib, 0);
        // Rows are padded to a multiple of 4 bytes: two pixels take 6 bytes and give (6 + 3) & ~3
        // = 8.
        const int stride = (width * 3 + 3) & ~3;
        // A positive height means the last row is stored first, so the top-first input is walked
        // backwards.
        for (int row = height - 1; row >= 0; --row) { // bottom-up
            std::string line;
            for (int x = 0; x < width; ++x) {
                // The pixels must number at least width * height, as the index is not checked. The
                // bytes go out blue, green, red.
                const std::uint32_t p = pixels[static_cast<std::size_t>(row * width + x)];
                line.push_back(static_cast<char>(p & 0xFF));
                line.push_back(static_cast<char>((p >> 8) & 0xFF));
                line.push_back(static_cast<char>((p >> 16) & 0xFF));
            }
            line.resize(static_cast<std::size_t>(stride), '\0');
            dib += line;
        }
        if (dib.size() % 2)
            dib.push_back('\0');
        // The whole bitmap is the source: its size is stored height first, with source y and x at
        // 0. The destination follows in the same reversed order, and the bitmap starts after these
        // 11 words.
        std::vector<std::uint16_t> words{Lo(0x00CC0020), Hi(0x00CC0020), usage,   W(height), W(width), 0, 0,
                                         W(dstH),        W(dstW),        W(dstY), W(dstX)};
        for (std::size_t i = 0; i < dib.size(); i += 2)
            words.push_back(
                static_cast<std::uint16_t>(static_cast<unsigned char>(dib[i]) | (static_cast<unsigned char>(dib[i + 1]) << 8)));
        return Record(0x0F43, words);
    }
    WmfBuilder& Eof() { return Record(0x0000, {}); }

    // The standard header and the records, behind the placeable header when one was set.
    std::string Bytes() const
    {
        std::string header;
        // The file size in words covers the 18 bytes of the standard header and the records, but
        // not the placeable header.
        const auto total = static_cast<std::uint32_t>((18 + m_records.size()) / 2);
        Put16(header, 1);      // in memory
        Put16(header, 9);      // header words
        Put16(header, 0x0300); // version
        Put32(header, total);
        Put16(header, 0); // objects
        Put32(header, 0); // largest record
        Put16(header, 0); // members
        return m_placeable + header + m_records;
    }

    static void Put16(std::string& out, std::uint16_t v)
    {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }
    static void Put32(std::string& out, std::uint32_t v)
    {
        // The low half goes first, which with Put16 gives little-endian order throughout.
        Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        Put16(out, static_cast<std::uint16_t>(v >> 16));
    }

private:
    static void AppendText(std::vector<std::uint16_t>& words, std::string text)
    {
        // Works on its own copy, so the caller's text and its length are unaffected by the
        // padding. The first character of each pair goes in the low byte, which Put16 writes
        // first.
        if (text.size() % 2)
            text.push_back('\0');
        for (std::size_t i = 0; i < text.size(); i += 2)
            words.push_back(
                static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) | (static_cast<unsigned char>(text[i + 1]) << 8)));
    }

    std::string m_placeable;
    std::string m_records;
};

} // namespace wmftest
