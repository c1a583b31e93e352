#pragma once
// Reading the project and profile files. cXMLImport parses a whole file and hands the top-level
// nodes of the document (the XML declaration, named "xml", then the root element, and any
// comment or processing instruction outside it) in document order to a cXMLImportInterface; the
// handler reads the elements below through the importer's typed readers. Nodes are light handles
// into the parsed document and are valid only while HandleData runs.
//
// A file that cannot be read or is not well-formed is reported once, in a plain message box with
// the parser's message, and ParseFile returns false. Other errors (from the handler or a typed
// reader) pass to the caller.

#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <type_traits>
#include <vector>

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
} // namespace pugi

// What ReadInt and ReadFloat return for a missing element.
constexpr int XMLNotFound = -987654;

// A present element whose value is no number of the asked kind, or a file whose bytes are not of
// the encoding it declares. Element() names the element (empty for the encoding), Line() the line
// of the file it stands on (0 where unknown).
class eXMLConvertError : public platform::Exception {
public:
    explicit eXMLConvertError(const QString& message, QString element = QString(), std::ptrdiff_t offset = -1)
        : platform::Exception(message), m_element(std::move(element)), m_offset(offset)
    {
    }
    const QString& Element() const { return m_element; }
    int Line() const { return m_line; }
    std::ptrdiff_t Offset() const { return m_offset; }
    void SetLine(int line)
    {
        m_line = line;
        SetMessage(Message() + QStringLiteral(" (line %1)").arg(line));
    }

private:
    QString m_element;
    std::ptrdiff_t m_offset = -1;
    int m_line = 0;
};

class cXMLNode {
public:
    cXMLNode() = default;
    explicit cXMLNode(pugi::xml_node_struct* node) : m_node(node) {}

    bool IsNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool IsElement() const;
    // The tag of an element, "xml" for the declaration, "#text", "#comment", "#cdata-section".
    QString NodeName() const;
    // The tag of an element as it stands in the document (UTF-8); empty for other nodes.
    const char* RawName() const;
    // The text an element holds before its first child node (all of "<a>x</a>") is no node of its
    // own: the parser keeps it in the element. HasChildNodes counts it and NodeValue reads it;
    // ChildNodes and the walk below give the other children.
    bool HasChildNodes() const;
    std::vector<cXMLNode> ChildNodes() const;
    // Walking the children without a list: null after the last one.
    cXMLNode FirstChild() const;
    cXMLNode NextSibling() const;
    // The text of an element that holds only text (or of a text, comment or processing-instruction
    // node); none for an empty element or one with child elements. References ("&amp;", "&#252;")
    // are resolved in texts and attributes, not in CDATA or comments; one to a character no text
    // can hold (NUL, a surrogate, beyond U+10FFFF) reads as one U+FFFD.
    std::optional<QString> NodeValue() const;

    pugi::xml_node_struct* Handle() const { return m_node; }
    // Where the node stands in the parsed bytes, for the line of an error; -1 for none.
    std::ptrdiff_t Offset() const;

private:
    pugi::xml_node_struct* m_node = nullptr;
};

class cXMLAttribute {
public:
    cXMLAttribute() = default;
    explicit cXMLAttribute(pugi::xml_attribute_struct* attribute) : m_attribute(attribute) {}

    bool IsNull() const { return m_attribute == nullptr; }
    explicit operator bool() const { return m_attribute != nullptr; }
    QString Name() const;
    QString Text() const;

private:
    pugi::xml_attribute_struct* m_attribute = nullptr;
};

// An element name as the look-ups by name take it: its bytes (UTF-8, ending in a NUL, not owned),
// their number and the hash the reader's index of a node's children files it under. Made from a
// literal or in a table of names, all three are worked out when the program is compiled.
class cXMLTag {
public:
    constexpr cXMLTag() = default;
    // A name written in the code, worked out when the program is compiled.
    template <std::size_t N>
    consteval cXMLTag(const char (&name)[N]) : cXMLTag(static_cast<const char*>(name))
    {
    }
    constexpr explicit cXMLTag(const char* name)
        : m_name(name), m_size(std::char_traits<char>::length(name)), m_hash(HashOf(name, m_size))
    {
    }

    constexpr const char* Name() const { return m_name; }
    constexpr std::size_t Size() const { return m_size; }
    constexpr std::uint32_t Hash() const { return m_hash; }

private:
    // Every byte of the name (FNV-1a, then mixed so that the low bits the index masks with
    // depend on all of them). Names alike in most of their places, or numbered ones, would
    // otherwise share a few hashes, and a node of many children would cost the square of
    // their number to index.
    static constexpr std::uint32_t HashOf(const char* name, std::size_t size)
    {
        std::uint32_t hash = 2166136261u;
        for (std::size_t i = 0; i < size; ++i)
            hash = (hash ^ std::uint32_t(static_cast<unsigned char>(name[i]))) * 16777619u;
        hash ^= hash >> 16;
        hash *= 0x85EBCA6Bu;
        return hash ^ (hash >> 13);
    }

    const char* m_name = "";
    std::size_t m_size = 0;
    std::uint32_t m_hash = 0;
};

class cXMLImport;
class cXMLChildIndex;

// A name known only when the program runs, which the look-ups by name take as well: a QString or
// UTF-8 text. A literal is no such name: its tag is worked out when the program is compiled.
template <class T>
concept cXMLRunTimeName = std::same_as<T, QString> || std::same_as<T, const char*> || std::same_as<T, char*>;

struct cXMLNameText {
    cXMLNameText(const QString& name) : bytes(name.toUtf8()), text(bytes.constData()) {}
    cXMLNameText(const char* name) : text(name) {}
    QByteArray bytes;
    const char* text;
};

// The names a reader asks the children of one kind of element for, in the order the writer writes
// them, with a table of their places by hash. Made with cXMLNameTable when the program is
// compiled; a name must not be listed twice.
struct cXMLNames {
    const cXMLTag* tags = nullptr;
    std::size_t count = 0;
    const std::int16_t* places = nullptr;
    std::uint32_t mask = 0;

    // The place of a name in the list; -1 when the list lacks it.
    int IdOf(const cXMLTag& tag) const
    {
        for (std::uint32_t i = tag.Hash() & mask;; i = (i + 1) & mask) {
            const int id = places[i];
            if (id < 0)
                return -1;
            const cXMLTag& listed = tags[id];
            // A name of the code and the same one of the list are mostly one literal.
            if (listed.Hash() == tag.Hash() && listed.Size() == tag.Size()
                && (listed.Name() == tag.Name() || std::char_traits<char>::compare(listed.Name(), tag.Name(), tag.Size()) == 0))
                return id;
        }
    }
};

// The tags of the names of several lists, one list after the other.
template <std::size_t... N>
constexpr std::array<cXMLTag, (N + ...)> XMLTagsOf(const std::array<const char*, N>&... lists)
{
    std::array<cXMLTag, (N + ...)> tags;
    std::size_t at = 0;
    const auto append = [&](const auto& list) {
        for (const char* name : list)
            tags[at++] = cXMLTag(name);
    };
    (append(lists), ...);
    return tags;
}

template <std::size_t N>
class cXMLNameTable {
public:
    static constexpr std::size_t kSlots = std::bit_ceil(2 * N);

    constexpr explicit cXMLNameTable(const std::array<cXMLTag, N>& tags) : m_tags(tags)
    {
        m_slots.fill(-1);
        for (std::size_t id = 0; id < N; ++id) {
            for (std::uint32_t i = m_tags[id].Hash() & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
                if (m_slots[i] < 0) {
                    m_slots[i] = std::int16_t(id);
                    break;
                }
                const cXMLTag& other = m_tags[std::size_t(m_slots[i])];
                if (other.Size() == m_tags[id].Size()
                    && std::char_traits<char>::compare(other.Name(), m_tags[id].Name(), other.Size()) == 0)
                    throw "a name listed twice";
            }
        }
    }
    constexpr cXMLNames View() const { return {m_tags.data(), N, m_slots.data(), std::uint32_t(kSlots - 1)}; }
    constexpr const cXMLTag& operator[](std::size_t id) const { return m_tags[id]; }

private:
    std::array<cXMLTag, N> m_tags;
    std::array<std::int16_t, kSlots> m_slots{};
};

// The children of one element that a reader asks for by the names of a list, found in one walk
// in document order: a file lists them in the writer's order, so each child is first compared
// with the name after the last one found, and only one out of that order is looked up in the
// list's table. As with every look-up by name, the first child of a name counts; names the list
// lacks are passed over. While it lives, the importer's look-ups in that element by a listed name
// (FindChildNode and the typed readers) are answered from it: a record's data block holds some
// hundred elements, and indexing them by hash cost a good part of reading it.
class cXMLChildren {
public:
    static constexpr std::size_t kMaxNames = 160;

    cXMLChildren(const cXMLImport& importer, const cXMLNode& parent, const cXMLNames& names);
    ~cXMLChildren();
    cXMLChildren(const cXMLChildren&) = delete;
    cXMLChildren& operator=(const cXMLChildren&) = delete;

    const cXMLNode& Parent() const { return m_parent; }
    const cXMLNames& Names() const { return m_names; }
    // The first child node of the listed name `id` (an element or a processing instruction), as
    // FindChildNode finds it.
    cXMLNode Named(std::size_t id) const { return cXMLNode(m_elementsOnly ? m_element[id] : m_named[id]); }
    // The first element child of that name.
    cXMLNode Element(std::size_t id) const { return cXMLNode(m_element[id]); }

private:
    const cXMLImport& m_importer;
    cXMLNode m_parent;
    cXMLNames m_names;
    bool m_registered = false;
    // Every named child is an element (cXMLImport::m_elementsOnly): m_named is left out.
    bool m_elementsOnly;
    pugi::xml_node_struct* m_named[kMaxNames];
    pugi::xml_node_struct* m_element[kMaxNames];
};

class cXMLImportInterface {
public:
    virtual ~cXMLImportInterface() = default;
    // Processes one top-level node; false stops the walk and makes the parse fail.
    virtual bool HandleData(cXMLImport& importer, const cXMLNode& node) = 0;
    // Asked before each node; true stops the walk, keeping the result so far.
    virtual bool IsAborted() { return false; }
    // For a handler's own validity check of a file; the importer never calls it.
    virtual bool FileIsValid(cXMLImport& importer, const cXMLNode& node);
};

class cXMLImport {
public:
    // The handler is not owned; null is allowed (the parse then returns false).
    explicit cXMLImport(cXMLImportInterface* handler);
    virtual ~cXMLImport();

    bool ParseFile(const QString& fileName);
    // Whether the texts the handler read from the last file held characters no file can keep
    // (controls but tab and line breaks, raw or as references such as "&#1;"), which were left
    // out of them.
    bool LeftOutCharacters() const { return m_leftOut; }

    QString GetNodeName(const cXMLNode& node) const;
    // The first child of that name; a null node when `node` is null or has none. A name written
    // in the code becomes its tag when the program is compiled, which saves converting and
    // hashing it at every look-up.
    template <cXMLRunTimeName Name>
    cXMLNode FindChildNode(const cXMLNode& node, const Name& name) const
    {
        return FindChildNode(node, cXMLTag(cXMLNameText(name).text));
    }
    cXMLNode FindChildNode(const cXMLNode& node, const cXMLTag& name) const;
    cXMLAttribute FindAttributeNode(const cXMLNode& node, const QString& name) const;
    cXMLAttribute FindAttributeNode(const cXMLNode& node, const char* name) const;
    // Hands each element child of `node` with its tag to `visit(child, name)`, in document order,
    // in one walk that also serves the look-ups by name in `node` that follow. Nothing for null.
    // A visitor that recognises the name may answer its tag (which must spell that name): the
    // child is then indexed under the tag's hash instead of one worked out again. One that
    // answers nothing, or null, leaves that to the walk.
    template <class Visit>
    void ForEachChildElement(const cXMLNode& node, Visit&& visit) const
    {
        VisitChildElements(
            node,
            [](void* context, const cXMLNode& child, const char* name) -> const cXMLTag* {
                auto& visitor = *static_cast<std::remove_reference_t<Visit>*>(context);
                if constexpr (std::is_void_v<decltype(visitor(child, name))>) {
                    visitor(child, name);
                    return nullptr;
                } else {
                    return visitor(child, name);
                }
            },
            &visit);
    }

    // The readers take the node whose child element `name` they read.
    // The text of the element; empty when it is missing or empty. One that holds elements raises
    // eXMLConvertError: a text read as empty there would be saved so.
    template <cXMLRunTimeName Name>
    QString ReadText(const cXMLNode& node, const Name& name) const
    {
        return ReadText(node, cXMLTag(cXMLNameText(name).text));
    }
    QString ReadText(const cXMLNode& node, const cXMLTag& name) const;
    // XMLNotFound when the element is missing; raises eXMLConvertError when it holds no integer.
    template <cXMLRunTimeName Name>
    int ReadInt(const cXMLNode& node, const Name& name) const
    {
        return ReadInt(node, cXMLTag(cXMLNameText(name).text));
    }
    int ReadInt(const cXMLNode& node, const cXMLTag& name) const;
    // XMLNotFound when the element is missing. Read with the regional decimal separator first,
    // then once with the other one ("1.5" and "1,5" both give 1.5); raises eXMLConvertError when
    // neither reads, or when the value lies beyond the single precision the files' decimals
    // have.
    template <cXMLRunTimeName Name>
    double ReadFloat(const cXMLNode& node, const Name& name) const
    {
        return ReadFloat(node, cXMLTag(cXMLNameText(name).text));
    }
    double ReadFloat(const cXMLNode& node, const cXMLTag& name) const;

    // The value of a present element, as the readers above read it; `name` is for the message.
    // `isElement` tells that the node is known for an element (as cXMLChildren::Element gives
    // it), which saves asking its kind; any other node found by name holds no number.
    int IntOfElement(const cXMLNode& element, const char* name, bool isElement = false) const;
    qint64 Int64OfElement(const cXMLNode& element, const char* name, bool isElement = false) const;
    double FloatOfElement(const cXMLNode& element, const char* name, bool isElement = false) const;
    // The value of an element that is one text of printable ASCII without references, as the
    // parsed document holds it: then NodeValue reads the same characters, and a caller that wants
    // bytes need not build a text. False for a null node, one that is no element, and any other
    // value (more than one child, markup, references, controls, bytes beyond ASCII).
    static bool PlainValueBytes(const cXMLNode& element, std::string_view& bytes, bool isElement = false);
    // A present value that its field cannot hold: eXMLConvertError naming the element.
    [[noreturn]] static void RaiseOutOfRange(const cXMLNode& element, const char* name);
    // The regional decimal separator the readers take first, "," or "."; taken when a file is
    // parsed.
    char DecimalSeparator() const { return m_separator; }

    // The hourglass while a file is parsed: the window layer installs a hook that shows it (true)
    // and restores the former cursor (false). Not owned; null removes it.
    using BusyCursorHook = void (*)(bool busy);
    static void SetBusyCursorHook(BusyCursorHook hook);

    // Text to double under the given decimal separator, without grouping; false when it does not
    // convert.
    static bool TextToFloat(const QString& text, QChar decimalSeparator, double& value);

private:
    using ChildVisitor = const cXMLTag* (*)(void* context, const cXMLNode& child, const char* name);
    void VisitChildElements(const cXMLNode& node, ChildVisitor visit, void* context) const;

    cXMLImportInterface* m_handler;
    char m_separator;
    bool m_leftOut = false;
    // Look-ups by name in nodes with many children, valid while a file is parsed.
    std::unique_ptr<cXMLChildIndex> m_childIndex;
    // The walked children that answer look-ups, innermost last.
    friend class cXMLChildren;
    mutable std::array<const cXMLChildren*, 4> m_walked{};
    mutable std::size_t m_walkedCount = 0;
    // While a file is read: no node below its declaration is a processing instruction.
    bool m_elementsOnly = false;
};
