#pragma once
// The indirect object of the PDF writer and the generic objects built on it: dictionary,
// preformatted text and container. Texts inside the library are Windows-1252 bytes, exactly as
// they arrive at the exported functions, so nothing is converted on the way to the file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexopdf {

// Where an object writes its bytes during a save: a counting sink that remembers the first
// failure. Writers go on returning the counts they were asked to write, so offsets stay
// consistent; the save checks Failed() at the end and then throws the file away.
class cPDFOutput {
public:
    virtual ~cPDFOutput() = default;
    std::int64_t Write(const char* bytes, std::size_t count);
    bool Failed() const { return m_failed; }

protected:
    // Writes all bytes or reports false.
    virtual bool DoWrite(const char* bytes, std::size_t count) = 0;

private:
    bool m_failed = false;
};

// An output into memory, for tests and for measuring.
class cPDFStringOutput : public cPDFOutput {
public:
    const std::string& Text() const { return m_text; }

protected:
    bool DoWrite(const char* bytes, std::size_t count) override;

private:
    std::string m_text;
};

inline constexpr char kLineEnd = '\n';

// One cross-reference record: where the object's "obj" line starts.
struct cXRef {
    std::int64_t offset = 0;
    std::int32_t generation = 0;
    char kind = 'n';
};

class cPDFObject;
class cPDFObjLst;
class cPDFObjectDic;
class cPDFCatalog;
class cPDFFont;
class cPDFFontFile;
class cPDFFontDescriptor;
class cPDFFontWidthsRef;

// Double dispatch over the objects of a document; the library itself defines no visitor, every
// operation does nothing unless overridden.
class cPDFObjectVisitor {
public:
    virtual ~cPDFObjectVisitor() = default;
    virtual void VisitObject(cPDFObject&) {}
    virtual void VisitObjList(cPDFObjLst&) {}
    virtual void VisitDictionary(cPDFObjectDic&) {}
    virtual void VisitCatalog(cPDFCatalog&) {}
    virtual void VisitFont(cPDFFont&) {}
    virtual void VisitFontFile(cPDFFontFile&) {}
    virtual void VisitFontDescriptor(cPDFFontDescriptor&) {}
    virtual void VisitFontWidths(cPDFFontWidthsRef&) {}
};

class cPDFObject {
public:
    cPDFObject(std::int32_t number, std::int32_t generation, const std::vector<cXRef>* records = nullptr, std::int32_t tag = -1);
    virtual ~cPDFObject() = default;

    virtual void Accept(cPDFObjectVisitor& visitor);
    virtual void SetTag(std::int32_t value);
    // The object's cross-reference lines, 20 bytes each.
    virtual std::int64_t WriteXRefEntries(cPDFOutput& file);
    // Records the offset, then writes "n g obj", the body and "endobj".
    virtual std::int64_t WriteObject(cPDFOutput& file, std::int64_t offset);
    virtual std::unique_ptr<cPDFObject> Clone() const = 0;
    // Forgets the records of an earlier save, so that saving again describes the new file only.
    virtual void ResetXRefs();
    // 20 bytes: ten-digit offset, five-digit generation, kind, blank, LF. Throws when a value
    // does not fit its digits.
    std::int64_t WriteXRefLine(cPDFOutput& file, std::int64_t offset, std::int32_t generation, char kind);
    std::int64_t WriteXRefRecord(cPDFOutput& file, const cXRef& record);
    std::int64_t WriteBytes(cPDFOutput& file, const char* bytes, std::size_t count, bool lineEnd);
    std::int64_t WriteText(cPDFOutput& file, std::string_view text, bool lineEnd);
    // UTF-16 text, converted to Windows-1252 on the way ('?' for what the code page lacks).
    std::int64_t WriteWideBytes(cPDFOutput& file, std::u16string_view text, std::size_t count, bool lineEnd);
    std::int64_t WriteWideText(cPDFOutput& file, std::u16string_view text, bool lineEnd);

    // "12 0 R".
    static std::string GetReference(const cPDFObject& object);

    std::int32_t GetNumber() const { return m_number; }
    std::int32_t GetGeneration() const { return m_generation; }
    std::int32_t GetTag() const { return m_tag; }
    virtual const std::vector<cXRef>& XRefs() const { return m_xrefs; }

protected:
    cPDFObject(const cPDFObject&) = default;
    cPDFObject& operator=(const cPDFObject&) = delete;

    // The body between the "obj" and "endobj" lines.
    virtual std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) = 0;

    std::int32_t m_number;
    std::int32_t m_generation;
    std::int32_t m_tag;
    std::vector<cXRef> m_xrefs;

    friend class cPDFObjectContainer;
};

// A dictionary: optional /Type, entry lines in the order added, sub-dictionaries by key.
class cPDFObjectDic : public cPDFObject {
public:
    cPDFObjectDic(std::int32_t number, std::int32_t generation, std::string typeName, std::string firstEntry);

    void Accept(cPDFObjectVisitor& visitor) override;
    std::unique_ptr<cPDFObject> Clone() const override;

    // Appends one entry line (key and value without the leading slash).
    cPDFObjectDic& addEntry(std::string entry);
    // A repeated key extends the stored value by a blank and the new value.
    void addSubEntry(const std::string& key, const std::string& value);

    const std::string& TypeName() const { return typeName; }
    const std::vector<std::string>& Entries() const { return entries; }
    const std::map<std::string, std::string>& SubEntries() const { return subEntries; }

protected:
    cPDFObjectDic(const cPDFObjectDic&) = default;
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;
    // All sub-dictionaries on one line, in ascending key order.
    virtual std::int64_t writeSubDictionaries(cPDFOutput& file);
    void ClearEntries() { entries.clear(); }

    std::string typeName;
    std::vector<std::string> entries;
    std::map<std::string, std::string> subEntries;
};

// An object whose body is one preformatted text.
class cPDFObjectString : public cPDFObject {
public:
    cPDFObjectString(std::int32_t number, std::int32_t generation, std::string label, std::string body);
    std::unique_ptr<cPDFObject> Clone() const override;
    const std::string& Body() const { return m_body; }

protected:
    cPDFObjectString(const cPDFObjectString&) = default;
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    std::string m_label;
    std::string m_body;
};

// Lets the object list number, write and cross-reference an object owned elsewhere (fonts and
// their parts, owned by the font list). Never owns or deletes the wrapped object.
class cPDFObjectContainer : public cPDFObject {
public:
    explicit cPDFObjectContainer(cPDFObject* wrapped);

    void SetTag(std::int32_t value) override;
    std::int64_t WriteXRefEntries(cPDFOutput& file) override;
    std::int64_t WriteObject(cPDFOutput& file, std::int64_t offset) override;
    std::unique_ptr<cPDFObject> Clone() const override;
    void ResetXRefs() override;
    const std::vector<cXRef>& XRefs() const override { return m_wrapped->XRefs(); }
    cPDFObject* Wrapped() const { return m_wrapped; }

protected:
    // Must never be reached: the wrapped object writes itself.
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    cPDFObject* m_wrapped;
};

} // namespace vexopdf
