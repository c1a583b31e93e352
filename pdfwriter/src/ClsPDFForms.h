#pragma once
// The catalog with its form list, the form fields (check box, single-line text field) that are
// at once field and widget annotation, the unique field names, and a page's annotation array.

#include "pdfwriter/src/ClsPDFObjectStream.h"

#include <set>

namespace vexopdf {

class cPDFFile;
class cPDFFont;
class cPDFObjFactory;
class cPDFURI;

class cPDFCatalog : public cPDFObjectDic {
public:
    cPDFCatalog(std::int32_t number, std::int32_t generation, const std::string& pagesReference);
    ~cPDFCatalog() override;

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override;

    void AddField(std::string reference) { fieldReferences.push_back(std::move(reference)); }
    // The font resource dictionary that the fields' /DA names resolve against (/DR).
    void SetFieldFonts(const cPDFObject* fontResources) { m_fieldFonts = fontResources; }
    const std::vector<std::string>& Fields() const { return fieldReferences; }

protected:
    cPDFCatalog(const cPDFCatalog&) = default;
    std::int64_t writeSubDictionaries(cPDFOutput& file) override;

private:
    std::vector<std::string> fieldReferences;
    const cPDFObject* m_fieldFonts = nullptr;
};

// Rectangles in points, PDF coordinates.
struct sPDFRect {
    double left = 0, top = 0, right = 0, bottom = 0;
};

class cPDFField : public cPDFObject {
public:
    cPDFField(std::int32_t number, std::int32_t generation, const sPDFRect& rect);
    std::unique_ptr<cPDFObject> Clone() const override { return CloneField(); }
    virtual std::unique_ptr<cPDFField> CloneField() const = 0;
    const sPDFRect& Rect() const { return rect; }

protected:
    cPDFField(const cPDFField&) = default;
    std::string RectLine() const;
    sPDFRect rect;
};

// Everything about a field's text that is kept with the field (and copied) but not written.
struct sPDFFieldStyle {
    double fontSize = 0;
    cPDFFont* font = nullptr; // not owned
    std::int32_t colour = 0;
    std::int32_t renderMode = 0;
    std::int32_t decoration = 0;
    double sizeFactor2 = 1.0;
    double underlineFactor = 0.9;
};

class cPDFCheckbox : public cPDFField {
public:
    cPDFCheckbox(std::int32_t number, std::int32_t generation, bool checked, std::string name, const sPDFRect& rect,
                 std::int32_t extraValue, const sPDFFieldStyle& style);
    std::unique_ptr<cPDFField> CloneField() const override;
    void SetAppearances(std::string onReference, std::string offReference);
    // The field's /DA names the ZapfDingbats font the cross is drawn with: a reader that
    // rebuilds the appearances takes font and colour from it, and looks the font up by the
    // name "ZaDb" in the form's resources (/DR), whatever the /DA says.
    void SetCrossFont(std::string resourceName) { crossFont = std::move(resourceName); }
    static constexpr const char* kCrossFontName = "ZaDb";
    const std::string& Name() const { return name; }
    bool Checked() const { return checked; }

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFCheckbox(const cPDFCheckbox&) = default;
    bool checked;
    std::int32_t extraValue;
    sPDFFieldStyle style;
    std::string name;
    std::string onAppearance;
    std::string offAppearance;
    std::string crossFont;
};

class cPDFFieldText : public cPDFField {
public:
    cPDFFieldText(std::int32_t number, std::int32_t generation, std::string value, std::string name, const sPDFRect& rect,
                  std::int32_t extraValue, const sPDFFieldStyle& style, std::int32_t maxLength, std::int32_t fieldFlags,
                  std::int32_t annotationFlags);
    std::unique_ptr<cPDFField> CloneField() const override;
    const std::string& Name() const { return name; }

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFFieldText(const cPDFFieldText&) = default;
    std::int32_t extraValue;
    std::int32_t fieldFlags;
    std::int32_t annotationFlags;
    std::int32_t maxLength;
    sPDFFieldStyle style;
    std::string value;
    std::string name;
};

// The field names in use in one document (letter case counts).
class cPDFFormFieldKeys {
public:
    std::string MakeUnique(const std::string& wanted, const std::string& prefix);

private:
    std::set<std::string> m_names;
};

// A page's /Annots array: links first, then widgets. Lists, never owns: everything it names
// belongs to the file's object list. The first check box of a page makes the page's pair of
// appearance objects.
class cPDFObjectAnnots : public cPDFObject {
public:
    cPDFObjectAnnots(std::int32_t number, std::int32_t generation);
    ~cPDFObjectAnnots() override;
    std::unique_ptr<cPDFObject> Clone() const override;

    void AddLink(cPDFURI* link) { links.push_back(link); }
    void AddWidget(std::unique_ptr<cPDFField> field, cPDFFile& file);
    void AddCheckbox(std::unique_ptr<cPDFCheckbox> checkbox, cPDFFile& file, cPDFObjFactory& counter,
                     const cPDFFont& zapfDingbats);

    std::size_t LinkCount() const { return links.size(); }
    std::size_t WidgetCount() const { return widgets.size(); }
    const cPDFObjectString* OnAppearance() const { return onAppearance; }
    const cPDFObjectString* OffAppearance() const { return offAppearance; }

protected:
    cPDFObjectAnnots(const cPDFObjectAnnots& other);
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    std::vector<cPDFURI*> links;
    std::vector<cPDFField*> widgets;
    cPDFObjectString* onAppearance = nullptr;
    cPDFObjectString* offAppearance = nullptr;
    // Only a clone owns what it lists: its copies belong to no file.
    std::vector<std::unique_ptr<cPDFObject>> m_cloneOwned;
};

} // namespace vexopdf
