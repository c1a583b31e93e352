#include "pdfwriter/src/ClsPDFObjLst.h"

#include "pdfwriter/src/ClsPDFFormat.h"

#include <algorithm>

namespace vexopdf {

cPDFObjLst::~cPDFObjLst()
{
    for (cPDFObject* object : m_objects)
        delete object;
}

void cPDFObjLst::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitObjList(*this);
}

cPDFObject* cPDFObjLst::add(std::unique_ptr<cPDFObject> object)
{
    m_objects.reserve(m_objects.size() + 1);
    cPDFObject* raw = object.release();
    m_objects.push_back(raw);
    return raw;
}

void cPDFObjLst::sortByNumber()
{
    std::sort(m_objects.begin(), m_objects.end(), [](const cPDFObject* a, const cPDFObject* b) {
        if (a->GetGeneration() != b->GetGeneration())
            return a->GetGeneration() < b->GetGeneration();
        return a->GetNumber() < b->GetNumber();
    });
}

cPDFPages::cPDFPages(std::int32_t number, std::int32_t generation)
    : cPDFObjectDic(number, generation, "Pages", {})
{
}

std::unique_ptr<cPDFObject> cPDFPages::Clone() const
{
    ShowMessage("you must not handle cPDFPages manually, create it by factory!");
    throw ePDFError("cPDFPages::Clone called");
}

std::int64_t cPDFPages::internWriteObject(cPDFOutput& file, std::int64_t offset)
{
    if (m_kids.empty())
        return 0;
    ClearEntries();
    addEntry("MediaBox [0 0 595 842]");
    std::string kids = "Kids [";
    for (std::size_t i = 0; i < m_kids.size(); ++i) {
        if (i > 0)
            kids.push_back(' ');
        kids += GetReference(*m_kids[i]);
    }
    kids.push_back(']');
    addEntry(std::move(kids));
    addEntry("Count " + std::to_string(m_kids.size()));
    return cPDFObjectDic::internWriteObject(file, offset);
}

} // namespace vexopdf
