#pragma once
// The file writer of one document: owner of its objects and fonts, and the writer of the whole
// file (header, objects, cross-reference table, trailer with the document identifier).

#include "pdfwriter/src/ClsPDFFont.h"
#include "pdfwriter/src/ClsPDFObjLst.h"

#include <ctime>
#include <string>

namespace vexopdf {

class cPDFFile {
public:
    cPDFFile();
    ~cPDFFile();
    cPDFFile(const cPDFFile&) = delete;
    cPDFFile& operator=(const cPDFFile&) = delete;

    // The list owns the object from now on; returns it for convenience.
    cPDFObject* AddObject(std::unique_ptr<cPDFObject> object);
    void SetRoot(std::unique_ptr<cPDFObject> catalog);
    void SetInfo(std::unique_ptr<cPDFObject> info);

    cPDFFonts& Fonts() { return *m_fonts; }
    cPDFObjLst& Objects() { return *m_objects; }

    // Writes the document to a file at the path (UTF-8 file name). The file is written beside
    // the target and renamed over it only when every byte reached the disk, so a failure never
    // leaves a half file under that name; an existing file without write permission is left
    // alone. Returns false on any failure.
    bool Save(const std::string& path);
    // The whole file, as Save would write it, into an output.
    bool Write(cPDFOutput& output);

    // The identifier text hashed into /ID for a moment ("VEXOPDF" date time "VEXOPDF").
    static std::string IdentifierText(std::time_t moment);

private:
    void WriteLine(std::string_view text, bool lineEnd);

    std::int64_t m_byteCount = 0;
    cPDFOutput* m_file = nullptr;
    std::int64_t m_xrefStart = 0;
    std::int32_t m_root = 0;
    std::int32_t m_info = 0;
    // Declared in reverse order of destruction: the fonts go first, then the objects.
    std::unique_ptr<cPDFObjLst> m_objects;
    std::unique_ptr<cPDFFonts> m_fonts;
};

} // namespace vexopdf
