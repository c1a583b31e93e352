#pragma once
// Texts of a metafile drawn into the PDF library's bitmap: the canvas's font found as the text
// measurement finds it (a name no installed face carries takes Arial's stand-in) and its glyphs
// rendered with FreeType, anti-aliased, in the font's colour. A negative font height is the
// characters' height in pixels, a positive one the cell's. One painter per drawing.

#include "pdfwriter/wmf/src/ClsRasterCanvas.h"

#include <map>
#include <memory>
#include <string>

namespace vexopdf {

class cRasterTextPainter : public iRasterTextPainter {
public:
    cRasterTextPainter();
    ~cRasterTextPainter() override;
    cRasterTextPainter(const cRasterTextPainter&) = delete;
    cRasterTextPainter& operator=(const cRasterTextPainter&) = delete;

    void draw(cRasterCanvas& canvas, int x, int y, const std::string& text) override;
    int width(const cRasterCanvas& canvas, const std::string& text) override;
    int height(const cRasterCanvas& canvas) override;
    int ascent(const cRasterCanvas& canvas) override;

private:
    struct sFace;
    // The canvas's face at its size, or null when no face can be had.
    sFace* face(const cRasterCanvas& canvas);

    struct sLibrary;
    std::unique_ptr<sLibrary> m_library;
    std::map<std::string, std::unique_ptr<sFace>> m_faces;
};

} // namespace vexopdf
