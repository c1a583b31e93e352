#include "kivo/project/ClsXMLRecordReader.h"

#include "kivo/common/Kivoglobals.h"
#include "kivo/common/settings/ClsTempInfo.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/database/ClsBefMatListe.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/models/ClsModell.h"
#include "kivo/models/CalcRadData.h"
#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/project/ClsHKProgAccData.h"
#include "kivo/project/ClsHKProgProjectElement.h"
#include "kivo/project/ClsHKProgRadData.h"
#include "kivo/project/ClsXMLFileLoader.h"
#include "kivo/project/DataRecordFields.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace {

bool Missing(double value)
{
    return std::fabs(value - double(XMLNotFound)) < 0.0001;
}

double OrZero(double value)
{
    return Missing(value) ? 0.0 : value;
}

int SingleFlag(int flags)
{
    switch (flags) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
    case 64:
    case 128: return flags;
    default: return 0;
    }
}

int KnownType(int type)
{
    return type >= 1 && type <= 3 ? type : 0;
}

// An int that fits the 16-bit type field of a discount; anything else is no known type.
std::int16_t DiscountType(int type)
{
    return type >= -32768 && type <= 32767 ? std::int16_t(type) : std::int16_t(0);
}

cDiscount ReadDiscount(const cXMLImport& in, const cXMLNode& node, const cXMLTag& valueTag, const cXMLTag& typeTag)
{
    return cDiscount(in.ReadFloat(node, valueTag), DiscountType(in.ReadInt(node, typeTag)), 0);
}

// A surcharge the file lacks is none.
cHKFarbe PlainColour(const QString& code, double price, int type, int flag)
{
    return cHKFarbe(code, QString(), cDiscount(OrZero(price), std::int16_t(type), 0), cHKFarbe::NoColor, flag);
}

cAnschlussDef ReadConnectionBlock(const cXMLFileLoader& loader, const cXMLNode& data)
{
    const cXMLImport& in = loader.Import();
    cAnschlussDef connection(true);
    loader.ReadConnection(in.FindChildNode(data, "AccessionList"), connection);
    return connection;
}

void TakeConnectionHead(const cXMLImport& in, const cXMLNode& data, cAnschlussDef& connection)
{
    connection.SetCode(in.ReadText(data, "AccessionCode"));
    connection.SetAddPrice(ReadDiscount(in, data, "AccessionAddPrice", "AccessionAddPriceType"));
}

// Equal heating and cooling records at cooling temperatures: a radiator that only cools, written
// before files said so.
bool CooledOnly(const cHKDataRecord& heating, const cHKDataRecord& cooling, const cXMLNode& data, const cXMLImport& in)
{
    if (!datarecordfields::SameFileFields(heating, cooling))
        return false;
    double room = in.ReadFloat(data, "RoomTemperatureCool");
    if (Missing(room) || room <= 0)
        room = in.ReadFloat(data, "RoomTemperatureHeat");
    if (Missing(room))
        room = in.ReadFloat(data, "RoomTemperature");
    return !Missing(room) && cooling.OutgoingTemperature < cooling.ReturnTemperature && cooling.ReturnTemperature < room;
}

// The stored record recalculated at its own temperatures from the catalogue as it is now. What the
// calculation does not set (connection numbers, tariff year, standard-position numbers) stays as
// stored. False, and the record untouched, when the catalogue no longer holds a valid model of its
// key, or the model no longer comes in the stored length: its stored text and prices are all that
// is left of it.
bool Recalculate(cHKDataRecord& record, double room)
{
    const cModellKey key(record.Producer, record.ProductGroup, record.Model);
    if (key.GetProdukteGruppeNr() <= 0 || key.GetModellNr() <= 0)
        return true;
    const cModell* model = FindCachedModell(key);
    if (!model || !model->IsValid())
        return false;
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(key.GetProdukteGruppeKey()) : nullptr;
    const cTempInfo temperatures(record.OutgoingTemperature, record.ReturnTemperature, room);
    cHKDataRecord result = record;
    CalcRadDataForModel(temperatures, result, *model, group, result.LenNo, result.PowerNeeded, result.VentilatorStep);
    if (result.Len <= 0 && record.Len > 0)
        return false;
    record = result;
    return true;
}

// What the readers ask a record for, in the order the writer writes it; the colours stand at
// record level in older files.
constexpr std::array<const char*, 17> kRecordChildren{
    "RecordType",     "RecordVersion",   "RoomNo",         "Quantity",
    "Comment",        "ReductionValue1", "ReductionType1", "ReductionValue2",
    "ReductionType2", "ParentID",        "RelationshipID", "ChildID",
    "Text",           "RadiatorData",    "AccessoryData",  "RadiantCeilingPanelData",
    "CustomData"};
constexpr auto kRecordTags = XMLTagsOf(kRecordChildren, cXMLFileLoader::kColourNames);
static_assert(kRecordTags.size() <= cXMLChildren::kMaxNames);
constexpr cXMLNameTable<kRecordTags.size()> kRecordNames(kRecordTags);
constexpr cXMLNames kRecordNameList = kRecordNames.View();

} // namespace

std::unique_ptr<cHKProgProjectElement> cXMLRecordReader::ReadRecord(const cXMLNode& node) const
{
    const cXMLImport& in = m_loader.Import();
    const cXMLChildren children(in, node, kRecordNameList);
    // The kind, in the plain spelling the writer gives it compared as it stands.
    std::string_view plain;
    const bool isPlain = cXMLImport::PlainValueBytes(in.FindChildNode(node, "RecordType"), plain);
    const QString text = isPlain ? QString() : in.ReadText(node, "RecordType");
    const auto is = [&](std::string_view kind) {
        return isPlain ? plain == kind : text == QLatin1StringView(kind.data(), qsizetype(kind.size()));
    };
    std::unique_ptr<cHKProgProjectElement> record;
    if (is("Radiator"))
        record = ReadRadiator(node, in.FindChildNode(node, "RadiatorData"));
    else if (is("Accessory"))
        record = ReadAccessory(node, in.FindChildNode(node, "AccessoryData"));
    else if (is("RadiantCeilingPanel"))
        record = ReadDSP(node, in.FindChildNode(node, "RadiantCeilingPanelData"));
    else if (is("Custom"))
        record = ReadCustom(node, in.FindChildNode(node, "CustomData"));
    if (!record)
        return nullptr;

    cDiscounts discounts;
    discounts.set(0, ReadDiscount(in, node, "ReductionValue1", "ReductionType1"));
    discounts.set(1, ReadDiscount(in, node, "ReductionValue2", "ReductionType2"));
    record->SetDiscounts(discounts);
    record->SetRoomNo(in.ReadText(node, "RoomNo"));
    // A record without a quantity keeps the one a new record has.
    if (const double quantity = in.ReadFloat(node, "Quantity"); !Missing(quantity)) {
        // A negative count would be priced and printed as it stands and turn the totals round.
        if (quantity < 0) {
            const cXMLNode element = in.FindChildNode(node, "Quantity");
            throw eXMLConvertError(QStringLiteral("quantity %1 is below zero").arg(quantity), QStringLiteral("Quantity"),
                                   element.Offset());
        }
        record->SetQuantity(quantity);
    }
    record->SetComment(in.ReadText(node, "Comment"));

    const int parent = in.ReadInt(node, "ParentID");
    int relationship = in.ReadInt(node, "RelationshipID");
    if (relationship == XMLNotFound)
        relationship = in.ReadInt(node, "ChildID");
    if (parent != XMLNotFound || relationship != XMLNotFound) {
        cHKProgEleRelation relation(-1, 0);
        if (parent != XMLNotFound)
            relation.SetParentID(parent);
        if (relationship != XMLNotFound)
            relation.SetRelationshipID(relationship);
        record->SetRelation(relation);
    }
    return record;
}

std::unique_ptr<cHKProgProjectElement> cXMLRecordReader::ReadRadiator(const cXMLNode& node, const cXMLNode& data) const
{
    const cXMLImport& in = m_loader.Import();
    // The block's children in one walk, which also answers the look-ups in it below.
    const cXMLChildren children(in, data, cXMLFileLoader::DataBlockNames());
    // Filled in place, the data records and the connection too: a copy of everything read cost
    // as much as reading a block.
    auto record = std::make_unique<cHKProgPrjEleRad>();
    cHKProgRadData& radData = record->GetRadData();
    cHKDataRecord& heating = radData.GetHeatingData();
    m_loader.ReadDataRecord(children, heating);
    if (const cXMLNode coolingNode = in.FindChildNode(data, "Cooling")) {
        cHKDataRecord& cooling = radData.GetCoolingData();
        m_loader.ReadDataRecord(coolingNode, cooling);
        // A radiator that only cools is written with its cooling record in both places and says
        // so; equal records alone do not tell, since heating and cooling may well coincide. A
        // file from before the marker has only the records to go by: equal ones calculated at
        // cooling temperatures (flow below return below room) were never heating ones.
        const int coolingOnly = in.ReadInt(data, "CoolingOnly");
        if (coolingOnly == 1 || (coolingOnly == XMLNotFound && CooledOnly(heating, cooling, data, in)))
            radData.FreeHeatingData();
    }

    // Only what the file holds: a radiator saved without connection or colour stays without, so
    // saving it again writes no placeholders.
    if (in.FindChildNode(data, "AccessionList") || in.FindChildNode(data, "AccessionCode")) {
        cAnschlussDef& connection = radData.GetConnection();
        m_loader.ReadConnection(in.FindChildNode(data, "AccessionList"), connection);
        TakeConnectionHead(in, data, connection);
    }

    const int flags = in.ReadInt(data, "Flags");
    if (flags == 1 || flags == 2 || flags == 4)
        radData.SetFlags(flags);

    double roomHeat = in.ReadFloat(data, "RoomTemperatureHeat");
    if (Missing(roomHeat))
        roomHeat = in.ReadFloat(data, "RoomTemperature");
    radData.SetRoomTemperatureHeat(OrZero(roomHeat));
    radData.SetRoomTemperatureCool(OrZero(in.ReadFloat(data, "RoomTemperatureCool")));

    if (in.FindChildNode(data, "MainColor") || in.FindChildNode(node, "MainColor"))
        radData.SetMainColor(ReadMainColor(node, data));
    const cHKFarbe second = ReadSecondColor(node, data);
    if (!second.GetCode().isEmpty() || !second.GetName().isEmpty())
        radData.SetSecondColor(second);

    m_loader.ReadExecutions(data, radData);

    if (m_outdated) {
        // Only the records the file holds: a heating radiator gains no cooling record.
        bool current = true;
        if (radData.HasHeatingData())
            current = Recalculate(radData.GetHeatingData(), radData.GetRoomTemperatureHeat()) && current;
        if (radData.HasCoolingData())
            current = Recalculate(radData.GetCoolingData(), radData.GetRoomTemperatureCool()) && current;
        if (!current)
            m_modelGone = true;
    }

    return record;
}

std::unique_ptr<cHKProgProjectElement> cXMLRecordReader::ReadDSP(const cXMLNode&, const cXMLNode& data) const
{
    const cXMLImport& in = m_loader.Import();
    const cXMLChildren children(in, data, cXMLFileLoader::DataBlockNames());
    cHKProgDSPData panel;
    cHKDataRecord heating{};
    cHKDataRecord cooling{};
    m_loader.ReadDataRecord(children, heating);
    m_loader.ReadDataRecord(in.FindChildNode(data, "Cooling"), cooling);
    panel.SetRoomTemperatureHeat(OrZero(in.ReadFloat(data, "RoomTemperatureHeat")));
    panel.SetRoomTemperatureCool(OrZero(in.ReadFloat(data, "RoomTemperatureCool")));
    panel.SetHeatingData(heating);
    panel.SetCoolingData(cooling);
    const int flags = std::max(0, in.ReadInt(data, "MainColorFlags"));
    const int type = in.ReadInt(data, "ColorAddPriceType");
    panel.SetColor(PlainColour(in.ReadText(data, "MainColor"), in.ReadFloat(data, "ColorAddPrice"), DiscountType(type), flags));
    auto record = std::make_unique<cHKProgPrjEleDSP>();
    record->SetDSPData(panel);
    return record;
}

std::unique_ptr<cHKProgProjectElement> cXMLRecordReader::ReadAccessory(const cXMLNode& node, const cXMLNode& data) const
{
    const cXMLImport& in = m_loader.Import();
    const cXMLChildren children(in, data, cXMLFileLoader::DataBlockNames());
    if (ReadConnectionBlock(m_loader, data).Count() > 0)
        return ReadCustom(node, data);

    const int materialNo = in.ReadInt(data, "MaterialNo");
    const QString artNo = ExpandTextMacros(in.ReadText(data, "ArtNo"));
    const QString text = ExpandTextMacros(in.ReadText(node, "Text"));
    cHKProgAccData accData(materialNo, in.ReadFloat(data, "Price"), artNo, text, nullptr);
    accData.SetAddPrice(ReadDiscount(in, data, "AddPriceValue", "AddPriceType"));

    if (m_outdated) {
        // The article as the catalogue holds it now; the database offers no keyed look-up, so it
        // is taken from the loaded mounting-material list.
        const cBefMatListe* articles = GetQK97Cache().getBefMatListe(nullptr);
        const cBefMatArtikel* article = articles ? articles->getArtikel(materialNo) : nullptr;
        if (article && article->GetPrice() > 0) {
            accData = cHKProgAccData(materialNo, article->GetPrice(), artNo, text, nullptr);
            accData.SetAddPrice(article->GetAddPrice());
        }
    }
    auto record = std::make_unique<cHKProgPrjEleAcc>();
    record->SetAccData(accData);
    return record;
}

std::unique_ptr<cHKProgProjectElement> cXMLRecordReader::ReadCustom(const cXMLNode& node, const cXMLNode& data) const
{
    const cXMLImport& in = m_loader.Import();
    const cXMLChildren children(in, data, cXMLFileLoader::DataBlockNames());
    const int flags = in.ReadInt(data, "MainColorFlags");
    const cHKFarbe colour = PlainColour(in.ReadText(data, "MainColor"), in.ReadFloat(data, "ColorAddPrice"),
                                        DiscountType(in.ReadInt(data, "ColorAddPriceType")), flags == XMLNotFound ? 0 : flags);
    cHKProgCustomData custom(in.ReadFloat(data, "PriceFix"), ExpandTextMacros(in.ReadText(node, "Text")), &colour);
    // An article saved with a connection, even an empty one, gets it back: the file saved again
    // then equals the file read.
    if (in.FindChildNode(data, "AccessionList")) {
        cAnschlussDef connection = ReadConnectionBlock(m_loader, data);
        TakeConnectionHead(in, data, connection);
        custom.SetConnection(connection);
    }
    // Written with the article, so read back with it: without it a saved article lost its
    // additional price.
    if (in.FindChildNode(data, "AdditionalPriceValue"))
        custom.SetAddPrice(ReadDiscount(in, data, "AdditionalPriceValue", "AdditionalPriceType"));
    auto record = std::make_unique<cHKProgPrjEleCustom>();
    record->SetCustomData(custom);
    return record;
}

cHKFarbe cXMLRecordReader::ReadMainColor(const cXMLNode& node, const cXMLNode& data) const
{
    return ReadColor(node, data, "MainColor", "ColorAddPrice", "ColorAddPriceType", "MainColorFlags");
}

cHKFarbe cXMLRecordReader::ReadSecondColor(const cXMLNode& node, const cXMLNode& data) const
{
    return ReadColor(node, data, "SecondColor", "ColorAddPrice2", "ColorAddPriceType2", "SecondColorFlags");
}

cHKFarbe cXMLRecordReader::ReadColor(const cXMLNode& node, const cXMLNode& data, const cXMLTag& codeTag, const cXMLTag& priceTag,
                                     const cXMLTag& typeTag, const cXMLTag& flagsTag) const
{
    const cXMLImport& in = m_loader.Import();
    // Older files keep the colour at record level.
    QString code = in.ReadText(data, codeTag);
    if (code.isEmpty())
        code = in.ReadText(node, codeTag);
    double price = in.ReadFloat(data, priceTag);
    if (Missing(price))
        price = in.ReadFloat(node, priceTag);
    int type = in.ReadInt(data, typeTag);
    if (type == XMLNotFound)
        type = in.ReadInt(node, typeTag);
    int flags = in.ReadInt(data, flagsTag);
    if (flags == XMLNotFound)
        flags = in.ReadInt(node, flagsTag);
    return PlainColour(code, price, KnownType(type), SingleFlag(flags));
}
