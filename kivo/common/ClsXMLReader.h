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

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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
    constexpr cXMLTag(const char* name) : m_name(name), m_size(std::char_traits<char>::length(name)), m_hash(HashOf(name, m_size))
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
    // The first child of that name; a null node when `node` is null or has none. Names may be
    // given as UTF-8 text, which saves converting them at every look-up; the overloads of text
    // are inline, so that the compiler works out the tag of a literal.
    cXMLNode FindChildNode(const cXMLNode& node, const QString& name) const;
    cXMLNode FindChildNode(const cXMLNode& node, const cXMLTag& name) const;
    cXMLNode FindChildNode(const cXMLNode& node, const char* name) const { return FindChildNode(node, cXMLTag(name)); }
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
    QString ReadText(const cXMLNode& node, const QString& name) const;
    QString ReadText(const cXMLNode& node, const cXMLTag& name) const;
    QString ReadText(const cXMLNode& node, const char* name) const { return ReadText(node, cXMLTag(name)); }
    // XMLNotFound when the element is missing; raises eXMLConvertError when it holds no integer.
    int ReadInt(const cXMLNode& node, const QString& name) const;
    int ReadInt(const cXMLNode& node, const cXMLTag& name) const;
    int ReadInt(const cXMLNode& node, const char* name) const { return ReadInt(node, cXMLTag(name)); }
    // XMLNotFound when the element is missing. Read with the regional decimal separator first,
    // then once with the other one ("1.5" and "1,5" both give 1.5); raises eXMLConvertError when
    // neither reads, or when the value lies beyond the single precision the files' decimals
    // have.
    double ReadFloat(const cXMLNode& node, const QString& name) const;
    double ReadFloat(const cXMLNode& node, const cXMLTag& name) const;
    double ReadFloat(const cXMLNode& node, const char* name) const { return ReadFloat(node, cXMLTag(name)); }

    // The value of a present element, as the readers above read it; `name` is for the message.
    int IntOfElement(const cXMLNode& element, const char* name) const;
    qint64 Int64OfElement(const cXMLNode& element, const char* name) const;
    double FloatOfElement(const cXMLNode& element, const char* name) const;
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
};
