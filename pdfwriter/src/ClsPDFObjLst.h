#pragma once
// The owning list of a document's indirect objects, and its page tree node.

#include "pdfwriter/src/ClsPDFObject.h"

namespace vexopdf {

class cPDFObjLst {
public:
    cPDFObjLst() = default;
    virtual ~cPDFObjLst();
    cPDFObjLst(const cPDFObjLst&) = delete;
    cPDFObjLst& operator=(const cPDFObjLst&) = delete;

    virtual void Accept(cPDFObjectVisitor& visitor);

    // The list owns the object from now on and returns it for convenience. An object whose
    // number stands for an unused one takes that one's place.
    cPDFObject* add(std::unique_ptr<cPDFObject> object);
    // Fills the numbers from `first` to `last` that no object carries with empty objects ("null"),
    // so that a call that failed after taking numbers leaves no gap in the table.
    void fillUnusedNumbers(std::int32_t first, std::int32_t last);
    // Ascending by generation, then by object number.
    void sortByNumber();

    std::size_t Count() const { return m_objects.size(); }
    cPDFObject* At(std::size_t index) const { return m_objects[index]; }

private:
    // Raw pointers so that destruction runs in list order, as the objects were handed over.
    std::vector<cPDFObject*> m_objects;
    // Numbers held by the stand-ins of unused numbers.
    std::vector<std::int32_t> m_unused;
};

// The single page tree node: every page is a direct kid.
class cPDFPages : public cPDFObjectDic {
public:
    cPDFPages(std::int32_t number, std::int32_t generation);

    // Refused: the page tree belongs to the document model.
    std::unique_ptr<cPDFObject> Clone() const override;
    void addKid(cPDFObject* page) { m_kids.push_back(page); }
    std::size_t KidCount() const { return m_kids.size(); }

protected:
    std::int64_t internWriteObject(cPDFOutput& file, std::int64_t offset) override;

private:
    std::vector<cPDFObject*> m_kids; // not owned
};

} // namespace vexopdf
