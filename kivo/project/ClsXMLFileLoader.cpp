#include "kivo/project/ClsXMLFileLoader.h"

#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/DataRecordFields.h"

#include <QHash>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

using datarecordfields::At;
using datarecordfields::Kind;

const QString kUnknownFormat = QStringLiteral(" weist ein unbekanntes Format auf. Datei kann nicht gelesen werden!");
const QString kCheckFileType = QStringLiteral("cXMLFileLoader::CheckFileType failed");

} // namespace

cXMLFileLoader::cXMLFileLoader(const IXMLFileLoadCmd* command)
    : m_command(command ? command->Clone() : nullptr), m_import(std::make_unique<cXMLImport>(this))
{
}

cXMLFileLoader::~cXMLFileLoader() = default;

void cXMLFileLoader::RaiseFileError(const QString& technical, const QString& userTail) const
{
    throw eHKProgError(4002, technical, m_fileName + userTail, QStringLiteral("Fehler beim Lesen der Datei"));
}

bool cXMLFileLoader::Parse(const QString& fileName)
{
    try {
        return m_import->ParseFile(fileName);
    } catch (const eXMLConvertError& error) {
        // A value that is no number of its kind: the file was edited or broken, which the user
        // hears of as any file of an unknown format.
        RaiseFileError(QStringLiteral("cXMLFileLoader::HandleData failed: ") + QString::fromUtf8(error.what()), kUnknownFormat);
    }
}

bool cXMLFileLoader::LoadObject(cHKProgProject* project, const QString& fileName)
{
    m_fileName = fileName;
    m_mode = 0;
    m_project = project;
    const bool parsed = Parse(fileName);
    m_mode = parsed ? 0 : -1;
    return m_mode == 0;
}

bool cXMLFileLoader::LoadProfile(cHKProgOptions* options, const QString& fileName)
{
    m_fileName = fileName;
    m_mode = 1;
    m_options = options;
    bool parsed = false;
    try {
        parsed = Parse(fileName);
    } catch (...) {
        m_options = nullptr;
        throw;
    }
    m_mode = parsed ? 1 : -1;
    m_options = nullptr;
    return m_mode == 1;
}

bool cXMLFileLoader::HandleData(cXMLImport& importer, const cXMLNode& node)
{
    const QString name = importer.GetNodeName(node);
    if (name == u"KIVOData") {
        const cXMLNode data = importer.FindChildNode(node, QStringLiteral("Data"));
        m_mode = CheckFileType(node);
        if (m_mode == 0) {
            if (m_command && data)
                m_command->ReadHeader(data, m_project, *this);
            ReadRecordList(importer.FindChildNode(data, QStringLiteral("RecordList")));
        } else if (m_mode == 1) {
            ReadProfile(data);
        }
        return true;
    }
    if (name == u"xml")
        return true;
    // Comments and processing instructions beside the root say nothing about the content.
    if (name == u"#comment" || !node.IsElement())
        return true;
    RaiseFileError(QStringLiteral("cXMLFileLoader::HandleData failed"), kUnknownFormat);
}

bool cXMLFileLoader::FileIsValid(cXMLImport&, const cXMLNode&)
{
    RaiseFileError(QStringLiteral("cXMLFileLoader::FileIsValid called"), kUnknownFormat);
}

int cXMLFileLoader::CheckFileType(const cXMLNode& root)
{
    const QString type = m_import->ReadText(root, QStringLiteral("FileType"));
    if (m_mode == 0) {
        if (type != u"object")
            RaiseFileError(kCheckFileType, QStringLiteral(" ist keine Projektdatei. Datei kann nicht gelesen werden!"));
        if (m_command)
            m_command->CheckVersion(root, m_project, *this);
    } else if (m_mode == 1) {
        if (type != u"profile")
            RaiseFileError(kCheckFileType, QStringLiteral(" ist keine Profildatei. Datei kann nicht gelesen werden!"));
    } else {
        RaiseFileError(kCheckFileType,
                       QStringLiteral(" ist keine bekannte Datei oder sie wurde manuell editiert. Datei kann nicht gelesen werden!"));
    }
    return m_mode;
}

void cXMLFileLoader::ReadRecordList(const cXMLNode& list)
{
    if (!list || !m_command)
        return;
    for (const cXMLNode& child : list.ChildNodes())
        if (child.IsElement() && m_import->GetNodeName(child) == u"Record")
            m_command->ReadRecord(child, m_project, *this);
}


namespace {

// The text of an element as the reader's typed readers see it.
QString TextOf(const cXMLNode& element)
{
    return element.NodeValue().value_or(QString());
}

int IntOf(const cXMLNode& element, const QString& name)
{
    const QByteArray text = TextOf(element).trimmed().toLatin1();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    int result = 0;
    const auto [end, ec] = std::from_chars(first, last, result);
    if (text.isEmpty() || ec != std::errc() || end != last)
        throw eXMLConvertError(QStringLiteral("'%1' of element %2 is not a valid integer value").arg(TextOf(element), name));
    return result;
}

std::uint32_t UnsignedOf(const cXMLNode& element, const QString& name)
{
    bool ok = false;
    const qlonglong value = TextOf(element).trimmed().toLongLong(&ok);
    if (ok && value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::uint32_t>::max())
        return std::uint32_t(value);
    return std::uint32_t(IntOf(element, name));
}

double FloatOf(const cXMLNode& element, const QString& name)
{
    const QString text = TextOf(element);
    const QChar point = QLocale().decimalPoint().front();
    double value = 0;
    if (cXMLImport::TextToFloat(text, point, value) || cXMLImport::TextToFloat(text, point == u',' ? u'.' : u',', value))
        return value;
    throw eXMLConvertError(QStringLiteral("'%1' of element %2 is not a valid floating point value").arg(text, name));
}

// The field of each element name, for reading a block in one walk over its children.
const QHash<QString, int>& FieldIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        int i = 0;
        for (const datarecordfields::Field& field : datarecordfields::kFields)
            map.insert(QString::fromLatin1(field.name), i++);
        return map;
    }();
    return index;
}

} // namespace

void cXMLFileLoader::ReadDataRecord(const cXMLNode& node, cHKDataRecord& record) const
{
    constexpr int count = int(std::size(datarecordfields::kFields));
    cXMLNode found[count];
    if (node) {
        const QHash<QString, int>& index = FieldIndex();
        for (const cXMLNode& child : node.ChildNodes()) {
            if (!child.IsElement())
                continue;
            const auto it = index.constFind(m_import->GetNodeName(child));
            // The first element of a name counts, as for every other look-up by name.
            if (it != index.constEnd() && !found[*it])
                found[*it] = child;
        }
    }
    for (int i = 0; i < count; ++i) {
        const datarecordfields::Field& field = datarecordfields::kFields[i];
        const cXMLNode& element = found[i];
        const bool present = bool(element);
        const QString tag = QString::fromLatin1(field.name);
        switch (field.kind) {
        case Kind::U16:
        case Kind::I16:
            // An unsigned field cannot hold the no-value marker: a missing one reads as 0, not
            // as the marker's low bits (which made a missing maker number 60922).
            At<std::uint16_t>(record, field) = present ? std::uint16_t(IntOf(element, tag)) : 0;
            break;
        case Kind::I32:
            At<std::int32_t>(record, field) = present ? IntOf(element, tag) : XMLNotFound;
            break;
        case Kind::U32:
            At<std::uint32_t>(record, field) = present ? UnsignedOf(element, tag) : 0;
            break;
        case Kind::Bool:
            At<bool>(record, field) = present ? IntOf(element, tag) != 0 : true;
            break;
        case Kind::Price:
        case Kind::Double:
            At<double>(record, field) = present ? FloatOf(element, tag) : double(XMLNotFound);
            break;
        case Kind::CoolingExponent:
            At<double>(record, field) = present ? FloatOf(element, tag) : 0.0;
            break;
        case Kind::MakeText:
            SetRecordText(record.MakeText, TextOf(element).left(int(sizeof record.MakeText) - 1));
            break;
        case Kind::ModelText:
            SetRecordText(record.ModelText, TextOf(element).left(int(sizeof record.ModelText) - 2));
            break;
        case Kind::ArticleNo:
            std::memset(record.ArticleNo, 0, sizeof record.ArticleNo);
            break;
        }
        // Read before these fields existed.
        if (!present && (field.offset == offsetof(cHKDataRecord, VentilatorStep) || field.offset == offsetof(cHKDataRecord, qIstLatent)
                         || field.offset == offsetof(cHKDataRecord, qIstSensible)))
            std::memset(reinterpret_cast<char*>(&record) + field.offset, 0, datarecordfields::SizeOf(field.kind));
    }
    record.Lamellen = record.DoppeltePlatten = false;
    record.EntschKriterium1 = record.EntschKriterium2 = record.EntschKriterium3 = false;
    record.Sondermodell = false;
    if (record.PriceColor == 2147483647.0)
        record.PriceColor = 0;
}

void cXMLFileLoader::ReadConnection(const cXMLNode& list, cAnschlussDef& connection) const
{
    if (!list)
        return;
    const cXMLImport& in = *m_import;
    for (const cXMLNode& child : list.ChildNodes()) {
        if (!child.IsElement() || in.GetNodeName(child) != u"Accession")
            continue;
        const int type = in.ReadInt(child, QStringLiteral("Type"));
        const int dimension = in.ReadInt(child, QStringLiteral("Dimension"));
        const int position = in.ReadInt(child, QStringLiteral("Position"));
        connection.Add(cAnschluss(std::int16_t(type), std::int16_t(dimension), position));
    }
}

void cXMLFileLoader::ReadExecutions(const cXMLNode& data, cHKProgRadData& radData) const
{
    const cXMLImport& in = *m_import;
    cHKProgExecutionList executions;
    const cXMLNode list = in.FindChildNode(data, QStringLiteral("ExecutionList"));
    const cConstructionDispatchList* catalogue = nullptr;
    bool catalogueAsked = false;
    if (list) {
        for (const cXMLNode& child : list.ChildNodes()) {
            if (!child.IsElement() || in.GetNodeName(child) != u"Execution")
                continue;
            const int key4 = in.ReadInt(child, QStringLiteral("Key_4"));
            const cConstructionDispatchKey key(in.ReadInt(child, QStringLiteral("Key_1")), in.ReadInt(child, QStringLiteral("Key_2")),
                                               in.ReadInt(child, QStringLiteral("Key_3")), key4, key4);
            const QString comment = in.ReadText(child, QStringLiteral("Comment"));
            if (!catalogueAsked) {
                catalogue = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
                catalogueAsked = true;
            }
            if (const cConstructionDispatch* row = catalogue ? catalogue->find(key) : nullptr) {
                executions.emplace_back(*row, comment);
                continue;
            }
            const cDiscount surcharge(in.ReadFloat(child, QStringLiteral("AddPriceValue")),
                                      std::int16_t(in.ReadInt(child, QStringLiteral("AddPriceType"))), 0);
            const double fixing = in.ReadFloat(child, QStringLiteral("FixingGroup"));
            const int fixingGroup = fixing > 0 && fixing < 2147483647.0 ? int(fixing) : 0;
            executions.emplace_back(key, in.ReadText(child, QStringLiteral("Caption")), surcharge, comment,
                                    in.ReadFloat(child, QStringLiteral("PriceFix")), in.ReadFloat(child, QStringLiteral("PricePerUnit")),
                                    in.ReadFloat(child, QStringLiteral("QAbw")), fixingGroup);
        }
    }
    radData.SetExecutions(executions);
}

void cXMLFileLoader::ReadProfile(const cXMLNode& data)
{
    if (!data)
        return;
    const cXMLImport& in = *m_import;
    std::unique_ptr<cHKProgOptions> own;
    cHKProgOptions* options = m_options;
    if (!options) {
        own = std::make_unique<cHKProgOptions>();
        options = own.get();
    }
    auto has = [&](const char* name) { return bool(in.FindChildNode(data, QString::fromLatin1(name))); };
    // A setting the profile does not carry stays as it is.
    if (has("Address"))
        options->GetUser()->SetAddress(cAdresse(in.ReadText(data, QStringLiteral("Address"))));
    if (has("LoadLastObjectOnStart"))
        options->SetFlag(cHKProgOptions::FlagLoadProjectOnStart, in.ReadInt(data, QStringLiteral("LoadLastObjectOnStart")) != 0);
    if (has("ObjectPath"))
        options->SetProjectPath(in.ReadText(data, QStringLiteral("ObjectPath")));
    if (has("Currency") || has("Format") || has("Accuracy") || has("Rate")) {
        const cWaehrung current = *options->GetWaehrung();
        const QString currency = has("Currency") ? in.ReadText(data, QStringLiteral("Currency")) : current.GetCurrency();
        const int format = has("Format") ? in.ReadInt(data, QStringLiteral("Format")) : current.GetFormatType();
        const int accuracy = has("Accuracy") ? in.ReadInt(data, QStringLiteral("Accuracy")) : current.GetPastComma();
        const double rate = has("Rate") ? in.ReadFloat(data, QStringLiteral("Rate")) : current.GetExchangeRate();
        options->SetWaehrung(cWaehrung(currency, format, accuracy, rate));
    }
    options->SetDialogSprache(in.ReadInt(data, QStringLiteral("Language")));
    auto triplet = [&](const char* flow, const char* ret, const char* room) {
        return cTempInfo(in.ReadInt(data, QString::fromLatin1(flow)), in.ReadInt(data, QString::fromLatin1(ret)),
                         in.ReadInt(data, QString::fromLatin1(room)));
    };
    if (has("FlowTemperature_H")) {
        options->SetTempInfoHeating(triplet("FlowTemperature_H", "ReturnTemperature_H", "RoomTemperature_H"));
        if (has("FlowTemperature_C"))
            options->SetTempInfoCooling(triplet("FlowTemperature_C", "ReturnTemperature_C", "RoomTemperature_C"));
    } else if (has("FlowTemperature")) {
        options->SetTempInfoHeating(triplet("FlowTemperature", "ReturnTemperature", "RoomTemperature"));
    }
}
