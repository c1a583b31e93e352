#pragma once
// Turns the records of one metafile picture into PDF path operators in a unit square (both axes
// from 0 to 1, y up), for the form XObject that places the picture on a page. Only polygons,
// polylines, poly-polygons and rectangles draw; pens, brushes, the background colour, the raster
// operation and the window records change the state; text and bitmaps leave no trace.
//
// One creator per conversion, used on the calling thread.

#include "pdfwriter/wmf/src/ClsWMFObject.h"

#include <string>

namespace vexopdf {

class cWMFObjVisitorPDFDataCreator : public cWMFObjectVisitor {
public:
    // `defaultWindow` is the window a picture is mapped from on an axis whose extent it never
    // sets (the placeable header's bounding box). Without one, a shape drawn while an extent is
    // 0 is left out: it has no place in the unit square.
    explicit cWMFObjVisitorPDFDataCreator(cWMFObjList& list, const sWMFRect* defaultWindow = nullptr);

    // Visits the list once and answers the operators (8-bit text, lines ended by LF); empty when
    // no record drew anything.
    std::string makePDFData();

    void visitSetWindowOrg(cWMFObjSetWindowOrg& r) override;
    void visitSetWindowExt(cWMFObjSetWindowExt& r) override;
    void visitCreatePenIndirect(cWMFObjCreatePenIndirect& r) override;
    void visitCreateBrushIndirect(cWMFObjCreateBrushIndirect& r) override;
    void visitSetBkColor(cWMFObjSetBkColor& r) override;
    void visitSetROP2(cWMFObjSetROP2& r) override;
    void visitPolygon(cWMFObjPolygon& r) override;
    void visitPolyline(cWMFObjPolyline& r) override;
    void visitPolyPolygon(cWMFObjPolyPolygon& r) override;
    void visitRectangle(cWMFObjRectangle& r) override;

    // The number form of the operators: fixed point, at most 15 significant digits, no
    // trailing zeros, "." as separator (one half is 0.5, two thirds 0.666666666666667).
    static std::string formatNumber(double value);
    // " r g b RG" (stroke) or " r g b rg" (fill) of a COLORREF, one decimal per component.
    static std::string colourText(std::uint32_t colour, bool fill);

private:
    struct sAxis {
        double origin;
        double extent;
    };
    // The window on each axis, or false when an axis cannot be mapped.
    bool window(sAxis& x, sAxis& y) const;
    void writePath(const std::vector<sWMFPoint>& points, bool first, std::string closing, const sAxis& x, const sAxis& y);
    std::string point(const sWMFPoint& p, const sAxis& x, const sAxis& y) const;

    cWMFObjList& m_list;
    bool m_hasDefault = false;
    sWMFRect m_default;
    std::string m_out;
    std::int32_t m_penWidth = 0;
    std::uint32_t m_penColour = 0;
    std::uint32_t m_fillColour = 0;
    std::int32_t m_brushStyle = 0;
    std::int32_t m_rop = 1;
    std::int32_t m_originX = 0, m_originY = 0;
    std::int32_t m_extentX = 0, m_extentY = 0;
};

} // namespace vexopdf
