#include "kivo/common/ClsXMLReader.h"

#include "kivo/common/ClsKIVOErrorHandler.h"

#include <QFile>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <pugixml.hpp>

namespace {

cXMLImport::BusyCursorHook g_busyHook = nullptr;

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

pugi::xml_node Node(const cXMLNode& node)
{
    return pugi::xml_node(node.Handle());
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

} // namespace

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

bool cXMLNode::HasChildNodes() const
{
    return m_node && Node(*this).first_child();
}

std::vector<cXMLNode> cXMLNode::ChildNodes() const
{
    std::vector<cXMLNode> children;
    for (pugi::xml_node child = Node(*this).first_child(); child; child = child.next_sibling())
        children.emplace_back(child.internal_object());
    return children;
}

std::optional<QString> cXMLNode::NodeValue() const
{
    const pugi::xml_node n = Node(*this);
    switch (n.type()) {
    case pugi::node_element: {
        // Only an element whose children are all text has a value: "<a>x</a>", not "<a/>" or
        // "<a><b/></a>".
        QString text;
        bool any = false;
        for (pugi::xml_node child = n.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata)
                return std::nullopt;
            text += FromUtf8(child.value());
            any = true;
        }
        if (!any)
            return std::nullopt;
        return text;
    }
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi:
        return FromUtf8(n.value());
    default:
        return std::nullopt;
    }
}

QString cXMLAttribute::Name() const
{
    return FromUtf8(pugi::xml_attribute(m_attribute).name());
}

QString cXMLAttribute::Text() const
{
    return FromUtf8(pugi::xml_attribute(m_attribute).value());
}

bool cXMLImportInterface::FileIsValid(cXMLImport&, const cXMLNode&)
{
    return false;
}

cXMLImport::cXMLImport(cXMLImportInterface* handler) : m_handler(handler) {}

cXMLImport::~cXMLImport() = default;

void cXMLImport::SetBusyCursorHook(BusyCursorHook hook)
{
    g_busyHook = hook;
}

bool cXMLImport::ParseFile(const QString& fileName)
{
    const cBusyCursor busy;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        cKIVOErrorHandler::GetInstance()->ShowMessage(
            QStringLiteral("%1: the file cannot be read (%2)").arg(fileName, file.errorString()), QString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    pugi::xml_document document;
    // The declaration, comments and processing instructions are nodes of their own; a text of
    // blanks only is kept when it is an element's only content, so "<Comment>  </Comment>" reads
    // back as it was written. No DTD is read and no outside entity is ever fetched.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi | pugi::parse_comments
        | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), size_t(bytes.size()), options);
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
        const auto [line, column] = Position(bytes, qsizetype(offset));
        cKIVOErrorHandler::GetInstance()->ShowMessage(
            QStringLiteral("%1: %2 (line %3, column %4)").arg(fileName, error).arg(line).arg(column), QString());
        return false;
    }

    bool result = false;
    if (m_handler && document.first_child()) {
        result = true;
        for (pugi::xml_node child = document.first_child(); child && result; child = child.next_sibling()) {
            if (m_handler->IsAborted())
                break;
            result = m_handler->HandleData(*this, cXMLNode(child.internal_object())) && result;
        }
    }
    return result;
}

QString cXMLImport::GetNodeName(const cXMLNode& node) const
{
    return node ? node.NodeName() : QString();
}

cXMLNode cXMLImport::FindChildNode(const cXMLNode& node, const QString& name) const
{
    if (!node)
        return cXMLNode();
    const QByteArray utf8 = name.toUtf8();
    return cXMLNode(Node(node).child(utf8.constData()).internal_object());
}

cXMLAttribute cXMLImport::FindAttributeNode(const cXMLNode& node, const QString& name) const
{
    if (!node)
        return cXMLAttribute();
    const QByteArray utf8 = name.toUtf8();
    return cXMLAttribute(Node(node).attribute(utf8.constData()).internal_object());
}

QString cXMLImport::ReadText(const cXMLNode& node, const QString& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    return child ? ElementText(child) : QString();
}

int cXMLImport::ReadInt(const cXMLNode& node, const QString& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    if (!child)
        return XMLNotFound;
    const std::optional<QString> value = child.NodeValue();
    const QByteArray text = value ? value->trimmed().toLatin1() : QByteArray();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    int result = 0;
    const auto [end, ec] = std::from_chars(first, last, result);
    if (!value || text.isEmpty() || ec != std::errc() || end != last)
        throw eXMLConvertError(QStringLiteral("'%1' of element %2 is not a valid integer value").arg(value.value_or(QString()), name));
    return result;
}

bool cXMLImport::TextToFloat(const QString& text, QChar decimalSeparator, double& value)
{
    QString t = text.trimmed();
    const QChar other = decimalSeparator == u',' ? u'.' : u',';
    if (t.isEmpty() || t.contains(other))
        return false;
    t.replace(decimalSeparator, u'.');
    const QByteArray a = t.toLatin1();
    const char* first = a.constData();
    const char* last = first + a.size();
    if (*first == '+')
        ++first;
    // Digits, one point, an exponent; no "inf" or "nan".
    for (const char* p = first; p != last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '-' || *p == '+'))
            return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

double cXMLImport::ReadFloat(const cXMLNode& node, const QString& name) const
{
    const cXMLNode child = FindChildNode(node, name);
    if (!child)
        return double(XMLNotFound);
    QString text = ElementText(child);
    const QString point = QLocale().decimalPoint();
    const QChar separator = point.size() == 1 && point[0] == u',' ? u',' : u'.';
    double value = 0;
    if (TextToFloat(text, separator, value))
        return value;
    // Written under the other regional setting: one retry with the separator swapped.
    if (separator == u'.' && text.contains(u','))
        text.replace(text.indexOf(u','), 1, u'.');
    else if (separator == u',' && text.contains(u'.'))
        text.replace(text.indexOf(u'.'), 1, u',');
    if (TextToFloat(text, separator, value))
        return value;
    throw eXMLConvertError(QStringLiteral("'%1' of element %2 is not a valid floating point value").arg(ElementText(child), name));
}
