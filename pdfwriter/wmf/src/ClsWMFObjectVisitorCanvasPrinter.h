#pragma once
// Replays the records of one metafile picture on a canvas, scaling the picture's logical
// window into a destination rectangle. Unlike the PDF conversion it draws lines, texts, clipped
// areas and bitmaps. Pen, brush and font live in the canvas: a created object applies at once,
// so selecting or deleting objects has no effect.
//
// One printer per drawing; single-threaded, nothing else may draw on the canvas meanwhile.

#include "pdfwriter/wmf/src/ClsWMFCanvas.h"

namespace vexopdf {

class cWMFObjectVisitorCanvasPrinter : public cWMFObjectVisitor {
public:
    cWMFObjectVisitorCanvasPrinter(iWMFCanvas& canvas, const sWMFRect& destination);

    // Logical to canvas coordinates; an exact half rounds to the even neighbour.
    int mapX(std::int32_t x) const;
    int mapY(std::int32_t y) const;
    sWMFPoint mapPoint(const sWMFPoint& p) const { return {mapX(p.x), mapY(p.y)}; }
    sWMFRect mapRect(const sWMFRect& r) const { return {mapX(r.left), mapY(r.top), mapX(r.right), mapY(r.bottom)}; }
    // The factor for pen widths and font heights.
    double sizeScale() const;

    void visitObject(cWMFObject& r) override;
    void visitSetBkMode(cWMFObjSetBkMode& r) override;
    void visitSetMapMode(cWMFObjSetMapMode& r) override;
    void visitSetROP2(cWMFObjSetROP2& r) override;
    void visitSetPolyFillMode(cWMFObjSetPolyFillMode& r) override;
    void visitSetStretchBLTMode(cWMFObjSetStretchBLTMode& r) override;
    void visitRestoreDC(cWMFObjRestoreDC& r) override;
    void visitSetBkColor(cWMFObjSetBkColor& r) override;
    void visitSetTextColor(cWMFObjSetTextColor& r) override;
    void visitLineTo(cWMFObjLineTo& r) override;
    void visitMoveTo(cWMFObjMoveTo& r) override;
    void visitPolygon(cWMFObjPolygon& r) override;
    void visitPolyline(cWMFObjPolyline& r) override;
    void visitSetWindowOrg(cWMFObjSetWindowOrg& r) override;
    void visitSetWindowExt(cWMFObjSetWindowExt& r) override;
    void visitSetViewPortExt(cWMFObjSetViewPortExt& r) override;
    void visitIntersectClipRect(cWMFObjIntersectClipRect& r) override;
    void visitCreateText(cWMFObjCreateText& r) override;
    void visitPolyPolygon(cWMFObjPolyPolygon& r) override;
    void visitRectangle(cWMFObjRectangle& r) override;
    void visitPatBLT(cWMFObjPatBLT& r) override;
    void visitSaveDC(cWMFObjSaveDC& r) override;
    void visitEscape(cWMFObjEscape& r) override;
    void visitSelectObject(cWMFObjSelectObject& r) override;
    void visitSetTextAlign(cWMFObjSetTextAlign& r) override;
    void visitExtTextOut(cWMFObjExtTextOut& r) override;
    void visitStretchDIB(cWMFObjStretchDIB& r) override;
    void visitDeleteObject(cWMFObjDeleteObject& r) override;
    void visitCreatePenIndirect(cWMFObjCreatePenIndirect& r) override;
    void visitCreateFontIndirect(cWMFObjCreateFontIndirect& r) override;
    void visitCreateBrushIndirect(cWMFObjCreateBrushIndirect& r) override;
    void visitCreateRegion(cWMFObject& r) override;

private:
    int map(std::int32_t value, std::int32_t origin, std::int32_t extent, std::int32_t low, std::int32_t high,
            double scale) const;
    void showLastError();

    iWMFCanvas& m_canvas;
    sWMFRect m_destination;
    std::int32_t m_originX = 0, m_originY = 0;
    std::int32_t m_extentX = 1440, m_extentY = 1440;
    bool m_anisotropic = false;
    double m_scaleX = 1.0, m_scaleY = 1.0;
};

} // namespace vexopdf
