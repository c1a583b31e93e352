/*
 * Turns indirect PDF objects into bytes and keeps the offsets that the cross-reference table
 * needs. Saving an object records the offset passed in, frames the body with the obj and endobj
 * lines and returns the byte count, from which the next offset follows. Cross-reference lines come
 * from those records, so objects are written first, and the records are reset before another save.
 * Derived classes supply the body through internWriteObject; the container forwards to the object
 * it wraps.
 */
#include "pdfwriter/src/ClsPDFObject.h"

#include "pdfwriter/src/ClsPDFFormat.h"
#include "platform/cp1252/Cp1252.h"

#include <algorithm>

namespace vexopdf {

std::int64_t cPDFOutput::Write(const char* bytes, std::size_t count)
{
    if (count == 0)
        return 0;
    // Once m_failed is set, DoWrite is not called again, so nothing lands in the sink behind a
    // failed write.
    if (!m_failed && !DoWrite(bytes, count))
        m_failed = true;
    return static_cast<std::int64_t>(count);
}

bool cPDFStringOutput::DoWrite(const char* bytes, std::size_t count)
{
    m_text.append(bytes, count);
    return true;
}

// --- cPDFObject ---------------------------------------------------------------------------

cPDFObject::cPDFObject(std::int32_t number, std::int32_t generation, const std::vector<cXRef>* records, std::int32_t tag)
    : m_number(number), m_generation(generation), m_tag(tag)
{
    if (records)
        m_xrefs = *records;
}

void cPDFObject::Accept(cPDFObjectVisitor& visitor)
{
    // Types without an override arrive here as plain objects. That includes the container: the
    // visitor sees the wrapper and has to ask Wrapped() for the object inside.
    visitor.VisitObject(*this);
}

void cPDFObject::SetTag(std::int32_t value)
{
    m_tag = value;
}

std::int64_t cPDFObject::WriteXRefEntries(cPDFOutput& file)
{
    std::int64_t written = 0;
    for (const cXRef& record : m_xrefs)
        written += WriteXRefRecord(file, record);
    return written;
}

std::int64_t cPDFObject::WriteObject(cPDFOutput& file, std::int64_t offset)
{
    // Records accumulate: writing an object twice without ResetXRefs leaves two records and so two
    // cross-reference lines.
    m_xrefs.push_back(cXRef{offset, 0, 'n'});
    std::int64_t written = WriteText(file, std::to_string(m_number) + ' ' + std::to_string(m_generation) + " obj", true);
    written += internWriteObject(file, offset);
    written += WriteText(file, "endobj", true);
    return written;
}

void cPDFObject::ResetXRefs()
{
    m_xrefs.clear();
}

std::int64_t cPDFObject::WriteXRefLine(cPDFOutput& file, std::int64_t offset, std::int32_t generation, char kind)
{
    const std::string off = std::to_string(offset);
    const std::string gen = std::to_string(generation);
    // Checked before the padding below, where 10 - off.size() is unsigned and would wrap round for
    // a longer number. The sign needs its own test, because -5 has only two characters.
    if (offset < 0 || off.size() > 10)
        throw ePDFError("cross-reference offset does not fit ten digits");
    if (generation < 0 || gen.size() > 5)
        throw ePDFError("cross-reference generation does not fit five digits");
    // Offset 1234, generation 0 and kind n give "0000001234 00000 n " and LF: 10 + 1 + 5 + 1 + 1 +
    // 1 + 1 = 20 bytes.
    std::string line(10 - off.size(), '0');
    line += off;
    line.push_back(' ');
    line.append(5 - gen.size(), '0');
    line += gen;
    line.push_back(' ');
    line.push_back(kind);
    line.push_back(' ');
    return WriteText(file, line, true);
}

std::int64_t cPDFObject::WriteXRefRecord(cPDFOutput& file, const cXRef& record)
{
    return WriteXRefLine(file, record.offset, record.generation, record.kind);
}

std::int64_t cPDFObject::WriteBytes(cPDFOutput& file, const char* bytes, std::size_t count, bool lineEnd)
{
    std::int64_t written = 0;
    if (bytes)
        written += file.Write(bytes, count);
    if (lineEnd)
        written += file.Write(&kLineEnd, 1);
    return written;
}

std::int64_t cPDFObject::WriteText(cPDFOutput& file, std::string_view text, bool lineEnd)
{
    return WriteBytes(file, text.data(), text.size(), lineEnd);
}

std::int64_t cPDFObject::WriteWideBytes(cPDFOutput& file, std::u16string_view text, std::size_t count, bool lineEnd)
{
    const std::string bytes = platform::Utf16ToCp1252(text);
    // count limits the converted bytes, not the UTF-16 units, and is clamped so that a larger
    // value cannot read past the converted string.
    return WriteBytes(file, bytes.data(), std::min(count, bytes.size()), lineEnd);
}

std::int64_t cPDFObject::WriteWideText(cPDFOutput& file, std::u16string_view text, bool lineEnd)
{
    return WriteWideBytes(file, text, text.size(), lineEnd);
}

std::string cPDFObject::GetReference(const cPDFObject& object)
{
    return std::to_string(object.m_number) + ' ' + std::to_string(object.m_generation) + " R";
}

// --- cPDFObjectDic ------------------------------------------------------------------------

cPDFObjectDic::cPDFObjectDic(std::int32_t number, std::int32_t generation, std::string typeName_, std::string firstEntry)
    : cPDFObject(number, generation), typeName(std::move(typeName_))
{
    // An empty first entry is dropped; stored, it would come out as a line with a bare slash.
    if (!firstEntry.empty())
        entries.push_back(std::move(firstEntry));
}

void cPDFObjectDic::Accept(cPDFObjectVisitor& visitor)
{
    visitor.VisitDictionary(*this);
}

std::unique_ptr<cPDFObject> cPDFObjectDic::Clone() const
{
    // make_unique could not reach the protected copy constructor, hence the plain new. The copy
    // also takes over the recorded offsets.
    return std::unique_ptr<cPDFObject>(new cPDFObjectDic(*this));
}

cPDFObjectDic& cPDFObjectDic::addEntry(std::string entry)
{
    entries.push_back(std::move(entry));
    return *this;
}

void cPDFObjectDic::addSubEntry(const std::string& key, const std::string& value)
{
    // try_emplace leaves an existing value alone, so the old text is there to extend: "/F1 5 0 R"
    // and then "/F2 6 0 R" under one key become "/F1 5 0 R /F2 6 0 R".
    auto [it, inserted] = subEntries.try_emplace(key, value);
    if (!inserted)
        it->second += ' ' + value;
}

std::int64_t cPDFObjectDic::internWriteObject(cPDFOutput& file, std::int64_t)
{
    std::int64_t written = 0;
    // Set when there are entries but no type: the opening brackets then share the first entry's
    // line. Entries "A 1" and "B 2" give "<< /A 1" and "/B 2", so the dictionary is opened exactly
    // once.
    bool heldBack = false;
    if (!typeName.empty())
        written += WriteText(file, "<< /Type /" + typeName + ' ', true);
    else if (entries.empty())
        written += WriteText(file, "<< ", true);
    else
        heldBack = true;
    std::string line;
    for (const std::string& entry : entries) {
        line.assign(heldBack ? "<< /" : "/");
        heldBack = false;
        line += entry;
        written += WriteText(file, line, true);
    }
    written += writeSubDictionaries(file);
    written += WriteText(file, ">>", true);
    return written;
}

std::int64_t cPDFObjectDic::writeSubDictionaries(cPDFOutput& file)
{
    std::int64_t written = 0;
    for (const auto& [key, value] : subEntries)
        written += WriteText(file, '/' + key + " <<" + value + " >> ", false);
    return written;
}

// --- cPDFObjectString ---------------------------------------------------------------------

cPDFObjectString::cPDFObjectString(std::int32_t number, std::int32_t generation, std::string label, std::string body)
    : cPDFObject(number, generation), m_label(std::move(label)), m_body(std::move(body))
{
}

std::unique_ptr<cPDFObject> cPDFObjectString::Clone() const
{
    return std::unique_ptr<cPDFObject>(new cPDFObjectString(*this));
}

std::int64_t cPDFObjectString::internWriteObject(cPDFOutput& file, std::int64_t)
{
    return WriteText(file, m_body, true);
}

// --- cPDFObjectContainer ------------------------------------------------------------------

cPDFObjectContainer::cPDFObjectContainer(cPDFObject* wrapped)
    : cPDFObject(wrapped->m_number, wrapped->m_generation, &wrapped->m_xrefs, wrapped->m_tag), m_wrapped(wrapped)
{
}

void cPDFObjectContainer::SetTag(std::int32_t value)
{
    // GetTag is not virtual and reads the container's own copy, so both objects must get the value
    // to stay in step.
    cPDFObject::SetTag(value);
    m_wrapped->SetTag(value);
}

std::int64_t cPDFObjectContainer::WriteXRefEntries(cPDFOutput& file)
{
    return m_wrapped->WriteXRefEntries(file);
}

std::int64_t cPDFObjectContainer::WriteObject(cPDFOutput& file, std::int64_t offset)
{
    return m_wrapped->WriteObject(file, offset);
}

std::unique_ptr<cPDFObject> cPDFObjectContainer::Clone() const
{
    // The result is a copy of the wrapped object itself, not another container.
    return m_wrapped->Clone();
}

void cPDFObjectContainer::ResetXRefs()
{
    // The constructor copied the wrapped object's records, so that copy is cleared along with the
    // originals, which are the ones written out.
    cPDFObject::ResetXRefs();
    m_wrapped->ResetXRefs();
}

std::int64_t cPDFObjectContainer::internWriteObject(cPDFOutput&, std::int64_t)
{
    // WriteObject forwards to the wrapped object and so does not come here; the override exists
    // because the base declares the method pure.
    ShowMessage("you must not call cPDFObjectContainer::internWriteObject!");
    throw ePDFError("cPDFObjectContainer::internWriteObject called");
}

} // namespace vexopdf
