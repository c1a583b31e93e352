#include "kivo/common/ClsXMLReader.h"

#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsVCLTranslator.h"
#include "kivo/common/ClsXMLWriter.h"
#include "kivo/common/NumberLocale.h"
#include "kivo/common/TextIds.h"
#include "kivo/common/XMLText.h"
#include "platform/cp1252/Cp1252.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>

using xmltext::IsAsciiSpace;
using xmltext::TextOf;

namespace {

cXMLImport::BusyCursorHook g_busyHook = nullptr;

// Characters left out of the texts read since the parse of the current file began: the file
// cannot keep them, and the user hears of it once the file is read.
thread_local qsizetype t_leftOut = 0;

QString CharsOnly(const QString& text)
{
    QString kept = XMLCharsOnly(text);
    t_leftOut += text.size() - kept.size();
    return kept;
}

class cBusyCursor {
public:
    cBusyCursor()
    {
        if (g_busyHook)
            g_busyHook(true);
    }
    ~cBusyCursor()
    {
        if (g_busyHook)
            g_busyHook(false);
    }
};

// The parser's node is a single pointer, but its constructor, its test for null and its pointer
// are calls into the library; a load makes them for every element, so the handle is taken as it
// is. That rests on the library's layout, which the assertion checks only in part: before building
// on a new pugixml, check that xml_node still holds nothing but its xml_node_struct* and that a
// null node is a null pointer, that parse_embed_pcdata still keeps an element's leading text in
// the element only when no child stands before it and never an empty one (LeadingText), and run
// the project-file tests and fuzz targets.
static_assert(sizeof(pugi::xml_node) == sizeof(pugi::xml_node_struct*) && std::is_trivially_copyable_v<pugi::xml_node>);

pugi::xml_node Node(pugi::xml_node_struct* handle)
{
    return std::bit_cast<pugi::xml_node>(handle);
}

pugi::xml_node Node(const cXMLNode& node)
{
    return Node(node.Handle());
}

pugi::xml_node_struct* HandleOf(pugi::xml_node node)
{
    return std::bit_cast<pugi::xml_node_struct*>(node);
}

bool NoNode(pugi::xml_node node)
{
    return HandleOf(node) == nullptr;
}

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Line and column (from 1) of a byte offset.
std::pair<int, int> Position(const QByteArray& bytes, qsizetype offset)
{
    int line = 1, column = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

QString ElementText(const cXMLNode& node)
{
    const std::optional<QString> value = node.NodeValue();
    return value ? *value : QString();
}

// The regional decimal separator as the readers take it: "," where the region writes one, else ".".
char RegionalSeparator()
{
    const QString point = NumberLocale().decimalPoint();
    return point.size() == 1 && point[0] == u',' ? ',' : '.';
}

// The text an element begins with, which the parser keeps in the element itself rather than in a
// child node of its own (parse_embed_pcdata); null for none and for a node that is no element. A
// text is never empty, so the empty value the library answers for none tells the two apart.
// `isElement`: the caller knows the node for an element.
const char* LeadingText(pugi::xml_node node, bool isElement = false)
{
    if (!isElement && node.type() != pugi::node_element)
        return nullptr;
    const char* text = node.value();
    return *text ? text : nullptr;
}

// The value of an element with one child at most as it stands in the parsed document: the text of
// that child, or the empty text for an element without one or with an element or a comment alone,
// which reads as no number, just as an element without a value does. Null for more children.
const char* SingleText(pugi::xml_node node, bool isElement = false)
{
    const pugi::xml_node child = node.first_child();
    if (const char* leading = LeadingText(node, isElement))
        return NoNode(child) ? leading : nullptr;
    if (NoNode(child))
        return "";
    if (!NoNode(child.next_sibling()))
        return nullptr;
    const pugi::xml_node_type type = child.type();
    return type == pugi::node_pcdata || type == pugi::node_cdata ? child.value() : "";
}

// The value of an element as its bytes: its one text child as it stands in the parsed document.
// False where that is not plain ASCII or the element has no single text child; the caller then
// reads the value as text, which trims every kind of blank.
bool AsciiValue(const cXMLNode& element, std::string_view& bytes)
{
    const char* text = SingleText(Node(element));
    if (!text)
        return false;
    std::size_t size = 0;
    // A reference is resolved with the text.
    for (; text[size]; ++size)
        if (static_cast<unsigned char>(text[size]) >= 0x80 || text[size] == '&')
            return false;
    std::size_t first = 0, last = size;
    while (first < last && IsAsciiSpace(text[first]))
        ++first;
    while (last > first && IsAsciiSpace(text[last - 1]))
        --last;
    bytes = std::string_view(text + first, last - first);
    return true;
}

// The trimmed value as Latin-1 bytes ("?" for what Latin-1 cannot hold); false without a value.
bool ValueBytes(const cXMLNode& element, QByteArray& storage, std::string_view& bytes)
{
    if (AsciiValue(element, bytes))
        return true;
    const std::optional<QString> value = element.NodeValue();
    if (!value)
        return false;
    storage = value->trimmed().toLatin1();
    bytes = std::string_view(storage.constData(), std::size_t(storage.size()));
    return true;
}

// The value of an element in the form the program writes its numbers (xmltext::ReadPlainNumber).
bool PlainValue(const cXMLNode& element, bool decimal, xmltext::PlainNumber& number, bool isElement)
{
    const char* text = SingleText(Node(element), isElement);
    return text && xmltext::ReadPlainNumber(text, decimal, number);
}

// Whether the bytes hold no processing instruction but the declaration they begin with: then
// every node with a name is an element (or that declaration), and a walk over a block's children
// need not ask each one its kind. Any "?" past the declaration's end answers no, for a comment or
// a text as well.
bool NoInstructionBelowDeclaration(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    const auto next = [end](const char* from) {
        return from < end ? static_cast<const char*>(std::memchr(from, '?', std::size_t(end - from))) : nullptr;
    };
    const char* mark = next(p);
    if (!mark)
        return true;
    if (mark != p + 1 || *p != '<')
        return false;
    // The declaration's end.
    mark = next(mark + 1);
    if (!mark || mark + 1 == end || mark[1] != '>')
        return false;
    return next(mark + 2) == nullptr;
}

[[noreturn]] void RaiseNoNumber(const cXMLNode& element, const char* name, const char* kind)
{
    const QString elementName = QString::fromUtf8(name);
    throw eXMLConvertError(QStringLiteral("'%1' of element %2 is not a valid %3 value")
                               .arg(ElementText(element).left(40), elementName, QLatin1StringView(kind)),
                           elementName, element.Offset());
}

} // namespace

// The children of the nodes looked in most recently, by name. A record's data block holds some
// hundred elements and is asked for a dozen of them; scanning it for each made reading a project
// cost a multiple of parsing it.
class cXMLChildIndex {
    struct Table;
    struct cNoVisit {};

public:
    pugi::xml_node Find(pugi::xml_node parent, const cXMLTag& name)
    {
        // Nodes of a document this importer did not parse may share addresses with earlier ones.
        if (!m_active)
            return parent.child(name.Name());
        if (name.Size() == 0)
            return Node(nullptr);
        for (Table& table : m_tables) {
            if (table.parent == HandleOf(parent)) {
                table.used = ++m_clock;
                return Lookup(table, name);
            }
        }
        // A node of a few children is scanned; one with more is indexed for the next look-ups.
        int scanned = 0;
        for (pugi::xml_node child = parent.first_child(); !NoNode(child); child = child.next_sibling()) {
            if (++scanned > kSmall)
                return Lookup(Build(parent), name);
            if (std::strcmp(child.name(), name.Name()) == 0)
                return child;
        }
        return Node(nullptr);
    }

    // Hands each element child of `parent` with its name to `visit`, in one walk that indexes the
    // children for the look-ups that follow (when indexing is on). The visitor may answer the tag
    // of the child's name, whose hash the index then takes.
    template <class Visit>
    Table* Walk(pugi::xml_node parent, Visit&& visit)
    {
        Table* table = m_active ? &Claim(parent) : nullptr;
        for (pugi::xml_node child = parent.first_child(); !NoNode(child); child = child.next_sibling()) {
            const char* name = child.name();
            if (!*name)
                continue;
            const cXMLTag* known = nullptr;
            if constexpr (!std::is_same_v<std::decay_t<Visit>, cNoVisit>)
                if (child.type() == pugi::node_element)
                    known = visit(child, name);
            if (table) {
                if (2 * (table->count + 1) > table->entries.size())
                    Grow(*table);
                Insert(*table, HandleOf(child), name, known ? known->Hash() : cXMLTag(name).Hash());
            }
        }
        return table;
    }

    // Indexing is on only while the importer parses a file of its own.
    void Reset(bool active)
    {
        for (Table& table : m_tables)
            table.parent = nullptr;
        m_active = active;
    }

private:
    static constexpr int kSmall = 4;

    // A slot is taken when it carries the generation of its table's last build, so a table is
    // reused without clearing it.
    struct Slot {
        unsigned generation = 0;
        std::uint32_t hash = 0;
        const char* name = nullptr;
        pugi::xml_node_struct* node = nullptr;
    };
    struct Table {
        pugi::xml_node_struct* parent = nullptr;
        std::vector<Slot> entries;
        unsigned generation = 0;
        unsigned used = 0;
        std::size_t count = 0;
    };

    static void Insert(Table& table, pugi::xml_node_struct* node, const char* name, std::uint32_t hash)
    {
        const std::uint32_t mask = std::uint32_t(table.entries.size() - 1);
        for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = table.entries[i];
            if (slot.generation != table.generation) {
                slot = {table.generation, hash, name, node};
                ++table.count;
                return;
            }
            // The first child of a name is the one found.
            if (slot.hash == hash && std::strcmp(slot.name, name) == 0)
                return;
        }
    }

    static void Grow(Table& table)
    {
        std::vector<Slot> old;
        old.swap(table.entries);
        const unsigned generation = table.generation;
        table.entries.assign(old.empty() ? 64 : 2 * old.size(), Slot());
        table.generation = 1;
        table.count = 0;
        for (const Slot& slot : old)
            if (slot.generation == generation)
                Insert(table, slot.node, slot.name, slot.hash);
    }

    // The least recently used table, emptied for the children of `parent`.
    Table& Claim(pugi::xml_node parent)
    {
        Table* table = &m_tables[0];
        for (Table& candidate : m_tables)
            if (candidate.used < table->used)
                table = &candidate;
        if (table->entries.empty())
            table->entries.assign(64, Slot());
        ++table->generation;
        table->count = 0;
        table->parent = HandleOf(parent);
        table->used = ++m_clock;
        return *table;
    }

    // Indexing alone, while it is on.
    Table& Build(pugi::xml_node parent) { return *Walk(parent, cNoVisit()); }

    static pugi::xml_node Lookup(const Table& table, const cXMLTag& name)
    {
        const std::uint32_t mask = std::uint32_t(table.entries.size() - 1);
        const std::uint32_t hash = name.Hash();
        for (std::uint32_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = table.entries[i];
            if (slot.generation != table.generation)
                return Node(nullptr);
            if (slot.hash == hash && std::strcmp(slot.name, name.Name()) == 0)
                return Node(slot.node);
        }
    }

    std::array<Table, 4> m_tables;
    unsigned m_clock = 0;
    bool m_active = false;
};

std::ptrdiff_t cXMLNode::Offset() const
{
    return m_node ? Node(*this).offset_debug() : -1;
}

bool cXMLNode::IsElement() const
{
    return Node(*this).type() == pugi::node_element;
}

QString cXMLNode::NodeName() const
{
    const pugi::xml_node n = Node(*this);
    switch (n.type()) {
    case pugi::node_pcdata: return QStringLiteral("#text");
    case pugi::node_cdata: return QStringLiteral("#cdata-section");
    case pugi::node_comment: return QStringLiteral("#comment");
    case pugi::node_document: return QStringLiteral("#document");
    default: return FromUtf8(n.name());
    }
}

const char* cXMLNode::RawName() const
{
    return Node(*this).type() == pugi::node_element ? Node(*this).name() : "";
}

cXMLNode cXMLNode::FirstChild() const
{
    return cXMLNode(HandleOf(Node(*this).first_child()));
}

cXMLNode cXMLNode::NextSibling() const
{
    return cXMLNode(HandleOf(Node(*this).next_sibling()));
}

bool cXMLNode::HasChildNodes() const
{
    return m_node && (!NoNode(Node(*this).first_child()) || LeadingText(Node(*this)));
}

std::vector<cXMLNode> cXMLNode::ChildNodes() const
{
    std::vector<cXMLNode> children;
    for (pugi::xml_node child = Node(*this).first_child(); !NoNode(child); child = child.next_sibling())
        children.emplace_back(HandleOf(child));
    return children;
}

std::optional<QString> cXMLNode::NodeValue() const
{
    const pugi::xml_node n = Node(*this);
    switch (n.type()) {
    case pugi::node_element: {
        // Only an element whose children are all text has a value: "<a>x</a>", not "<a/>" or
        // "<a><b/></a>".
        const char* leading = LeadingText(n);
        QString text = leading ? TextOf(leading) : QString();
        bool any = leading != nullptr;
        for (pugi::xml_node child = n.first_child(); !NoNode(child); child = child.next_sibling()) {
            const pugi::xml_node_type type = child.type();
            if (type != pugi::node_pcdata && type != pugi::node_cdata)
                return std::nullopt;
            text += type == pugi::node_pcdata ? TextOf(child.value()) : FromUtf8(child.value());
            any = true;
        }
        if (!any)
            return std::nullopt;
        return CharsOnly(text);
    }
    case pugi::node_pcdata: return CharsOnly(TextOf(n.value()));
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return CharsOnly(FromUtf8(n.value()));
    default: return std::nullopt;
    }
}

QString cXMLAttribute::Name() const
{
    return FromUtf8(pugi::xml_attribute(m_attribute).name());
}

QString cXMLAttribute::Text() const
{
    return CharsOnly(TextOf(pugi::xml_attribute(m_attribute).value()));
}

bool cXMLImportInterface::FileIsValid(cXMLImport&, const cXMLNode&)
{
    return false;
}

cXMLImport::cXMLImport(cXMLImportInterface* handler)
    : m_handler(handler), m_separator(RegionalSeparator()), m_childIndex(std::make_unique<cXMLChildIndex>())
{
}

cXMLImport::~cXMLImport() = default;

void cXMLImport::SetBusyCursorHook(BusyCursorHook hook)
{
    g_busyHook = hook;
}

bool cXMLImport::ParseFile(const QString& fileName)
{
    const cBusyCursor busy;
    m_separator = RegionalSeparator();
    m_leftOut = false;
    t_leftOut = 0;
    // The nodes of an earlier document are gone, and their addresses may come back.
    m_childIndex->Reset(true);
    struct cForget {
        cXMLChildIndex& index;
        bool& elementsOnly;
        ~cForget()
        {
            index.Reset(false);
            elementsOnly = false;
        }
    } forget{*m_childIndex, m_elementsOnly};

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(
            QStringLiteral("%1: the file cannot be read (%2)").arg(fileName, file.errorString()), QString());
        return false;
    }
    bool ascii = false;
    QByteArray bytes = xmltext::ReadWhole(file, ascii);
    file.close();
    // The line of an error at an offset of the bytes as parsed; the parse changed them, so they
    // are read again.
    const auto lineAt = [&fileName](std::ptrdiff_t offset) {
        QFile again(fileName);
        QByteArray original = again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray();
        const xmltext::Encoding encoding = xmltext::EncodingOf(original);
        if (encoding == xmltext::Encoding::Cp1252)
            xmltext::PrepareBytes(original, encoding);
        return Position(original, qsizetype(offset));
    };
    const xmltext::Encoding encoding = xmltext::EncodingOf(bytes);
    try {
        xmltext::PrepareBytes(bytes, encoding, ascii);
    } catch (eXMLConvertError& error) {
        error.SetLine(Position(bytes, qsizetype(error.Offset())).first);
        throw;
    }

    m_elementsOnly = NoInstructionBelowDeclaration(bytes);
    pugi::xml_document document;
    // The declaration, comments and processing instructions are nodes of their own; a text of
    // blanks only is kept when it is an element's only content, so "<Comment>  </Comment>" reads
    // back as it was written. No DTD is read and no outside entity is ever fetched. References
    // are resolved when a text is read (TextOf). The text an element begins with is kept in the
    // element (LeadingText): a node for every value of a project cost the parse a tenth of its
    // work, and reading a value one more step.
    const unsigned options = (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_declaration | pugi::parse_pi
                           | pugi::parse_comments | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
    // Parsed where it was read: the buffer outlives the document, and a copy of a large project
    // cost as much as a good part of the parse.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(bytes.data(), size_t(bytes.size()), options,
                                                                       encoding == xmltext::Encoding::Wide ? pugi::encoding_auto
                                                                                                           : pugi::encoding_utf8);
    QString error;
    ptrdiff_t offset = 0;
    if (!parsed) {
        error = QString::fromLatin1(parsed.description());
        offset = parsed.offset;
    } else {
        // The parser takes document fragments; a well-formed file has one root element.
        int roots = 0;
        for (pugi::xml_node child = document.first_child(); child && error.isEmpty(); child = child.next_sibling()) {
            if (child.type() == pugi::node_element && ++roots > 1) {
                error = QStringLiteral("Only one top level element is allowed");
                offset = child.offset_debug();
            }
        }
    }
    if (!error.isEmpty()) {
        // The parser's own reason is English; the user hears where the file breaks off, in the
        // dialog language once its file is loaded.
        const auto [line, column] = lineAt(offset);
        QString text;
        const QString unknownAt = GetTranslator()->GetText(QStringLiteral("strings"), QString::number(textid::UnknownFileFormat),
                                                           false);
        const QString lineColumn = GetTranslator()->GetText(QStringLiteral("strings"), QString::number(textid::PlaceLineColumn),
                                                            false);
        if (!unknownAt.isEmpty() && !lineColumn.isEmpty()) {
            const QString where = QString(lineColumn)
                                      .replace(QStringLiteral("@1"), QString::number(line))
                                      .replace(QStringLiteral("@2"), QString::number(column));
            text = fileName + u' ' + QString(unknownAt).replace(QStringLiteral("@1"), where);
        } else {
            text = QStringLiteral("%1: %2 (line %3, column %4)").arg(fileName, error).arg(line).arg(column);
        }
        cKIVOErrorHandler::GetInstance()->ShowMessage(text, QString());
        return false;
    }

    bool result = false;
    if (m_handler && document.first_child()) {
        result = true;
        try {
            for (pugi::xml_node child = document.first_child(); child && result; child = child.next_sibling()) {
                if (m_handler->IsAborted())
                    break;
                result = m_handler->HandleData(*this, cXMLNode(child.internal_object())) && result;
            }
            m_leftOut = t_leftOut > 0;
        } catch (eXMLConvertError& error) {
            if (error.Offset() >= 0 && error.Line() == 0)
                error.SetLine(lineAt(error.Offset()).first);
            throw;
        }
    }
    return result;
}

QString cXMLImport::GetNodeName(const cXMLNode& node) const
{
    return node ? node.NodeName() : QString();
}

cXMLNode cXMLImport::FindChildNode(const cXMLNode& node, const cXMLTag& name) const
{
    if (!node)
        return cXMLNode();
    for (std::size_t i = m_walkedCount; i-- > 0;) {
        const cXMLChildren& walked = *m_walked[i];
        if (walked.Parent().Handle() == node.Handle()) {
            if (const int id = walked.Names().IdOf(name); id >= 0)
                return walked.Named(std::size_t(id));
            break;
        }
    }
    return cXMLNode(HandleOf(m_childIndex->Find(Node(node), name)));
}

cXMLChildren::cXMLChildren(const cXMLImport& importer, const cXMLNode& parent, const cXMLNames& names)
    : m_importer(importer), m_parent(parent), m_names(names), m_elementsOnly(importer.m_elementsOnly)
{
    const std::size_t count = std::min(names.count, kMaxNames);
    if (!m_elementsOnly)
        std::memset(m_named, 0, count * sizeof *m_named);
    std::memset(m_element, 0, count * sizeof *m_element);
    m_names.count = count;
    if (parent) {
        std::size_t next = 0;
        for (pugi::xml_node child = Node(parent).first_child(); !NoNode(child); child = child.next_sibling()) {
            const char* name = child.name();
            if (!*name)
                continue;
            std::size_t id = next;
            if (id >= count || std::strcmp(name, names.tags[id].Name()) != 0) {
                const int listed = names.IdOf(cXMLTag(name));
                if (listed < 0 || std::size_t(listed) >= count)
                    continue;
                id = std::size_t(listed);
            }
            next = id + 1;
            if (m_elementsOnly) {
                if (!m_element[id])
                    m_element[id] = HandleOf(child);
                continue;
            }
            if (!m_named[id])
                m_named[id] = HandleOf(child);
            if (!m_element[id] && child.type() == pugi::node_element)
                m_element[id] = HandleOf(child);
        }
    }
    if (importer.m_walkedCount < importer.m_walked.size()) {
        importer.m_walked[importer.m_walkedCount++] = this;
        m_registered = true;
    }
}

cXMLChildren::~cXMLChildren()
{
    if (!m_registered)
        return;
    auto& walked = m_importer.m_walked;
    std::size_t& count = m_importer.m_walkedCount;
    const auto end = walked.begin() + std::ptrdiff_t(count);
    std::copy(std::find(walked.begin(), end, this) + 1, end, std::find(walked.begin(), end, this));
    --count;
}

void cXMLImport::VisitChildElements(const cXMLNode& node, ChildVisitor visit, void* context) const
{
    if (!node)
        return;
    m_childIndex->Walk(Node(node),
                       [&](pugi::xml_node child, const char* name) { return visit(context, cXMLNode(HandleOf(child)), name); });
}

cXMLAttribute cXMLImport::FindAttributeNode(const cXMLNode& node, const QString& name) const
{
    return FindAttributeNode(node, name.toUtf8().constData());
}

cXMLAttribute cXMLImport::FindAttributeNode(const cXMLNode& node, const char* name) const
{
    if (!node)
        return cXMLAttribute();
    return cXMLAttribute(Node(node).attribute(name).internal_object());
}

QString cXMLImport::ReadText(const cXMLNode& node, const cXMLTag& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    if (!child)
        return QString();
    // Markup where a text belongs would read as an empty text, and a save would make that stay.
    for (pugi::xml_node inner = Node(child).first_child(); !NoNode(inner); inner = inner.next_sibling())
        if (inner.type() == pugi::node_element)
            throw eXMLConvertError(
                QStringLiteral("element %1 holds elements where a text belongs").arg(QString::fromUtf8(name.Name())),
                QString::fromUtf8(name.Name()), child.Offset());
    return ElementText(child);
}

int cXMLImport::ReadInt(const cXMLNode& node, const cXMLTag& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    return child ? IntOfElement(child, name.Name()) : XMLNotFound;
}

namespace {

template <class Int>
Int IntegerOf(const cXMLNode& element, const char* name, bool isElement)
{
    if (xmltext::PlainNumber plain; PlainValue(element, false, plain, isElement)) {
        const qint64 value = plain.negative ? -qint64(plain.mantissa) : qint64(plain.mantissa);
        if (value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max())
            return Int(value);
    }
    QByteArray storage;
    std::string_view bytes;
    Int result = 0;
    if (!ValueBytes(element, storage, bytes) || !xmltext::BytesToInt(bytes, result))
        RaiseNoNumber(element, name, "integer");
    return result;
}

} // namespace

int cXMLImport::IntOfElement(const cXMLNode& element, const char* name, bool isElement) const
{
    return IntegerOf<int>(element, name, isElement);
}

qint64 cXMLImport::Int64OfElement(const cXMLNode& element, const char* name, bool isElement) const
{
    return IntegerOf<qint64>(element, name, isElement);
}

bool cXMLImport::TextToFloat(const QString& text, QChar decimalSeparator, double& value)
{
    QString t = text.trimmed();
    char separator = decimalSeparator == u',' ? ',' : '.';
    if (decimalSeparator != u',' && decimalSeparator != u'.') {
        // A separator of another script: read as a point, and a point of its own is no number.
        if (t.contains(u'.'))
            return false;
        t.replace(decimalSeparator, u'.');
        separator = '.';
    }
    const QByteArray a = t.toLatin1();
    return xmltext::BytesToFloat(std::string_view(a.constData(), std::size_t(a.size())), separator, value);
}

double cXMLImport::ReadFloat(const cXMLNode& node, const cXMLTag& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    return child ? FloatOfElement(child, name.Name()) : double(XMLNotFound);
}

double cXMLImport::FloatOfElement(const cXMLNode& element, const char* name, bool isElement) const
{
    if (xmltext::PlainNumber plain; PlainValue(element, true, plain, isElement))
        return plain.Value();
    QByteArray storage;
    std::string_view bytes;
    // An element without a value reads as the empty text, which is no number.
    if (!ValueBytes(element, storage, bytes))
        bytes = std::string_view();
    double value = 0;
    // Written under the other regional setting: read with the other separator.
    if (!xmltext::BytesToFloat(bytes, m_separator, value) && !xmltext::BytesToFloat(bytes, m_separator == ',' ? '.' : ',', value))
        RaiseNoNumber(element, name, "floating point");
    // Beyond single precision a quantity or price makes every total it enters infinite.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        RaiseOutOfRange(element, name);
    return value;
}

bool cXMLImport::PlainValueBytes(const cXMLNode& element, std::string_view& bytes, bool isElement)
{
    const pugi::xml_node node = Node(element);
    const pugi::xml_node child = node.first_child();
    const char* text = "";
    if (const char* leading = LeadingText(node, isElement)) {
        if (!NoNode(child))
            return false;
        text = leading;
    } else if (!NoNode(child)) {
        const pugi::xml_node_type type = child.type();
        if (!NoNode(child.next_sibling()) || (type != pugi::node_pcdata && type != pugi::node_cdata))
            return false;
        text = child.value();
    } else if (!isElement && node.type() != pugi::node_element) {
        return false;
    }
    std::size_t size = 0;
    for (; text[size]; ++size)
        if (static_cast<unsigned char>(text[size]) < 0x20 || static_cast<unsigned char>(text[size]) > 0x7E || text[size] == '&')
            return false;
    bytes = std::string_view(text, size);
    return true;
}

void cXMLImport::RaiseOutOfRange(const cXMLNode& element, const char* name)
{
    const QString elementName = QString::fromUtf8(name);
    throw eXMLConvertError(QStringLiteral("'%1' of element %2 is outside the range of its field")
                               .arg(ElementText(element).trimmed().left(40), elementName),
                           elementName, element.Offset());
}
