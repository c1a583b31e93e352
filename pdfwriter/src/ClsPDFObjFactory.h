#pragma once
// The document model: numbers the objects, makes catalog, page tree, pages and their parts,
// turns each drawing call into objects or content operators, and registers fonts in the one
// font resource dictionary that all pages share. Lengths are millimetres from the page's upper
// left corner; the model turns them into points from the lower left corner.
//
// Every object it makes belongs to the file's object list; the model keeps plain pointers to
// those it needs later and owns only the set of field names.

#include "pdfwriter/src/ClsPDFForms.h"
#include "pdfwriter/src/ClsPDFObjectStream.h"
#include "pdfwriter/src/ClsPDFTextFormat.h"

#include <string>

namespace vexopdf {

class cPDFFile;
class cPDFFont;
class cPDFImageData;
struct cPDFGraphic;
class cPDFFontRefDic;
class cPDFPages;

class cPDFObjFactory {
public:
    explicit cPDFObjFactory(cPDFFile& file);
    virtual ~cPDFObjFactory();
    cPDFObjFactory(const cPDFObjFactory&) = delete;
    cPDFObjFactory& operator=(const cPDFObjFactory&) = delete;

    std::int32_t takeObjectNumber() { return nextObjectNumber++; }
    static double mmToPoints(long double mm);

    void setLandscape(bool value) { landscape = value; }
    void setFontSizeFactor(float value) { fontSizeFactor = value; }
    void setSizeFactor2(float value) { sizeFactor2 = value; }
    bool hasPages() const;

    cPDFObjectDic* createDocInfo(const std::string& author);
    cPDFPages* createCatalogAndPages();
    cPDFObjectDic* newPage();
    cPDFObjectDic* createPage(std::int32_t widthMm, std::int32_t heightMm);

    cPDFObjectStream* createText(const std::string& text, double x, double y, double width, double height, std::int32_t alignment,
                                 std::int32_t fontSize, const std::string& fontName, std::int32_t colour,
                                 const cPDFTextFormat* format, bool underline, bool strikeOut);
    cPDFObjectStream* createRectangle(double x, double y, double width, double height, std::int32_t lineWidth,
                                      std::int32_t lineType, std::int32_t strokeColour, std::int32_t fillColour);
    cPDFObjectStream* createLine(double x1, double y1, double x2, double y2, std::int32_t lineWidth, std::int32_t lineType,
                                 std::int32_t colour);
    // A picture stretched into the rectangle: a file (corners in any order) or a caller's
    // graphic (upper left and lower right corner, taken as given). A picture whose data cannot
    // be read places nothing, takes no object number and answers none.
    cPDFObjectStream* createImage(const std::string& path, double x1, double y1, double x2, double y2);
    cPDFObjectStream* createGraphic(const cPDFGraphic* graphic, double x1, double y1, double x2, double y2);
    cPDFObjectAnnots* createLink(const std::string& uri, double x1, double y1, double x2, double y2, std::int32_t highlightMode);
    cPDFObjectAnnots* createCheckbox(bool checked, const std::string& name, double x1, double y1, double x2, double y2,
                                     std::int32_t extraValue, std::int32_t fontSize, const std::string& fontName,
                                     std::int32_t colour, const cPDFTextFormat* format, bool underline, bool strikeOut);
    cPDFObjectAnnots* createEditControl(const std::string& value, const std::string& name, double x1, double y1, double x2,
                                        double y2, std::int32_t extraValue, std::int32_t fontSize, const std::string& fontName,
                                        std::int32_t colour, const cPDFTextFormat* format, bool underline, bool strikeOut,
                                        std::int32_t maxLength, std::int32_t fieldFlags);

    bool embedFontFiles = false;

    // For inspection.
    std::int32_t NextObjectNumber() const { return nextObjectNumber; }
    std::int32_t PageWidthMm() const { return pageWidthMm; }
    std::int32_t PageHeightMm() const { return pageHeightMm; }
    float FontSizeFactor() const { return fontSizeFactor; }
    float SizeFactor2() const { return sizeFactor2; }
    bool Landscape() const { return landscape; }
    cPDFObjectStream* CurrentContent() const { return currentContent; }
    cPDFObjectDic* CurrentResources() const { return currentResources; }
    cPDFCatalog* Catalog() const { return catalog; }

private:
    // Keeps the numbering whole across a call that fails half way (an exception, memory
    // running out): the numbers it took but gave no object to the file are filled with empty
    // objects when it ends, so that the document can still be saved. A number a font of the
    // failed call holds is taken over by the font when a later call puts it into the file.
    class NumberGuard {
    public:
        explicit NumberGuard(cPDFObjFactory& factory);
        ~NumberGuard();
        NumberGuard(const NumberGuard&) = delete;
        NumberGuard& operator=(const NumberGuard&) = delete;

    private:
        cPDFObjFactory& m_factory;
        std::int32_t m_first;
        int m_exceptions;
    };

    void ensurePage();
    cPDFObjectStream* placeImage(std::unique_ptr<cPDFImageData> data, const std::string& path, double x1, double y1, double x2,
                                 double y2);
    cPDFFont* useFont(const std::string& name, const cPDFTextFormat* format);
    void registerFont(cPDFFont& font);
    double vertical(double y) const { return mmToPoints(static_cast<long double>(pageHeightMm) - y); }
    static std::int32_t renderModeOf(const cPDFTextFormat* format);
    sPDFFieldStyle fieldStyle(std::int32_t fontSize, cPDFFont* font, std::int32_t colour, const cPDFTextFormat* format,
                              bool underline, bool strikeOut) const;

    cPDFFile& file;
    std::int32_t nextObjectNumber = 1;
    // The first number a failed call left without an object when filling failed as well; 0
    // when every number has its object.
    std::int32_t unfilledFrom = 0;
    std::int32_t pageWidthMm = 210;
    std::int32_t pageHeightMm = 297;
    std::int32_t imageCount = 0;
    float fontSizeFactor = 1.0f;
    float sizeFactor2 = 1.0f;
    float underlineFactor = 0.9f;
    bool landscape = false;

    cPDFCatalog* catalog = nullptr;
    cPDFObjectDic* docInfo = nullptr;
    cPDFPages* pages = nullptr;
    cPDFObjectDic* currentPage = nullptr;
    cPDFObjectDic* currentResources = nullptr;
    cPDFObjectStream* currentContent = nullptr;
    cPDFObjectAnnots* currentAnnots = nullptr;
    cPDFFontRefDic* fontDictionary = nullptr;
    std::unique_ptr<cPDFFormFieldKeys> fieldNames;
};

} // namespace vexopdf
