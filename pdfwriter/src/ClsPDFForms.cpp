/*
 * Builds and writes a document's form layer: the catalog's /AcroForm entry, the check boxes and
 * text fields, and a page's annotation array. A new field goes to the page's annotation object,
 * which hands ownership to the file and keeps a plain pointer for its own list, while the catalog
 * holds field references as text, given through AddField. At output each object turns its state
 * into one piece of PDF syntax and returns the count from the write call. The order matters for
 * check boxes: their appearance references must be set before they are written.
 */
#include "pdfwriter/src/ClsPDFForms.h"

#include "pdfwriter/src/ClsPDFFile.h"
#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFFormat.h"
#include "pdfwriter/src/ClsPDFObjFactory.h"
#include "pdfwriter/src/ClsPDFText.h"

namespace vexopdf {

// --- cPDFCatalog --------------------------------------------------------------------------

cPDFCatalog::cPDFCatalog(std::int32_t number, std::int32_t generation, const std::string& pagesReference)
    : cPDFObjectDic(number, generation, "Catalog", "Pages " + pagesReference)
{
}

cPDFCatalog::~cPDFCatalog() = default;

void cPDFCatalog::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitCatalog(*this);
}

std::unique_ptr<cPDFObject> cPDFCatalog::Clone() const
{
    // The copy constructor is protected, so std::make_unique could not reach it.
    auto copy = std::unique_ptr<cPDFCatalog>(new cPDFCatalog(*this));
    // The copy starts without fields, so it writes no /AcroForm until AddField is called on it.
    // The font dictionary pointer stays and refers to the same object as before.
    copy->fieldReferences.clear();
    return copy;
}

std::int64_t cPDFCatalog::writeSubDictionaries(cPDFOutput& file)
{
    // The base class's entries go out first; the returned count covers them and the form entry
    // together.
    std::int64_t written = cPDFObjectDic::writeSubDictionaries(file);
    // Without fields the whole /AcroForm is left out, even if SetFieldFonts was called.
    if (fieldReferences.empty())
        return written;
    std::string text = "/AcroForm << /Fields[";
    for (const std::string& reference : fieldReferences)
        text += reference + ' ';
    // /NeedAppearances asks the reader to build the fields' looks itself. Text fields depend on
    // it, because they are written without an /AP entry.
    text += "] /NeedAppearances true";
    // The fields' /DA name their fonts; /DR is where readers look those names up.
    if (m_fieldFonts)
        text += " /DR << /Font " + GetReference(*m_fieldFonts) + " >>";
    text += " >> ";
    return written + WriteText(file, text, false);
}

// --- cPDFField ----------------------------------------------------------------------------

cPDFField::cPDFField(std::int32_t number, std::int32_t generation, const sPDFRect& rect_)
    : cPDFObject(number, generation), rect(rect_)
{
}

std::string cPDFField::RectLine() const
{
    // PDF takes the lower left corner and then the upper right one, while sPDFRect declares left,
    // top, right, bottom. With left 10, top 50, right 90 and bottom 30 the order written is 10,
    // 30, 90, 50.
    return "/Rect[ " + FormatGeneral(rect.left) + ' ' + FormatGeneral(rect.bottom) + ' ' + FormatGeneral(rect.right) + ' '
         + FormatGeneral(rect.top) + " ]\n";
}

// --- cPDFCheckbox -------------------------------------------------------------------------

cPDFCheckbox::cPDFCheckbox(std::int32_t number, std::int32_t generation, bool checked_, std::string name_, const sPDFRect& rect_,
                           std::int32_t extraValue_, const sPDFFieldStyle& style_)
    : cPDFField(number, generation, rect_), checked(checked_), extraValue(extraValue_), style(style_), name(std::move(name_))
{
}

std::unique_ptr<cPDFField> cPDFCheckbox::CloneField() const
{
    // The appearance references are copied as text, so the copy names the same two appearance
    // objects as its source.
    return std::unique_ptr<cPDFField>(new cPDFCheckbox(*this));
}

void cPDFCheckbox::SetAppearances(std::string onReference, std::string offReference)
{
    onAppearance = std::move(onReference);
    offAppearance = std::move(offReference);
}

std::int64_t cPDFCheckbox::internWriteObject(cPDFOutput& file, std::int64_t)
{
    // /F 4 is the annotation's print flag: the box shows on paper as well as on screen.
    std::string text = "<< /Type/Annot /Subtype/Widget /F 4 /FT/Btn\n";
    text += RectLine();
    text += "/T (" + EscapeLiteral(name) + ")\n";
    // The value here and /AS below must name the same state, and the names Yes and Off must match
    // the keys under /AP /N, or a reader finds no appearance for the state.
    text += checked ? "/V /Yes\n" : "/V /Off\n";
    // Either reference may be missing; the state without one is left out of /N. The caption 8 is
    // the ZapfDingbats code of the cross.
    if (!onAppearance.empty() || !offAppearance.empty()) {
        text += "/MK << /CA(8) >>\n/AP << /N << ";
        if (!onAppearance.empty())
            text += "/Yes " + onAppearance + ' ';
        if (!offAppearance.empty())
            text += "/Off " + offAppearance + ' ';
        text += ">> >>\n";
    }
    // Size 0: the cross fits itself to the box, in the blue of the appearance.
    if (!crossFont.empty())
        text += "/DA (" + crossFont + " 0 Tf 0 0 1 rg)\n";
    text += checked ? "/AS /Yes\n" : "/AS /Off\n";
    text += ">>";
    return WriteText(file, text, true);
}

// --- cPDFFieldText ------------------------------------------------------------------------

cPDFFieldText::cPDFFieldText(std::int32_t number, std::int32_t generation, std::string value_, std::string name_,
                             const sPDFRect& rect_, std::int32_t extraValue_, const sPDFFieldStyle& style_,
                             std::int32_t maxLength_, std::int32_t fieldFlags_, std::int32_t annotationFlags_)
    : cPDFField(number, generation, rect_), extraValue(extraValue_), fieldFlags(fieldFlags_), annotationFlags(annotationFlags_),
      maxLength(maxLength_), style(style_), value(std::move(value_)), name(std::move(name_))
{
}

std::unique_ptr<cPDFField> cPDFFieldText::CloneField() const
{
    return std::unique_ptr<cPDFField>(new cPDFFieldText(*this));
}

std::int64_t cPDFFieldText::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::string text = "<< /Type/Annot /Subtype/Widget /F " + std::to_string(annotationFlags) + "/FT/Tx\n";
    text += RectLine();
    text += "/T (" + EscapeLiteral(name) + ")\n";
    // An empty value leaves out both entries. Otherwise /DV repeats /V, so that resetting the form
    // brings back the value written here.
    if (!value.empty()) {
        const std::string escaped = EscapeLiteral(value);
        text += "/V (" + escaped + ")\n/DV (" + escaped + ")\n";
    }
    // A size of zero or less writes no /DA at all; a positive size without a font falls back to
    // the resource name /Ti.
    if (style.fontSize > 0) {
        // The field's own font, by its resource name in the document's font dictionary (/DR).
        const std::string fontName = style.font ? "/F" + std::to_string(style.font->index) : std::string("/Ti");
        text += "/DA (" + fontName + ' ' + FormatFixed(style.fontSize, 1) + " Tf )\n";
    }
    text += "/MK<</R 0>>\n";
    text += "/Ff " + std::to_string(fieldFlags) + '\n';
    // Zero or a negative limit means no limit, so the entry is left out.
    if (maxLength > 0)
        text += "/MaxLen " + std::to_string(maxLength) + '\n';
    text += ">>";
    return WriteText(file, text, true);
}

// --- cPDFFormFieldKeys --------------------------------------------------------------------

std::string cPDFFormFieldKeys::MakeUnique(const std::string& wanted, const std::string& prefix)
{
    // The insert both tests and reserves the name: its second result is true only if the name was
    // still free.
    if (!wanted.empty() && m_names.insert(wanted).second)
        return wanted;
    // A taken name gets the first free number from 0 up: a second "City" becomes "City0", a third
    // "City1". An empty wish is numbered at once, so the prefix alone is never returned.
    const std::string& base = wanted.empty() ? prefix : wanted;
    for (unsigned long n = 0;; ++n) {
        std::string candidate = base + std::to_string(n);
        if (m_names.insert(candidate).second)
            return candidate;
    }
}

// --- cPDFObjectAnnots ---------------------------------------------------------------------

cPDFObjectAnnots::cPDFObjectAnnots(std::int32_t number, std::int32_t generation) : cPDFObject(number, generation) {}

cPDFObjectAnnots::~cPDFObjectAnnots() = default;

cPDFObjectAnnots::cPDFObjectAnnots(const cPDFObjectAnnots& other) : cPDFObject(other)
{
    // Links, widgets and appearances are cloned rather than shared, so the new lists stay valid
    // when the source's file is gone. The plain pointer goes into the list and ownership into
    // m_cloneOwned.
    for (const cPDFURI* link : other.links) {
        auto copy = link->Clone();
        links.push_back(static_cast<cPDFURI*>(copy.get()));
        m_cloneOwned.push_back(std::move(copy));
    }
    for (const cPDFField* widget : other.widgets) {
        auto copy = widget->CloneField();
        widgets.push_back(copy.get());
        m_cloneOwned.push_back(std::move(copy));
    }
    const auto copyAppearance = [&](const cPDFObjectString* appearance) -> cPDFObjectString* {
        if (!appearance)
            return nullptr;
        auto copy = appearance->Clone();
        auto* raw = static_cast<cPDFObjectString*>(copy.get());
        m_cloneOwned.push_back(std::move(copy));
        return raw;
    };
    onAppearance = copyAppearance(other.onAppearance);
    offAppearance = copyAppearance(other.offAppearance);
}

std::unique_ptr<cPDFObject> cPDFObjectAnnots::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFObjectAnnots(*this));
}

void cPDFObjectAnnots::AddWidget(std::unique_ptr<cPDFField> field, cPDFFile& file)
{
    // The pointer is taken before the move empties the handle, and listed only after the file has
    // accepted the object, so a failure in AddObject leaves no dangling entry.
    cPDFField* raw = field.get();
    file.AddObject(std::move(field));
    widgets.push_back(raw);
}

namespace {

std::string AppearanceText(const std::string& resources, const std::string& content)
{
    // /Length counts the content alone, not the line break before endstream. Empty content gives a
    // valid stream of length 0.
    return "<</Type/XObject /Subtype/Form /BBox[0 0 12.1 12.1] " + resources + "/Length " + std::to_string(content.size())
         + ">>\nstream\n" + content + "\nendstream";
}

} // namespace

void cPDFObjectAnnots::AddCheckbox(std::unique_ptr<cPDFCheckbox> checkbox, cPDFFile& file, cPDFObjFactory& counter,
                                   const cPDFFont& zapfDingbats)
{
    // The pair is made once and shared by the later check boxes added here. The off form needs no
    // resources because it draws nothing.
    if (!onAppearance) {
        const std::string fontName = "/F" + std::to_string(zapfDingbats.index);
        // The cross is drawn with the ZapfDingbats font, which the form names in resources of
        // its own; the unchecked state draws nothing.
        const std::string resources = "/Resources << /Font << " + fontName + ' ' + GetReference(zapfDingbats) + " >> >> ";
        // The cross's outline (ZapfDingbats "8": x 36 to 642, y -14 to 705 in 1/1000 em) stands
        // with its middle on the middle of the 12.1-unit box.
        const std::string on = "q 0 0 1 rg BT " + fontName + " 12 Tf 1.98 1.90 Td (8) Tj ET Q";
        // The Td offsets come from the outline's middle: (36 + 642) / 2 = 339, at size 12 about
        // 4.07 units, and 6.05 - 4.07 = 1.98; upwards (-14 + 705) / 2 = 345.5 gives about 4.15,
        // and 6.05 - 4.15 = 1.90.
        auto onObject = std::make_unique<cPDFObjectString>(counter.takeObjectNumber(), 0, "on", AppearanceText(resources, on));
        auto offObject = std::make_unique<cPDFObjectString>(counter.takeObjectNumber(), 0, "off",
                                                            AppearanceText(std::string(), std::string()));
        // Remembered only once both belong to the file: a failure between leaves no pointer to
        // an object that is gone.
        auto* onRaw = static_cast<cPDFObjectString*>(file.AddObject(std::move(onObject)));
        auto* offRaw = static_cast<cPDFObjectString*>(file.AddObject(std::move(offObject)));
        onAppearance = onRaw;
        offAppearance = offRaw;
    }
    checkbox->SetAppearances(GetReference(*onAppearance), GetReference(*offAppearance));
    // This name is looked up in the form's /DR, whereas the /F name in the appearance is looked up
    // in that appearance's own resources.
    checkbox->SetCrossFont(std::string("/") + cPDFCheckbox::kCrossFontName);
    AddWidget(std::move(checkbox), file);
}

std::int64_t cPDFObjectAnnots::internWriteObject(cPDFOutput& file, std::int64_t)
{
    // With neither links nor widgets this still writes a valid empty array.
    std::string text = " [ ";
    for (const cPDFURI* link : links)
        text += GetReference(*link) + ' ';
    for (const cPDFField* widget : widgets)
        text += GetReference(*widget) + ' ';
    text += ']';
    return WriteText(file, text, true);
}

} // namespace vexopdf
