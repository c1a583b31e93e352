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
    // Room is made before anything changes, so the push_back after release cannot fail and lose
    // the object.
    m_objects.reserve(m_objects.size() + 1);
    const auto unused = std::find(m_unused.begin(), m_unused.end(), object->GetNumber());
    if (unused != m_unused.end()) {
        // A font made by a failed call is put into the file by a later one under its number.
        const auto it = std::find_if(m_objects.begin(), m_objects.end(),
                                     [&](const cPDFObject* o) { return o->GetNumber() == *unused; });
        if (it != m_objects.end()) {
            delete *it;
            m_objects.erase(it);
        }
        // Forgotten at once, or a later add with this number would delete the real object.
        m_unused.erase(unused);
    }
    cPDFObject* raw = object.release();
    m_objects.push_back(raw);
    return raw;
}

void cPDFObjLst::fillUnusedNumbers(std::int32_t first, std::int32_t last)
{
    if (last < first)
        return;
    // One flag per number in the range: from 5 to 8 with objects 5 and 7 present, 6 and 8 are
    // filled.
    std::vector<bool> used(static_cast<std::size_t>(last - first) + 1, false);
    for (const cPDFObject* o : m_objects)
        if (o->GetNumber() >= first && o->GetNumber() <= last)
            used[static_cast<std::size_t>(o->GetNumber() - first)] = true;
    for (std::int32_t n = first; n <= last; ++n) {
        if (used[static_cast<std::size_t>(n - first)])
            continue;
        m_unused.reserve(m_unused.size() + 1);
        add(std::make_unique<cPDFObjectString>(n, 0, "unused", "null"));
        m_unused.push_back(n);
    }
}

void cPDFObjLst::sortByNumber()
{
    std::sort(m_objects.begin(), m_objects.end(), [](const cPDFObject* a, const cPDFObject* b) {
        if (a->GetGeneration() != b->GetGeneration())
            return a->GetGeneration() < b->GetGeneration();
        return a->GetNumber() < b->GetNumber();
    });
}

cPDFPages::cPDFPages(std::int32_t number, std::int32_t generation) : cPDFObjectDic(number, generation, "Pages", {}) {}

std::unique_ptr<cPDFObject> cPDFPages::Clone() const
{
    ShowMessage("you must not handle cPDFPages manually, create it by factory!");
    throw ePDFError("cPDFPages::Clone called");
}

// Without pages nothing is written and the answer is 0. The entries are rebuilt each time, so that
// writing twice does not double them.
std::int64_t cPDFPages::internWriteObject(cPDFOutput& file, std::int64_t offset)
{
    if (m_kids.empty())
        return 0;
    ClearEntries();
    // A default that a page's own MediaBox overrides.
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
