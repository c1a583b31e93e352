/*
 * Builds a PDF document step by step from drawing calls. A drawing call opens a NumberGuard, makes
 * sure there is a current page, fetches the font or picture data it needs, and then appends
 * operators to currentContent or hands a new object to the file and notes it in the page's
 * resources or annotations. createPage moves the current pointers on, so drawing goes to the page
 * made last. The catalog, page tree, font dictionary and set of field names are made on first need
 * and then shared.
 */
#include "pdfwriter/src/ClsPDFObjFactory.h"

#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFImage.h"
#include "pdfwriter/src/ClsPDFText.h"

#include <cstdlib>
#include <exception>
#include <utility>

namespace vexopdf {

namespace {

// Pads on the left with zeros: 7 at width 2 gives "07", while a value already wider is kept whole.
// The value must not be negative, since the zeros would go before the minus sign.
std::string Digits(int value, int width)
{
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

// "D:yyyymmddhhnnss+HH'MM'" of the local time, with the machine's real offset from UTC.
std::string CreationDate(std::time_t moment)
{
    const LocalTime lt = ToLocalTime(moment);
    const std::tm& tm = lt.tm;
    // Minutes without the sign, which is written separately; dividing a negative offset would put
    // a minus into both parts. An offset of -12600 seconds gives 210 minutes and so "-03'30'".
    const long offset = std::labs(lt.utcOffsetSeconds) / 60;
    return "D:" + Digits(tm.tm_year + 1900, 4) + Digits(tm.tm_mon + 1, 2) + Digits(tm.tm_mday, 2) + Digits(tm.tm_hour, 2)
         + Digits(tm.tm_min, 2) + Digits(tm.tm_sec, 2) + (lt.utcOffsetSeconds < 0 ? "-" : "+")
         + Digits(static_cast<int>(offset / 60), 2) + "'" + Digits(static_cast<int>(offset % 60), 2) + "'";
}

} // namespace

cPDFObjFactory::cPDFObjFactory(cPDFFile& file_) : file(file_) {}

// Notes the next free number and how many exceptions are already in flight, so that the destructor
// reacts only to one that started within this guard's scope. It must therefore be made before the
// call takes its first number.
cPDFObjFactory::NumberGuard::NumberGuard(cPDFObjFactory& factory)
    : m_factory(factory), m_first(factory.nextObjectNumber), m_exceptions(std::uncaught_exceptions())
{
}

cPDFObjFactory::NumberGuard::~NumberGuard()
{
    std::int32_t& unfilled = m_factory.unfilledFrom;
    // Guards nest, as when createCheckbox calls createRectangle. The lowest start is kept, so the
    // range also covers numbers the outer call took before the inner one began.
    if (std::uncaught_exceptions() > m_exceptions && (unfilled == 0 || m_first < unfilled))
        unfilled = m_first;
    if (unfilled == 0)
        return;
    // An exception leaving a destructor would end the program, so a failed filling is swallowed
    // here. The start is cleared only after success, which lets a later guard repeat the work.
    try {
        m_factory.file.Objects().fillUnusedNumbers(unfilled, m_factory.nextObjectNumber - 1);
        unfilled = 0;
    } catch (...) {
        // Out of memory again: the next call tries once more.
    }
}

cPDFObjFactory::~cPDFObjFactory() = default;

// Goes by way of inches, at 72 points each: 210 mm gives about 595.28 points and 297 mm about
// 841.89.
double cPDFObjFactory::mmToPoints(long double mm)
{
    return static_cast<double>(mm * 0.03937007874015748L * 72);
}

bool cPDFObjFactory::hasPages() const
{
    return pages && pages->KidCount() > 0;
}

// Made once per document: a later call returns the first dictionary and ignores its own author.
cPDFObjectDic* cPDFObjFactory::createDocInfo(const std::string& author)
{
    if (docInfo)
        return docInfo;
    const NumberGuard guard(*this);
    // Escaped: a ")" or "\" in the name must not end the string early.
    auto info = std::make_unique<cPDFObjectDic>(takeObjectNumber(), 0, std::string(), "Author (" + EscapeLiteral(author) + ")");
    info->addEntry("Creator (VAV_Izeriv)");
    info->addEntry("Producer (vexo pdf script 0.09)");
    info->addEntry("CreationDate (" + CreationDate(CurrentTime()) + ")");
    cPDFObjectDic* raw = info.get();
    file.SetInfo(std::move(info));
    docInfo = raw;
    return docInfo;
}

// Makes both or, when they exist, just returns the page tree. The tree is built first because the
// catalog's constructor needs its reference, yet the catalog has the lower number: 1 and 2 in a
// fresh model.
cPDFPages* cPDFObjFactory::createCatalogAndPages()
{
    if (pages || catalog)
        return pages;
    const std::int32_t n = takeObjectNumber();
    const std::int32_t t = takeObjectNumber();
    auto tree = std::make_unique<cPDFPages>(t, 0);
    auto root = std::make_unique<cPDFCatalog>(n, 0, cPDFObject::GetReference(*tree));
    if (fontDictionary)
        root->SetFieldFonts(fontDictionary);
    // The model points only at objects the file holds.
    cPDFCatalog* rootRaw = root.get();
    cPDFPages* treeRaw = tree.get();
    file.AddObject(std::move(tree));
    file.SetRoot(std::move(root));
    pages = treeRaw;
    catalog = rootRaw;
    return pages;
}

// A4 in millimetres. The orientation is read at each call, so a change by setLandscape shows from
// the next page on.
cPDFObjectDic* cPDFObjFactory::newPage()
{
    return landscape ? createPage(297, 210) : createPage(210, 297);
}

cPDFObjectDic* cPDFObjFactory::createPage(std::int32_t widthMm, std::int32_t heightMm)
{
    const NumberGuard guard(*this);
    createCatalogAndPages();

    // Taken before anything can fail, so that a failure leaves no number to be given twice.
    const std::int32_t p = takeObjectNumber();
    // The three numbers after p go to the resources, the content stream and the annotations, which
    // are built below as p + 1 to p + 3. In a fresh model the catalog and tree take 1 and 2, so
    // the first page is 3 and its parts are 4, 5 and 6. Nothing may take a number in between.
    takeObjectNumber();
    takeObjectNumber();
    takeObjectNumber();
    auto page = std::make_unique<cPDFObjectDic>(p, 0, "Page", "Parent " + cPDFObject::GetReference(*pages));
    page->addEntry("MediaBox [ 0 0 " + FormatFixed(mmToPoints(widthMm), 0) + ' ' + FormatFixed(mmToPoints(heightMm), 0) + " ]");
    auto resources = std::make_unique<cPDFObjectDic>(p + 1, 0, std::string(), std::string());
    auto content = std::make_unique<cPDFObjectStream>(p + 2, 0, std::string());
    auto annots = std::make_unique<cPDFObjectAnnots>(p + 3, 0);
    cPDFObjectDic* pageRaw = page.get();
    cPDFObjectDic* resourcesRaw = resources.get();
    cPDFObjectStream* contentRaw = content.get();
    cPDFObjectAnnots* annotsRaw = annots.get();
    file.AddObject(std::move(page));
    file.AddObject(std::move(resources));
    file.AddObject(std::move(content));
    file.AddObject(std::move(annots));
    pageRaw->addEntry("Resources " + cPDFObject::GetReference(*resourcesRaw));
    pageRaw->addEntry("Contents " + cPDFObject::GetReference(*contentRaw));
    pageRaw->addEntry("Annots " + cPDFObject::GetReference(*annotsRaw));
    if (fontDictionary)
        resourcesRaw->addEntry("Font " + cPDFObject::GetReference(*fontDictionary));
    // The page joins the tree once its entries are complete, and the current pointers move only
    // after that. If a step before fails, drawing goes on with the previous page.
    pages->addKid(pageRaw);

    // The sizes belong to the page that now is current.
    pageWidthMm = widthMm;
    pageHeightMm = heightMm;
    currentPage = pageRaw;
    currentResources = resourcesRaw;
    currentContent = contentRaw;
    currentAnnots = annotsRaw;
    return currentPage;
}

void cPDFObjFactory::ensurePage()
{
    if (!currentPage)
        newPage();
}

// Needs a current page, because the first font writes the dictionary into that page's resources;
// callers run ensurePage first.
void cPDFObjFactory::registerFont(cPDFFont& font)
{
    if (!fontDictionary) {
        auto dictionary = std::make_unique<cPDFFontRefDic>(takeObjectNumber(), 0, std::string(), font);
        fontDictionary = static_cast<cPDFFontRefDic*>(file.AddObject(std::move(dictionary)));
        // Only the current page has to be told here. Pages made later get the entry in createPage,
        // and earlier ones were finished before any font was in use.
        currentResources->addEntry("Font " + cPDFObject::GetReference(*fontDictionary));
        if (catalog)
            catalog->SetFieldFonts(fontDictionary);
    }
    fontDictionary->AddFont(font);
}

// Looks the font up by name and format, and on its first use also puts it into the file together
// with the objects it depends on. The registered flag keeps later uses from adding it again.
cPDFFont* cPDFObjFactory::useFont(const std::string& name, const cPDFTextFormat* format)
{
    cPDFFont* font = file.Fonts().GetFont(*this, name, format);
    if (!font->registered) {
        file.AddObject(std::make_unique<cPDFObjectContainer>(font));
        font->registered = true;
        registerFont(*font);
        font->AddDependentObjects(*this, file);
    } else {
        registerFont(*font);
    }
    return font;
}

// No format and a mode of -1 both mean that nothing was chosen, and give mode 0.
std::int32_t cPDFObjFactory::renderModeOf(const cPDFTextFormat* format)
{
    return !format || format->renderMode == -1 ? 0 : format->renderMode;
}

sPDFFieldStyle cPDFObjFactory::fieldStyle(std::int32_t fontSize, cPDFFont* font, std::int32_t colour,
                                          const cPDFTextFormat* format, bool underline, bool strikeOut) const
{
    sPDFFieldStyle style;
    style.fontSize = static_cast<double>(fontSize) * static_cast<double>(fontSizeFactor);
    style.font = font;
    style.colour = colour;
    style.renderMode = renderModeOf(format);
    // Two flags in one number: 1 for underline, 2 for strike out, 3 for both. createText packs
    // them the same way.
    style.decoration = (underline ? 1 : 0) + (strikeOut ? 2 : 0);
    style.sizeFactor2 = sizeFactor2;
    style.underlineFactor = underlineFactor;
    return style;
}

// The text becomes operators in the page's content stream, not an object of its own, hence the
// number 0. The y given is the upper edge of the box, and the font size is scaled by
// fontSizeFactor.
cPDFObjectStream* cPDFObjFactory::createText(const std::string& text, double x, double y, double width, double height,
                                             std::int32_t alignment, std::int32_t fontSize, const std::string& fontName,
                                             std::int32_t colour, const cPDFTextFormat* format, bool underline, bool strikeOut)
{
    const NumberGuard guard(*this);
    ensurePage();
    cPDFFont* font = useFont(fontName, format);
    const cPDFText element(0, 0, text, mmToPoints(x), vertical(y), mmToPoints(width), mmToPoints(height), alignment,
                           static_cast<double>(fontSize) * static_cast<double>(fontSizeFactor), *font, colour,
                           renderModeOf(format), (underline ? 1 : 0) + (strikeOut ? 2 : 0), sizeFactor2, underlineFactor);
    currentContent->appendContent(element);
    return currentContent;
}

cPDFObjectStream* cPDFObjFactory::createRectangle(double x, double y, double width, double height, std::int32_t lineWidth,
                                                  std::int32_t lineType, std::int32_t strokeColour, std::int32_t fillColour)
{
    const NumberGuard guard(*this);
    ensurePage();
    // The rectangle is placed by its lower edge, as PDF measures upwards. With y 10 and height 20
    // on a page 297 mm high, the edge lies 267 mm above the bottom, about 756.85 points.
    const cPDFRectangle element(0, 0, mmToPoints(x), vertical(y + height), mmToPoints(width), mmToPoints(height), lineWidth,
                                lineType, strokeColour, fillColour);
    currentContent->appendContent(element);
    return currentContent;
}

cPDFObjectStream* cPDFObjFactory::createLine(double x1, double y1, double x2, double y2, std::int32_t lineWidth,
                                             std::int32_t lineType, std::int32_t colour)
{
    const NumberGuard guard(*this);
    ensurePage();
    const cPDFLine element(0, 0, mmToPoints(x1), vertical(y1), mmToPoints(x2), vertical(y2), lineWidth, lineType, colour);
    currentContent->appendContent(element);
    return currentContent;
}

cPDFObjectStream* cPDFObjFactory::createImage(const std::string& path, double x1, double y1, double x2, double y2)
{
    const NumberGuard guard(*this);
    ensurePage();
    // Sorted so that y1 is the upper edge and the height y2 - y1 that placeImage works out is not
    // negative.
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    cPDFImageDataFactory kinds;
    return placeImage(kinds.CreateForFile(path), path, x1, y1, x2, y2);
}

// Unlike createImage, leaves the corners unsorted, so y2 above y1 reaches placeImage as a negative
// height.
cPDFObjectStream* cPDFObjFactory::createGraphic(const cPDFGraphic* graphic, double x1, double y1, double x2, double y2)
{
    const NumberGuard guard(*this);
    ensurePage();
    cPDFImageDataFactory kinds;
    return placeImage(kinds.CreateForGraphic(graphic), std::string(), x1, y1, x2, y2);
}

cPDFObjectStream* cPDFObjFactory::placeImage(std::unique_ptr<cPDFImageData> data, const std::string& path, double x1, double y1,
                                             double x2, double y2)
{
    // Without picture data an image would be an object without a body that the page still
    // names: the picture is left out and the caller told so.
    if (!data || !data->IsValid())
        return nullptr;
    // The number is taken only now, after the data has passed the check. The measures are left,
    // top, right edge and height, not width and height: corners (10, 20) and (60, 50) pass 60 mm
    // as the right edge and 30 mm as the height, both in points.
    auto image = std::make_unique<cPDFImage>(takeObjectNumber(), 0, ++imageCount, path, mmToPoints(x1), vertical(y1),
                                             mmToPoints(x2), mmToPoints(y2 - y1), std::move(data));
    cPDFImage* raw = image.get();
    file.AddObject(std::move(image));
    // The content names the picture by its resource name, which a reader looks up in the page's
    // resources, so both entries are needed on the same page.
    currentResources->addSubEntry("XObject", '/' + raw->ResourceName() + ' ' + cPDFObject::GetReference(*raw));
    currentContent->appendContent(raw->GetContentText());
    return currentContent;
}

// Takes the corners in any order and passes the same left, top, right and height as placeImage.
// The file owns the link; the annotations get a plain pointer.
cPDFObjectAnnots* cPDFObjFactory::createLink(const std::string& uri, double x1, double y1, double x2, double y2,
                                             std::int32_t highlightMode)
{
    const NumberGuard guard(*this);
    ensurePage();
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    auto link = std::make_unique<cPDFURI>(takeObjectNumber(), 0, uri, mmToPoints(x1), vertical(y1), mmToPoints(x2),
                                          mmToPoints(y2 - y1), highlightMode);
    cPDFURI* raw = link.get();
    file.AddObject(std::move(link));
    currentAnnots->AddLink(raw);
    return currentAnnots;
}

// Draws the frame and the label as page content, then adds the field itself. The corners must come
// as upper left and lower right, since they are not sorted here.
cPDFObjectAnnots* cPDFObjFactory::createCheckbox(bool checked, const std::string& name, double x1, double y1, double x2,
                                                 double y2, std::int32_t extraValue, std::int32_t fontSize,
                                                 const std::string& fontName, std::int32_t colour, const cPDFTextFormat* format,
                                                 bool underline, bool strikeOut)
{
    const NumberGuard guard(*this);
    ensurePage();
    cPDFFont* font = useFont(fontName, format);
    const double w = x2 - x1;
    const double h = y2 - y1;
    // A wide area gives a square box at its left end, and the label goes to the right of it. For
    // (10, 10) to (60, 15) the height is 5, so the box ends at 15 and the label starts at 16.25.
    // An area no wider than high is used whole.
    const double right = h < w ? x1 + h : x2;
    createRectangle(x1, y1, right - x1, h, -1, 0, colour, kNoFill);
    if (!name.empty())
        createText(name, right + h * 0.25, y1, 10.0, h, 4, fontSize, fontName, colour, format, underline, strikeOut);
    // One set serves check boxes and edit controls, so that names are kept apart across both
    // kinds.
    if (!fieldNames)
        fieldNames = std::make_unique<cPDFFormFieldKeys>();
    const sPDFRect rect{mmToPoints(x1), vertical(y1), mmToPoints(right), vertical(y2)};
    auto box = std::make_unique<cPDFCheckbox>(takeObjectNumber(), 0, checked, fieldNames->MakeUnique(name, "cb_"), rect,
                                              extraValue, fieldStyle(fontSize, font, colour, format, underline, strikeOut));
    // Read before the move below, which leaves box empty.
    const std::string reference = cPDFObject::GetReference(*box);
    cPDFFont* zapf = useFont("ZapfDingbats", nullptr);
    // useFont has registered a font by now, so the dictionary exists. The same font is entered
    // once more under the name that the check box uses for its cross.
    fontDictionary->AddFontAs(cPDFCheckbox::kCrossFontName, *zapf);
    currentAnnots->AddCheckbox(std::move(box), file, *this, *zapf);
    catalog->AddField(reference);
    return currentAnnots;
}

// Uses the whole rectangle as the field and, unlike createCheckbox, draws neither frame nor label
// on the page. Here too the corners are taken as given.
cPDFObjectAnnots* cPDFObjFactory::createEditControl(const std::string& value, const std::string& name, double x1, double y1,
                                                    double x2, double y2, std::int32_t extraValue, std::int32_t fontSize,
                                                    const std::string& fontName, std::int32_t colour,
                                                    const cPDFTextFormat* format, bool underline, bool strikeOut,
                                                    std::int32_t maxLength, std::int32_t fieldFlags)
{
    const NumberGuard guard(*this);
    ensurePage();
    cPDFFont* font = useFont(fontName, format);
    if (!fieldNames)
        fieldNames = std::make_unique<cPDFFormFieldKeys>();
    const sPDFRect rect{mmToPoints(x1), vertical(y1), mmToPoints(x2), vertical(y2)};
    auto field = std::make_unique<cPDFFieldText>(takeObjectNumber(), 0, value, fieldNames->MakeUnique(name, "ed_"), rect,
                                                 extraValue, fieldStyle(fontSize, font, colour, format, underline, strikeOut),
                                                 maxLength, fieldFlags, 4);
    const std::string reference = cPDFObject::GetReference(*field);
    currentAnnots->AddWidget(std::move(field), file);
    // The field must be known twice: to the page as an annotation and to the catalog as a form
    // field. ensurePage has made the catalog by this point.
    catalog->AddField(reference);
    return currentAnnots;
}

} // namespace vexopdf
