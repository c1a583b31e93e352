// Draws the sample pictures that the sample catalogue names, and the program's own pictures of
// the image folder, into the folder given as the one argument: photographs as JPEG, surface
// swatches and small pictures as BMP, sketches, mounting pictures and the splash picture as
// metafiles (WMF, one EMF). Every picture is made here; the shapes only have to look like what
// they stand for. The byte builders are those of the PDF writer's tests.

#include "pdfwriter/wmf/tests/EmfBuilder.h"
#include "pdfwriter/wmf/tests/WmfBuilder.h"
#include "pdfwriter/tests/PictureBuilders.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Paints small pictures in memory or records drawing calls, and writes each result to disk as
// image bytes. Raster pictures start as a Picture, whose pixels are rows from the top down, three
// bytes each in the order red, green, blue, with colours given as 0xRRGGBB; Jpeg or Bmp then turns
// it into file bytes. Vector pictures skip Picture and come straight from the metafile builders.
// Both routes end in Save, called through the lambda put in main, which gathers success in one
// flag. Later shapes cover earlier ones, so drawing order matters.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> rgb;

    // The members must be set before the body runs, because Fill reads width, height and rgb.
    // Neither dimension may be negative, as both are turned into an unsigned size.
    Picture(int w, int h, std::uint32_t background) : width(w), height(h), rgb(std::size_t(w) * h * 3)
    {
        Fill(0, 0, w, h, background);
    }
    // The rectangle is half open: x1 and y1 are the first column and row left unpainted, so
    // Fill(4, 4, 28, 28, c) paints 24 by 24 pixels.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t colour)
    {
        // Clipping to the picture here is what keeps the index below within rgb; an empty,
        // reversed or wholly outside rectangle paints nothing.
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
                p[0] = std::uint8_t(colour >> 16);
                p[1] = std::uint8_t(colour >> 8);
                p[2] = std::uint8_t(colour);
            }
    }
    // A panel radiator seen from the front: a frame and vertical channels.
    void Radiator(int x0, int y0, int x1, int y1, std::uint32_t colour, int channels)
    {
        Fill(x0, y0, x1, y1, colour);
        // channels must not be zero. The lower limit of 2 keeps the loop advancing, and
        // whole-number division makes the count approximate: a width of 110 gives 12 lines for 12
        // channels (step 9), but 22 for 20 (step 5).
        const int step = std::max(2, (x1 - x0) / channels);
        // Starting half a step in centres the channels; each is one pixel wide and stops 3 rows
        // short of the top and bottom, which leaves the frame.
        for (int x = x0 + step / 2; x < x1; x += step)
            Fill(x, y0 + 3, x + 1, y1 - 3, Shade(colour, 40));
    }
    // Darkens each channel by d and stops at zero: 0xB87333 less 20 becomes 0xA45F1F. d must not
    // be negative, or a channel could pass 255 and spill into its neighbour.
    static std::uint32_t Shade(std::uint32_t c, int d)
    {
        // The cast to int comes before the subtraction so that a dark channel goes negative and is
        // raised to 0, where unsigned arithmetic would wrap round.
        auto ch = [&](int s) { return std::uint32_t(std::max(0, int((c >> s) & 0xFF) - d)) << s; };
        return ch(16) | ch(8) | ch(0);
    }
};

bool Save(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the image bytes from newline translation. The folder must already exist,
    // since opening a stream creates no directories; a failed open makes the result false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string Bmp(const Picture& p)
{
    pdftest::Bmp bmp(p.width, p.height, 24);
    for (int y = p.height - 1; y >= 0; --y) { // bottom row first
        std::string row;
        for (int x = 0; x < p.width; ++x) {
            const std::uint8_t* px = &p.rgb[(std::size_t(y) * p.width + x) * 3];
            // A 24-bit BMP stores blue first, so red and blue change places here.
            row += {char(px[2]), char(px[1]), char(px[0])};
        }
        bmp.pixels += bmp.Row(row);
    }
    return bmp.Bytes();
}

std::string Jpeg(const Picture& p)
{
    // The pixels go over as they lie in rgb, without the reordering that Bmp needs.
    return pdftest::EncodeJpeg(p.width, p.height, 3, std::string(p.rgb.begin(), p.rgb.end()));
}

// A dimension sketch: the radiator's outline with its dimension lines, in 1/10 mm units.
std::string SketchWmf(int width, int height, std::uint32_t colour)
{
    wmftest::WmfBuilder b;
    // 254 units to the inch make a unit 0.1 mm. The extra 400 leaves room for the dimension lines:
    // 1600 by 600 gives a picture of 200 by 100 mm, the body from (200, 100) to (1800, 700) and
    // the lines at y 850 and x 1900.
    b.Placeable(0, 0, width + 400, height + 400, 254)
        .WindowOrg(0, 0)
        .WindowExt(width + 400, height + 400)
        .Pen(0, 2, 0x000000)
        .Brush(0, colour)
        .Rectangle(200, 100, 200 + width, 100 + height)
        .MoveTo(200, height + 250)
        .LineTo(200 + width, height + 250)
        .MoveTo(width + 300, 100)
        .LineTo(width + 300, 100 + height)
        .Eof();
    return b.Bytes();
}

// Mounting: the radiator on its consoles.
std::string MountWmf(int consoles)
{
    wmftest::WmfBuilder b;
    b.Placeable(0, 0, 1200, 600, 254).WindowExt(1200, 600).Pen(0, 1, 0x404040).Brush(0, 0xF3F6F6);
    // The brush changes only after the body is drawn, so the grey applies to the consoles alone.
    b.Rectangle(100, 100, 1100, 500).Brush(0, 0x808080);
    for (int i = 0; i < consoles; ++i) {
        // Spreads the left edges evenly from 150 to 1050: two consoles stand 900 apart, three 450.
        // A single one would divide by zero without the added 1, and stays at 150.
        const int x = 150 + i * (900 / std::max(1, consoles - 1 + (consoles == 1)));
        // The top at 480 overlaps the body, which ends at 500, so no gap shows between them.
        b.Rectangle(x, 480, x + 60, 560);
    }
    return b.Eof().Bytes();
}

} // namespace

// Returns 2 for a wrong argument count, 1 if a picture failed to save and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <image folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    bool ok = true;
    // Save stands before ok in the condition so that one failure does not stop the remaining
    // pictures from being written.
    const auto put = [&](const std::string& name, const std::string& bytes) { ok = Save(folder + name, bytes) && ok; };

    // Product-group and model photographs.
    const struct {
        const char* name;
        std::uint32_t colour;
        int channels;
    } photos[] = {
        {"pg_planora.jpg", 0xF6F6F3, 12},  {"pg_hygiene.jpg", 0xE8ECEC, 6},   {"pg_caelo.jpg", 0xDDE4EA, 20},
        {"pg_aerolo.jpg", 0xB8C4CC, 8},    {"pg_tubea.jpg", 0xF0F0F0, 16},    {"pg_balneo.jpg", 0xC8A070, 10},
        {"pg_balneo_e.jpg", 0xC07050, 10}, {"tubea_3_600.jpg", 0xEEEEEE, 14}, {"balneo_1200.jpg", 0xD0B090, 9},
    };
    for (const auto& p : photos) {
        Picture picture(160, 120, 0x8FA8C0);
        picture.Fill(0, 95, 160, 120, 0x9C8468); // floor
        picture.Radiator(25, 30, 135, 90, p.colour, p.channels);
        put(p.name, Jpeg(picture));
    }
    // Mounting-material photographs.
    for (const char* name : {"bm_bk1.jpg", "bm_kk.jpg", "bm_kk_fr.jpg", "bm_sf1.jpg"}) {
        Picture picture(80, 80, 0xFFFFFF);
        picture.Fill(30, 10, 50, 70, 0x707070);
        // Painted second, this wider foot covers the lower end of the upright.
        picture.Fill(20, 55, 60, 70, 0x505050);
        put(name, Jpeg(picture));
    }
    // Model pictures.
    const struct {
        const char* name;
        // In pixels, about a fifteenth of the number in the name: 300 gives 20, 900 gives 60. The
        // detail picture is drawn larger, at 60 instead of 40.
        int height;
    } models[] = {{"planora_22_300.bmp", 20},
                  {"planora_22_500.bmp", 34},
                  {"planora_22_600.bmp", 40},
                  {"planora_22_900.bmp", 60},
                  {"planora_22_600_detail.bmp", 60}};
    for (const auto& m : models) {
        Picture picture(100, 70, 0xFFFFFF);
        // The bottom edge stays at row 65 and only the top moves, so the models compare by height;
        // the tallest starts at row 5.
        picture.Radiator(10, 65 - m.height, 90, 65, 0xF6F6F3, 10);
        put(m.name, Bmp(picture));
    }
    // Connection positions: the outline with the position marked.
    for (int position = 1; position <= 8; ++position) {
        Picture picture(32, 32, 0xFFFFFF);
        picture.Fill(4, 4, 28, 28, 0xD0D0D0);
        // Odd positions lie on the left edge of the outline, even ones on the right, where 24 plus
        // the mark's width of 4 meets the edge at 28.
        const int x = position % 2 ? 4 : 24;
        // Integer division puts each odd position and the next even one on the same row: 1 and 2
        // start at row 4, 3 and 4 at row 10, 7 and 8 at row 22, still inside the outline.
        picture.Fill(x, 4 + (position - 1) / 2 * 6, x + 4, 8 + (position - 1) / 2 * 6, 0xD02020);
        put("conn_" + std::to_string(position) + ".bmp", Bmp(picture));
    }
    // Surface swatches.
    const struct {
        const char* name;
        std::uint32_t colour;
    } swatches[] = {
        {"surface_v4a.bmp", 0xB8BCC0},  {"surface_Cu.bmp", 0xB87333},   {"surface_CuZn.bmp", 0xC9A94A},
        {"surface_Cr.bmp", 0xD8DCE0},   {"surface_Cr2.bmp", 0xC8CCD4},  {"surface_Cr3.bmp", 0xB8C0C8},
        {"surface_Cr4.bmp", 0xA8B0BC},  {"surface_Cr5.bmp", 0x98A0AC},  {"surface_Cr6.bmp", 0x889098},
        {"surface_Cr7.bmp", 0x788088},  {"surface_Al.bmp", 0xC0C0C0},   {"surface_9505.bmp", 0x2A2A2A},
        {"surface_9601.bmp", 0xE0DCD0}, {"surface_9603.bmp", 0x6E6A60}, {"surface_9604.bmp", 0x40403C},
    };
    for (const auto& s : swatches) {
        Picture picture(24, 24, s.colour);
        // Four darker stripes, two rows high, start at rows 0, 6, 12 and 18.
        for (int y = 0; y < 24; y += 6)
            picture.Fill(0, y, 24, y + 2, Picture::Shade(s.colour, 20));
        put(s.name, Bmp(picture));
    }
    // Sketches and mounting pictures.
    put("sketch_planora.wmf", SketchWmf(1600, 600, 0xF3F6F6));
    put("sketch_planora_old.wmf", SketchWmf(1600, 600, 0xE0E0E0));
    put("sketch_planora_22_de.wmf", SketchWmf(1400, 600, 0xF3F6F6));
    put("sketch_planora_22_fr.wmf", SketchWmf(1400, 600, 0xF3F6F6));
    put("sketch_caelo.wmf", SketchWmf(3000, 600, 0xEAE4DD));
    put("sketch_tubea.wmf", SketchWmf(600, 1800, 0xF0F0F0));
    put("mount_planora_2.wmf", MountWmf(2));
    put("mount_planora_3.wmf", MountWmf(3));
    // The start-up window's splash picture.
    put("kivosplash.wmf", SketchWmf(2650, 650, 0xC8A070));
    // The Balneo's sketch as an enhanced metafile: 60 x 120 mm at 10 pixels a millimetre.
    put("sketch_balneo.emf", emftest::EmfBuilder(6000, 12000)
                                 .Brush(1, 0x70A0C8)
                                 .Select(1)
                                 .Pen(2, 0, 3, 0x000000)
                                 .Select(2)
                                 .Rectangle(100, 50, 500, 1150)
                                 .Brush(3, 0xFFFFFF)
                                 .Select(3)
                                 .Rectangle(150, 100, 450, 1100)
                                 .MoveTo(100, 1180)
                                 .LineTo(500, 1180)
                                 .MoveTo(550, 50)
                                 .LineTo(550, 1150)
                                 .Eof()
                                 .Bytes());
    // The navigation frame's block picture and the start-up window's splash.
    put("block.wmf", wmftest::WmfBuilder()
                         .Placeable(0, 0, 480, 480, 1440)
                         .WindowExt(480, 480)
                         .Brush(0, 0x3C64A0)
                         .Rectangle(40, 40, 440, 440)
                         .Brush(0, 0xFFFFFF)
                         .Rectangle(120, 120, 360, 360)
                         .Eof()
                         .Bytes());
    wmftest::WmfBuilder splash;
    // The background fills the whole extent and must come before the bars, which it would
    // otherwise cover.
    splash.Placeable(0, 0, 4800, 3000, 1440).WindowExt(4800, 3000).Brush(0, 0x6E3A1E).Rectangle(0, 0, 4800, 3000);
    // Eight bars 260 wide at a spacing of 400: the first spans 900 to 1160, the last 3700 to 3960.
    for (int i = 0; i < 8; ++i)
        splash.Brush(0, 0xF3F6F6).Rectangle(900 + i * 400, 700, 1160 + i * 400, 2300);
    put("kivosplash.wmf", splash.Eof().Bytes());

    if (!ok)
        std::fprintf(stderr, "could not write the pictures into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
