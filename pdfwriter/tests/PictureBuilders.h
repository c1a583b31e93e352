#pragma once
// Picture files for the tests, built byte by byte: bitmaps with any header, palette and pixel
// layout, and JPEGs encoded with libjpeg (JFIF or EXIF, grey, RGB or CMYK).

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace pdftest {

inline void Put16(std::string& out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

inline void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A BMP file: file header, info header of `infoSize` bytes, masks (BI_BITFIELDS with a
// 40-byte header), palette and the pixel data exactly as given (rows in file order, padded by
// the caller or by Row()).
struct Bmp {
    Bmp(std::int32_t width_, std::int32_t height_, std::uint16_t bitCount_, std::uint32_t compression_ = 0)
        : width(width_), height(height_), bitCount(bitCount_), compression(compression_)
    {
    }

    std::int32_t width = 1;
    std::int32_t height = 1;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t infoSize = 40;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::array<std::uint32_t, 3> masks{};
    std::string pixels;

    // One stored row from its bytes, padded to the stride of `width` pixels.
    std::string Row(const std::string& bytes) const
    {
        const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
        std::string row = bytes;
        row.resize(stride, '\0');
        return row;
    }

    std::string Bytes() const
    {
        std::string info;
        Put32(info, infoSize);
        Put32(info, static_cast<std::uint32_t>(width));
        Put32(info, static_cast<std::uint32_t>(height));
        Put16(info, 1);
        Put16(info, bitCount);
        Put32(info, compression);
        Put32(info, static_cast<std::uint32_t>(pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, coloursUsed);
        Put32(info, 0);
        if (compression == 3 || infoSize > 40) { // masks follow, or open a longer header
            for (std::uint32_t m : masks)
                Put32(info, m);
        }
        if (infoSize > 40)
            info.resize(infoSize, '\0');
        std::string table;
        for (std::uint32_t c : palette) {
            table.push_back(static_cast<char>(c & 0xFF));
            table.push_back(static_cast<char>((c >> 8) & 0xFF));
            table.push_back(static_cast<char>((c >> 16) & 0xFF));
            table.push_back('\0');
        }
        const auto offset = static_cast<std::uint32_t>(14 + info.size() + table.size());
        std::string file = "BM";
        Put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
        Put32(file, 0);
        Put32(file, offset);
        return file + info + table + pixels;
    }
};

// `pixels` holds width x height x components bytes, top row first.
inline std::string EncodeJpeg(int width, int height, int components, const std::string& pixels, bool jfif = true)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    info.write_JFIF_header = jfif ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (!jfif) {
        static const char exif[] = "Exif\0\0MM\0\x2A\0\0\0\x08\0\0";
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif), sizeof exif - 1);
    }
    const auto stride = static_cast<std::size_t>(width * components);
    while (info.next_scanline < info.image_height) {
        auto* row = reinterpret_cast<JSAMPLE*>(const_cast<char*>(pixels.data()) + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}

} // namespace pdftest
