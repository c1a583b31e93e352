#include "kivo/project/ClsXMLFileLoader.h"

#include "kivo/common/TextIds.h"
#include "kivo/common/ClsAdresse.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/common/ClsKIVOErrorHandler.h"
#include "kivo/common/ClsWaehrung.h"
#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsHKProgOptions.h"
#include "kivo/common/settings/ClsHKProgUser.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/DataRecordFields.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

using datarecordfields::At;
using datarecordfields::Kind;

const QString kUnknownFormat = QStringLiteral(" weist ein unbekanntes Format auf. Datei kann nicht gelesen werden!");
const QString kCheckFileType = QStringLiteral("cXMLFileLoader::CheckFileType failed");

// Bytes that are no UTF-8 in a file the reader took as UTF-8.
bool ReadAsUtf8(const eXMLConvertError& error)
{
    return error.Element().isEmpty() && QString::fromUtf8(error.what()).contains(QStringLiteral("declared UTF-8"));
}

// The encoding the file's XML declaration names when it is not UTF-8; empty otherwise.
QString DeclaredEncoding(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    static const QRegularExpression declaration(QStringLiteral("^\\s*<\\?xml[^>]*\\sencoding\\s*=\\s*[\"']([^\"']{1,40})[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(file.read(512)));
    if (!match.hasMatch())
        return QString();
    const QString encoding = match.captured(1);
    const QString plain = encoding.toLower().remove(u'-');
    return plain == u"utf8" ? QString() : encoding;
}

constexpr qint64 kMaxFileBytes = qint64(64) << 20;

} // namespace

cXMLFileLoader::cXMLFileLoader(const IXMLFileLoadCmd* command)
    : m_command(command ? command->Clone() : nullptr), m_import(std::make_unique<cXMLImport>(this))
{
}

cXMLFileLoader::~cXMLFileLoader() = default;

void cXMLFileLoader::RaiseFileError(const QString& technical, const QString& userTail) const
{
    // The plain unknown format is said in the dialog language like every other reason.
    const QString tail = userTail == kUnknownFormat ? u' ' + GetTextById(textid::FileOfUnknownFormat) : userTail;
    throw eHKProgError(textid::FileNotRead, technical, m_fileName + tail, QStringLiteral("Fehler beim Lesen der Datei"));
}

bool cXMLFileLoader::Parse(const QString& fileName)
{
    // Far beyond any project (thousands of positions take a few megabytes): such a file is
    // damaged, and reading it would hold the program for minutes.
    if (QFileInfo(fileName).size() > kMaxFileBytes)
        RaiseFileError(
            QStringLiteral("cXMLFileLoader::HandleData failed: file too large"),
            u' ' + GetTextById(textid::FileTooLarge).replace(QStringLiteral("@1"), QString::number(kMaxFileBytes >> 20)));
    try {
        const bool parsed = m_import->ParseFile(fileName);
        // A save would write the texts without them: the user hears of it once, while the file
        // still holds them.
        if (parsed && m_import->LeftOutCharacters())
            cKIVOErrorHandler::GetInstance()->ShowWarning(
                GetTextById(textid::ControlCharactersLeftOut).replace(QStringLiteral("@1"), fileName));
        return parsed;
    } catch (const eXMLConvertError& error) {
        // A value that is no number of its kind (or out of its field's range), or bytes that are
        // not of the declared encoding: the file was edited or broken. The user hears of it as
        // of any file of an unknown format, in the dialog language, with the element and line to
        // look at.
        QString where;
        if (!error.Element().isEmpty() && error.Line() > 0)
            where = GetTextById(textid::PlaceElementLine)
                        .replace(QStringLiteral("@1"), error.Element())
                        .replace(QStringLiteral("@2"), QString::number(error.Line()));
        else if (!error.Element().isEmpty())
            where = GetTextById(textid::PlaceElement).replace(QStringLiteral("@1"), error.Element());
        else if (const QString declared = ReadAsUtf8(error) ? DeclaredEncoding(fileName) : QString();
                 !declared.isEmpty() && error.Line() > 0)
            // An encoding the reader does not know was read as UTF-8: the user sees the one declared.
            where = GetTextById(textid::PlaceEncodingLine)
                        .replace(QStringLiteral("@1"), declared)
                        .replace(QStringLiteral("@2"), QString::number(error.Line()));
        else if (error.Line() > 0)
            where = GetTextById(textid::PlaceLine).replace(QStringLiteral("@1"), QString::number(error.Line()));
        const QString tail = where.isEmpty() ? kUnknownFormat
                                             : u' ' + GetTextById(textid::UnknownFileFormat).replace(QStringLiteral("@1"), where);
        RaiseFileError(QStringLiteral("cXMLFileLoader::HandleData failed: ") + QString::fromUtf8(error.what()), tail);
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
        const cXMLNode data = importer.FindChildNode(node, "Data");
        m_mode = CheckFileType(node);
        if (m_mode == 0) {
            if (m_command && !data)
                RaiseMissing(node, "Data");
            if (m_command && data)
                m_command->ReadHeader(data, m_project, *this);
            const cXMLNode list = importer.FindChildNode(data, "RecordList");
            if (m_command && !list)
                RaiseMissing(data, "RecordList");
            ReadRecordList(list);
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
    const QString type = m_import->ReadText(root, "FileType");
    if (m_mode == 0) {
        if (type != u"object")
            RaiseFileError(kCheckFileType, u' ' + GetTextById(textid::NotAProjectFile));
        if (m_command)
            m_command->CheckVersion(root, m_project, *this);
    } else if (m_mode == 1) {
        if (type != u"profile")
            RaiseFileError(kCheckFileType, u' ' + GetTextById(textid::NotAProfileFile));
    } else {
        RaiseFileError(kCheckFileType, u' ' + GetTextById(textid::NotAKnownFile));
    }
    return m_mode;
}

// A project file without its record list, or with records the list does not hold directly, was
// edited or broken: read as it stands, it would open as a project short of those positions, and a
// save would write that over the file.
void cXMLFileLoader::RaiseMissing(const cXMLNode& parent, const char* name)
{
    throw eXMLConvertError(QStringLiteral("element %1 is missing").arg(QLatin1StringView(name)), QString::fromLatin1(name),
                           parent.Offset());
}

void cXMLFileLoader::ReadRecordList(const cXMLNode& list)
{
    if (!list || !m_command)
        return;
    for (cXMLNode child = list.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement())
            continue;
        if (std::strcmp(child.RawName(), "Record") != 0)
            throw eXMLConvertError(QStringLiteral("the record list holds an element %1").arg(QString::fromUtf8(child.RawName())),
                                   QString::fromUtf8(child.RawName()), child.Offset());
        m_command->ReadRecord(child, m_project, *this);
    }
}

namespace {

// The text of an element as the reader's typed readers see it.
QString TextOf(const cXMLNode& element)
{
    return element.NodeValue().value_or(QString());
}

// A text field of a data record from its element (null when the block lacks it), at most `keep`
// characters. A value of plain ASCII is its bytes in the field's code page as well, so it is
// copied as it stands rather than read as a text and converted back.
template <std::size_t N>
void SetFieldText(char (&field)[N], const cXMLNode& element, std::size_t keep)
{
    if (std::string_view bytes; element && cXMLImport::PlainValueBytes(element, bytes, true)) {
        const std::size_t n = std::min(bytes.size(), keep);
        std::memcpy(field, bytes.data(), n);
        std::memset(field + n, 0, N - n);
        return;
    }
    SetRecordText(field, TextOf(element).left(qsizetype(keep)));
}

// Of an element of a data block. The saver writes every sixteen-bit field unsigned, so a signed
// one is read in its own spelling and in the unsigned one the saver gives it.
std::uint16_t SixteenBitsOf(const cXMLImport& in, const cXMLNode& element, const char* name, bool isSigned)
{
    const int value = in.IntOfElement(element, name, true);
    const int low = isSigned ? std::numeric_limits<std::int16_t>::min() : 0;
    const int high = std::numeric_limits<std::uint16_t>::max();
    if (value < low || value > high)
        cXMLImport::RaiseOutOfRange(element, name);
    return std::uint16_t(value);
}

std::uint32_t UnsignedOf(const cXMLImport& in, const cXMLNode& element, const char* name)
{
    const qint64 value = in.Int64OfElement(element, name, true);
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::uint32_t>::max())
        return std::uint32_t(value);
    cXMLImport::RaiseOutOfRange(element, name);
}

constexpr std::size_t kFieldCount = std::size(datarecordfields::kFields);

constexpr auto kFieldNames = [] {
    std::array<const char*, kFieldCount> names;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        names[i] = datarecordfields::kFields[i].name;
    return names;
}();

// What a data block holds besides the fields of its record, in the order the writer writes it: a
// radiator's, a ceiling panel's, an accessory's and a free article's.
constexpr std::array<const char*, 3> kBlockRoom{"RoomTemperatureHeat", "RoomTemperatureCool", "Flags"};
constexpr std::array<const char*, 17> kBlockTail{"Fixation",
                                                 "AccessionCode",
                                                 "AccessionAddPrice",
                                                 "AccessionAddPriceType",
                                                 "AccessionList",
                                                 "ExecutionList",
                                                 "CoolingOnly",
                                                 "Cooling",
                                                 "RoomTemperature",
                                                 "MaterialNo",
                                                 "ArtNo",
                                                 "Price",
                                                 "AddPriceValue",
                                                 "AddPriceType",
                                                 "Text",
                                                 "AdditionalPriceValue",
                                                 "AdditionalPriceType"};

constexpr auto kBlockTags = XMLTagsOf(kFieldNames, kBlockRoom, cXMLFileLoader::kColourNames, kBlockTail);
static_assert(kBlockTags.size() <= cXMLChildren::kMaxNames);

constexpr cXMLNameTable<kBlockTags.size()> kBlockNames(kBlockTags);
constexpr cXMLNames kBlockNameList = kBlockNames.View();

} // namespace

const cXMLNames& cXMLFileLoader::DataBlockNames()
{
    return kBlockNameList;
}

void cXMLFileLoader::ReadDataRecord(const cXMLNode& node, cHKDataRecord& record) const
{
    ReadDataRecord(cXMLChildren(*m_import, node, kBlockNameList), record);
}

void cXMLFileLoader::ReadDataRecord(const cXMLChildren& block, cHKDataRecord& record) const
{
    const cXMLImport& in = *m_import;
    constexpr int count = int(kFieldCount);
    for (int i = 0; i < count; ++i) {
        const datarecordfields::Field& field = datarecordfields::kFields[i];
        // The first element of a name counts, as for every other look-up by name.
        const cXMLNode element = block.Element(std::size_t(i));
        const bool present = bool(element);
        const char* tag = field.name;
        switch (field.kind) {
        case Kind::U16:
        case Kind::I16:
            // An unsigned field cannot hold the no-value marker: a missing one reads as 0, not
            // as the marker's low bits (which made a missing maker number 60922).
            At<std::uint16_t>(record, field) = present ? SixteenBitsOf(in, element, tag, field.kind == Kind::I16) : 0;
            break;
        case Kind::I32: At<std::int32_t>(record, field) = present ? in.IntOfElement(element, tag, true) : XMLNotFound; break;
        case Kind::U32: At<std::uint32_t>(record, field) = present ? UnsignedOf(in, element, tag) : 0; break;
        case Kind::Bool: At<bool>(record, field) = present ? in.IntOfElement(element, tag, true) != 0 : true; break;
        case Kind::Price:
            // A price part the block lacks adds nothing; the no-value marker would enter the
            // position's price as it stands.
            At<double>(record, field) = present ? in.FloatOfElement(element, tag, true) : 0.0;
            break;
        case Kind::Double:
            At<double>(record, field) = present ? in.FloatOfElement(element, tag, true) : double(XMLNotFound);
            break;
        case Kind::CoolingExponent: At<double>(record, field) = present ? in.FloatOfElement(element, tag, true) : 0.0; break;
        case Kind::MakeText: SetFieldText(record.MakeText, element, sizeof record.MakeText - 1); break;
        case Kind::ModelText: SetFieldText(record.ModelText, element, sizeof record.ModelText - 2); break;
        case Kind::ArticleNo:
            // The file keeps the electric article code the calculation gave; left out, a reopened
            // electric position would lose it and save differently.
            SetFieldText(record.ArticleNo, element, sizeof record.ArticleNo - 1);
            break;
        }
        // Read before these fields existed.
        if (!present
            && (field.offset == offsetof(cHKDataRecord, VentilatorStep) || field.offset == offsetof(cHKDataRecord, qIstLatent)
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
    for (cXMLNode child = list.FirstChild(); child; child = child.NextSibling()) {
        if (!child.IsElement() || std::strcmp(child.RawName(), "Accession") != 0)
            continue;
        const int type = in.ReadInt(child, "Type");
        const int dimension = in.ReadInt(child, "Dimension");
        const int position = in.ReadInt(child, "Position");
        connection.Add(cAnschluss(std::int16_t(type), std::int16_t(dimension), position));
    }
}

void cXMLFileLoader::ReadExecutions(const cXMLNode& data, cHKProgRadData& radData) const
{
    const cXMLImport& in = *m_import;
    cHKProgExecutionList executions;
    const cXMLNode list = in.FindChildNode(data, "ExecutionList");
    const cConstructionDispatchList* catalogue = nullptr;
    bool catalogueAsked = false;
    if (list) {
        for (cXMLNode child = list.FirstChild(); child; child = child.NextSibling()) {
            if (!child.IsElement() || std::strcmp(child.RawName(), "Execution") != 0)
                continue;
            const int key4 = in.ReadInt(child, "Key_4");
            const cConstructionDispatchKey key(in.ReadInt(child, "Key_1"), in.ReadInt(child, "Key_2"), in.ReadInt(child, "Key_3"),
                                               key4, key4);
            const QString comment = in.ReadText(child, "Comment");
            if (!catalogueAsked) {
                catalogue = GetQK97Cache().getConstructionDispatchList(nullptr, nullptr);
                catalogueAsked = true;
            }
            if (const cConstructionDispatch* row = catalogue ? catalogue->find(key) : nullptr) {
                executions.emplace_back(*row, comment);
                continue;
            }
            const cDiscount surcharge(in.ReadFloat(child, "AddPriceValue"), std::int16_t(in.ReadInt(child, "AddPriceType")), 0);
            const double fixing = in.ReadFloat(child, "FixingGroup");
            const int fixingGroup = fixing > 0 && fixing < 2147483647.0 ? int(fixing) : 0;
            executions.emplace_back(key, in.ReadText(child, "Caption"), surcharge, comment, in.ReadFloat(child, "PriceFix"),
                                    in.ReadFloat(child, "PricePerUnit"), in.ReadFloat(child, "QAbw"), fixingGroup);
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
        options->GetUser()->SetAddress(cAdresse(in.ReadText(data, "Address")));
    if (has("LoadLastObjectOnStart"))
        options->SetFlag(cHKProgOptions::FlagLoadProjectOnStart, in.ReadInt(data, "LoadLastObjectOnStart") != 0);
    if (has("ObjectPath"))
        options->SetProjectPath(in.ReadText(data, "ObjectPath"));
    if (has("Currency") || has("Format") || has("Accuracy") || has("Rate")) {
        const cWaehrung current = *options->GetWaehrung();
        const QString currency = has("Currency") ? in.ReadText(data, "Currency") : current.GetCurrency();
        const int format = has("Format") ? in.ReadInt(data, "Format") : current.GetFormatType();
        const int accuracy = has("Accuracy") ? in.ReadInt(data, "Accuracy") : current.GetPastComma();
        const double rate = has("Rate") ? in.ReadFloat(data, "Rate") : current.GetExchangeRate();
        options->SetWaehrung(cWaehrung(currency, format, accuracy, rate));
    }
    options->SetDialogSprache(in.ReadInt(data, "Language"));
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
