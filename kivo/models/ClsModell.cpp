#include "kivo/models/ClsModell.h"
#include "kivo/models/ModellColumns.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsConstructionDispatch.h"
#include "kivo/database/ClsHKDataRecord.h"
#include "kivo/common/ClsHKProgError.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/Rounding.h"
#include "platform/Ansi.h"
#include "kivo/database/ClsBefMatArtikel.h"
#include "kivo/models/ClsFanStep.h"
#include "kivo/common/values/ClsHKCalcer.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>

using catalogue::Column;
using catalogue::OptionalColumn;

namespace {

const char* const kIntColumns[cModell::IntCount] = {
    "MinAbschnitt",
    "MaxAbschnitt",
    "LaengengruppeNr",
    "Max1RohrStufen",
    "Zeta",
    "Bautiefe",
    "Strahlung",
    "MaxUnterschMS",
    "ModellGruppeNr",
    "HerstellerGruppeNr",
    "VerkaufsGruppeNr",
    "AchsenBefestigungen",
    "AchsenGrundanzahl",
    "BefMatGruppeNr",
    "MaxLaengeGrundanzAchsen",
    "AchsenPlusProAbschnitt",
    "Laenge1Achse",
    "AnzahlLen1",
    "Laenge2Achse",
    "AnzahlLen2",
    "Betriebsdruck",
    "AnschlGrNrNormal",
    "AnschlGrNrKupplung",
    "NPKKapitel",
    "NPKTarif",
    "Steuerart",
    "HoeheEPatrone",
    "NPKNr1",
    "NPKNr2",
    "HKKleinereHoehe",
    "HKGroessereHoehe",
    "HKKleinereTiefe",
    "HKGroessereTiefe",
};

const char* const kDoubleColumns[cModell::DoubleCount] = {
    "ElementAbstand", "Laengenabweichung", "NormleistungSIA",    "NormleistungCool", "NormleistungCoolS", "NormleistungEN",
    "Hoehe",          "ElementFlaeche",    "ElementLeergewicht", "ElementVolumen",   "Grundpreis",        "ElementPreis",
    "QElektro",       "Exponent",          "ExponentC",
};

const char* const kBoolColumns[cModell::BoolCount] = {
    "Sondermodell",    "EntschKriterium1",         "EntschKriterium2", "EntschKriterium3", "Lamellen",
    "DoppeltePlatten", "DruckverlustVonMassenstr", "MixedHK",          "OnlyElektro",      "NotOnlyWaterHK",
};

const char* const kSurchargeColumns[cModell::SurchargeCount][2] = {
    {"MPSonderlaenge", "MPMSonderlaenge"},
    {"MPZwischenbauHoehe", "MPMZwischenbauHoehe"},
    {"MPZwischenbaulaenge", "MPMZwischenbaulaenge"},
    {"MPSteuerart", "MPMSteuerart"},
    {"MPMixed", "MPMMixed"},
    {"MPNurElektro", "MPMNurElektro"},
};

const QString kModelSql = QStringLiteral(
    "SELECT * FROM Modell INNER JOIN ModellText ON Modell.HerstellerNr=ModellText.HerstellerNr AND "
    "Modell.ProdukteGruppeNr=ModellText.ProdukteGruppeNr AND Modell.ModellNr=ModellText.ModellNr "
    "WHERE Modell.HerstellerNr= ? AND Modell.ProdukteGruppeNr= ? AND Modell.ModellNr = ? AND ModellText.Sprache = ?");

QString Name(const char* column)
{
    return QString::fromLatin1(column);
}

cModellKey KeyOf(const cModell::Columns& c)
{
    return cModellKey(c.herstellerNr.AsInteger(), c.produkteGruppeNr.AsInteger(), c.modellNr.AsInteger());
}

} // namespace

cModell::Columns::Columns(const cDataSet& rows)
    : rows(rows), herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))),
      produkteGruppeNr(Column(rows, QStringLiteral("ProdukteGruppeNr"))), modellNr(Column(rows, QStringLiteral("ModellNr"))),
      herstellerCode(rows.FindField(QStringLiteral("HerstellerCode"))),
      bezeichnung(herstellerCode ? &Column(rows, QStringLiteral("Bezeichnung")) : nullptr),
      codeOnlyElektro(Column(rows, QStringLiteral("CodeOnlyElektro"))), codeMixedHK(Column(rows, QStringLiteral("CodeMixedHK")))
{
    for (int i = 0; i < BoolCount; ++i)
        bools[size_t(i)] = &Column(rows, Name(kBoolColumns[i]));
    for (int i = 0; i < IntCount; ++i) {
        const QString name = Name(kIntColumns[i]);
        if (i == HoeheEPatrone) {
            ints[size_t(i)] = OptionalColumn(rows, name);
        } else if (i == NPKNr2) {
            // Catalogues without a column of its own repeat the first number, as they always did.
            const catalogue::Field* field = OptionalColumn(rows, name);
            ints[size_t(i)] = field ? field : &Column(rows, Name(kIntColumns[NPKNr1]));
        } else {
            ints[size_t(i)] = &Column(rows, name);
        }
    }
    const catalogue::Field* cool = OptionalColumn(rows, QStringLiteral("NormleistungCool"));
    for (int i = 0; i < DoubleCount; ++i) {
        const QString name = Name(kDoubleColumns[i]);
        switch (i) {
        case NormleistungCool: doubles[size_t(i)] = cool ? cool : &Column(rows, QStringLiteral("NormleistungCRB")); break;
        case NormleistungCoolS: doubles[size_t(i)] = cool ? &Column(rows, name) : nullptr; break;
        case ExponentC: doubles[size_t(i)] = OptionalColumn(rows, name); break;
        default: doubles[size_t(i)] = &Column(rows, name); break;
        }
    }
    for (int i = 0; i < SurchargeCount; ++i)
        surcharges[size_t(i)] = {&Column(rows, Name(kSurchargeColumns[i][0])), &Column(rows, Name(kSurchargeColumns[i][1]))};
}

cModell::cModell(cHKDatabase& database, const cModellKey& key) : m_key(key)
{
    const int language = CatalogueLanguage();
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(kModelSql, {key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr(), language});
        rows.First();
        if (rows.Eof())
            m_valid = false;
        else
            ReadRow(Columns(rows), nullptr);
    } else {
        cHKTable table = database.getTable(QStringLiteral("Modell"), true);
        cHKTable texts = database.getTable(QStringLiteral("ModellText"), true);
        if (!table.findKey({key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr()}))
            m_valid = false;
        else
            ReadRow(Columns(*table.getDataSet()), &texts);
    }
    BuildLaengenListe();
}

cModell::cModell(const cDataSet& row) : cModell(Columns(row)) {}

cModell::cModell(const cDataSet& row, cHKTable& textTable) : cModell(Columns(row), textTable) {}

cModell::cModell(const Columns& columns) : m_key(KeyOf(columns))
{
    if (columns.herstellerCode) {
        ReadRow(columns, nullptr);
    } else {
        cHKTable texts = catalogue::RegisteredDatabase().getTable(QStringLiteral("ModellText"), true);
        ReadRow(columns, &texts);
    }
    BuildLaengenListe();
}

cModell::cModell(const Columns& columns, cHKTable& textTable) : m_key(KeyOf(columns))
{
    ReadRow(columns, &textTable);
    BuildLaengenListe();
}

cModell::~cModell() = default;

int cModell::TextSlot(int language)
{
    return language >= 1 && language <= Languages ? language - 1 : 0;
}

QString cModell::GetModellText() const
{
    return GetModellText(cDialogSprache().GetValue());
}

QString cModell::GetHerstellerCode() const
{
    return GetHerstellerCode(cDialogSprache().GetValue());
}

cModellKey cModell::GetNeighbourKey(int direction) const
{
    int nr = 0;
    switch (direction) {
    case -3: nr = GetInt(HKKleinereHoehe); break;
    case -1: nr = GetInt(HKKleinereTiefe); break;
    case 1: nr = GetInt(HKGroessereTiefe); break;
    case 3: nr = GetInt(HKGroessereHoehe); break;
    default: break;
    }
    if (nr == 0)
        return m_key;
    return cModellKey(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr(), nr);
}

void cModell::ReadRow(const Columns& columns, cHKTable* textTable)
{
    ReadTexts(columns, textTable);
    ReadColumns(columns);
    // The record texts in their code page once, not for every candidate of a search.
    for (int slot = 0; slot < Languages; ++slot)
        m_recordText[size_t(slot)].Set(platform::ToAnsi(m_bezeichnung[size_t(slot)]));
    m_recordCodeOnlyElektro.Set(platform::ToAnsi(m_codeOnlyElektro));
}

std::array<const cModell::RecordText*, cModell::kDialogLanguages> cModell::TextPlaces() const
{
    static_assert(kDialogLanguages == cDialogSprache::MaxLanguage + 1);
    std::array<const RecordText*, kDialogLanguages> places{};
    for (int language = 0; language <= cDialogSprache::MaxLanguage; ++language)
        places[size_t(language)] = &m_recordText[size_t(TextSlot(language))];
    return places;
}

void cModell::RecordText::Set(const QByteArray& ansi)
{
    text = ansi;
    head.fill(0);
    if (Short())
        std::memcpy(head.data(), ansi.constData(), size_t(ansi.size()));
}

void cModell::ReadTexts(const Columns& c, cHKTable* textTable)
{
    if (c.herstellerCode) {
        m_herstellerCode.fill(catalogue::Text(*c.herstellerCode));
        m_bezeichnung.fill(catalogue::Text(*c.bezeichnung));
        return;
    }
    if (!textTable)
        return;
    for (int language = 1; language <= Languages; ++language) {
        if (!textTable->findKey({m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr(), m_key.GetModellNr(), language}))
            continue;
        const cDataSet& texts = *textTable->getDataSet();
        m_herstellerCode[size_t(language - 1)] = catalogue::Text(Column(texts, QStringLiteral("HerstellerCode")));
        m_bezeichnung[size_t(language - 1)] = catalogue::Text(Column(texts, QStringLiteral("Bezeichnung")));
    }
}

namespace {

// Where the images of cModell::Output begin in the record.
constexpr std::size_t kDimensionsAt = offsetof(cHKDataRecord, Height);
constexpr std::size_t kNormsAt = offsetof(cHKDataRecord, qNormTotal);
constexpr std::size_t kFlagsAt = offsetof(cHKDataRecord, Lamellen);

// Each image of 16 bytes covers its fields and ends inside the field the calculation writes next
// (Surface) or where the record's padding behind them ends (the record's end, OutgoingTemperature).
static_assert(offsetof(cHKDataRecord, ElementDistance) + 8 == offsetof(cHKDataRecord, Surface)
              && offsetof(cHKDataRecord, Surface) < kDimensionsAt + 16 && offsetof(cHKDataRecord, Mass) >= kDimensionsAt + 16);
static_assert(offsetof(cHKDataRecord, qNormSensible) + 4 <= kNormsAt + 16 && kNormsAt + 16 == sizeof(cHKDataRecord));
static_assert(offsetof(cHKDataRecord, ElectroRadiatorExists) < kFlagsAt + 16
              && kFlagsAt + 16 == offsetof(cHKDataRecord, OutgoingTemperature));

// Puts `value` into the image of record fields that begins at the record's offset `first`, where
// the record holds it at offset `at`.
template <std::size_t N, class Value>
void PutRecordField(std::array<char, N>& image, std::size_t first, std::size_t at, Value value)
{
    std::memcpy(image.data() + (at - first), &value, sizeof value);
}

} // namespace

void cModell::ReadColumns(const Columns& c)
{
    for (int i = 0; i < BoolCount; ++i)
        m_bools[size_t(i)] = cHKDatabase::fieldAsBool(*c.bools[size_t(i)]);
    for (int i = 0; i < IntCount; ++i) {
        const catalogue::Field* field = c.ints[size_t(i)];
        m_ints[size_t(i)] = field ? field->AsInteger() : 0;
    }
    for (int i = 0; i < DoubleCount; ++i) {
        const catalogue::Field* field = c.doubles[size_t(i)];
        const double value = field ? field->AsFloat() : 0.0;
        // The exponents are stored in hundredths.
        m_doubles[size_t(i)] = i == Exponent || i == ExponentC ? value / 100.0 : value;
    }
    // What every calculation of the model takes, worked out once.
    PutRecordField(m_output.dimensions, kDimensionsAt, offsetof(cHKDataRecord, Height), std::int16_t(int(GetDouble(Hoehe))));
    PutRecordField(m_output.dimensions, kDimensionsAt, offsetof(cHKDataRecord, Depth), std::int16_t(GetInt(Bautiefe)));
    PutRecordField(m_output.dimensions, kDimensionsAt, offsetof(cHKDataRecord, ElementDistance), GetElementAbstand());
    const auto normSensible = std::uint32_t(RoundToInt(GetDouble(NormleistungCoolS)));
    PutRecordField(m_output.norms, kNormsAt, offsetof(cHKDataRecord, qNormTotal), std::uint32_t(GetDouble(NormleistungSIA)));
    PutRecordField(m_output.norms, kNormsAt, offsetof(cHKDataRecord, qNormSensible), normSensible);
    m_output.sensible = normSensible;
    m_output.offset = double(int(GetLaengenabweichung()));
    m_output.coolingExponent = GetDouble(ExponentC) > 0 ? GetDouble(ExponentC) : GetDouble(Exponent);
    m_output.heatingExponentTaken = cHKCalcer::takesExponent(GetDouble(Exponent));
    m_output.groupOfAccession = std::uint16_t(GetInt(AnschlGrNrNormal));
    m_output.flags = {GetBool(Lamellen),         GetBool(DoppeltePlatten),  GetBool(EntschKriterium1),
                      GetBool(EntschKriterium2), GetBool(EntschKriterium3), GetBool(Sondermodell),
                      !GetBool(NotOnlyWaterHK),  GetBool(MixedHK),          GetBool(OnlyElektro)};
    m_codeOnlyElektro = catalogue::Text(c.codeOnlyElektro);
    m_codeMixedHK = catalogue::Text(c.codeMixedHK);
    for (int i = 0; i < SurchargeCount; ++i) {
        const auto& [value, mode] = c.surcharges[size_t(i)];
        m_surcharges[size_t(i)] = catalogue::Surcharge(c.rows, *value, *mode);
    }
}

void cModell::BuildLaengenListe()
{
    m_laengenListe.reset();
    cQK97Cache& cache = GetQK97Cache();
    m_cache = &cache;
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(cProdukteGruppeKey(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr()))
                                          : nullptr;
    if (!group)
        return;
    switch (group->GetAufbaukennzahl()) {
    case 1: {
        auto list = std::make_unique<cLaengenListeFixAbstand>(GetMinAbschnitt(), GetMaxAbschnitt(), group->GetElementabstufung(),
                                                              GetElementAbstand(), GetLaengenabweichung());
        list->Load(catalogue::RegisteredDatabase(), group->getKey(), nullptr);
        m_laengenListe = std::move(list);
        break;
    }
    case 3:
        m_laengenListe = cache
                             .getLaengenGruppe(nullptr,
                                               cLaengenGruppeKey(m_key.GetHerstellerNr(), group->getKey().getProdukteGruppeNr(),
                                                                 GetLaengengruppeNr()))
                             ->Clone();
        break;
    default: {
        m_laengenListe = cache.getLaengenListe(nullptr, group->getKey())->Clone();
        m_laengenListe->ApplyFilter(cNoSonderLenFilter(GetMinAbschnitt(), GetMaxAbschnitt()));
        m_laengenListe->SetLaengenabweichung(GetLaengenabweichung());
        break;
    }
    }
    for (int i = 0; i < m_laengenListe->Count() && !m_hasSonderlaengen; ++i)
        m_hasSonderlaengen = m_laengenListe->GetAt(i).IsSonderlaenge();
    m_specialPrices = m_hasSonderlaengen || m_hasSpecialDimensions;
}

const cProdukteGruppe* cModell::Group(cQK97Cache& cache) const
{
    if (m_groupGeneration == cache.generation())
        return m_group;
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    m_group = groups ? groups->find(cProdukteGruppeKey(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr())) : nullptr;
    m_groupIsPanel = m_group && m_group->GetHeizkoerpertyp() == cProdukteGruppe::HeizkoerpertypDSP;
    m_groupWeightLimit = m_group && m_group->GetGewichtsGrenze() != 0 ? double(m_group->GetGewichtsGrenze())
                                                                      : std::numeric_limits<double>::infinity();
    // A list not loaded yet may still come under this generation.
    m_groupGeneration = groups ? cache.generation() : ~quint64(0);
    return m_group;
}

// Inlined into the output calculation, which a search runs for every candidate.
[[gnu::always_inline]] inline void cModell::CandidateLookUps(cQK97Cache& cache) const
{
    if (m_candidateLookUpsGeneration != cache.generation())
        LookUpForCandidates(cache);
}

void cModell::LookUpForCandidates(cQK97Cache& cache) const
{
    Group(cache);
    HasSpecialDimensions(cache);
    // Both lists loaded: the answers hold until the cache is cleared.
    m_candidateLookUpsGeneration =
        m_groupGeneration == cache.generation() && m_specialDimensionsGeneration == cache.generation() ? cache.generation()
                                                                                                       : ~quint64(0);
}

bool cModell::HasSpecialDimensions(cQK97Cache& cache) const
{
    return m_specialDimensionsGeneration == cache.generation() ? m_hasSpecialDimensions : LookUpSpecialDimensions(cache);
}

bool cModell::LookUpSpecialDimensions(cQK97Cache& cache) const
{
    const cConstructionDispatchList* all = cache.getConstructionDispatchList(nullptr, nullptr);
    m_hasSpecialDimensions = false;
    for (int i = 0; all && !m_hasSpecialDimensions && i < all->size(); ++i)
        m_hasSpecialDimensions = all->get(i).getAusfuehrungsTyp() == 6
                              && all->get(i).getKey().getProdukteGruppeNr() == m_key.GetProdukteGruppeNr();
    m_specialDimensionsGeneration = all ? cache.generation() : ~quint64(0);
    m_specialPrices = m_hasSonderlaengen || m_hasSpecialDimensions;
    return m_hasSpecialDimensions;
}

// ---- price parts -------------------------------------------------------------------------------

// Inlined into the output calculation, which a search runs for every candidate.
[[gnu::always_inline]] inline cModell::LengthFactors cModell::Factors(int aufbaukennzahl, double laenge) const
{
    // Sections first, the most common composition code.
    if (aufbaukennzahl == 1)
        return {laenge, laenge};
    const double offset = m_output.offset;
    switch (aufbaukennzahl) {
    case 2: return laenge == 0 ? LengthFactors{0.0, 0.0} : LengthFactors{laenge / 1000.0, (laenge - offset) / 1000.0};
    case 3: {
        if (laenge == 0)
            return {0.0, 0.0};
        const double unit = GetElementAbstand() > 0 ? GetElementAbstand() : 1000.0;
        return {laenge / unit, (laenge - offset) / unit};
    }
    default: return {1.0, 1.0};
    }
}

double cModell::calcFactor(int aufbaukennzahl, double laenge, bool withoutOffset) const
{
    const LengthFactors factors = Factors(aufbaukennzahl, laenge);
    return withoutOffset ? factors.plain : factors.withOffset;
}

double cModell::calcPriceRadiator(int aufbaukennzahl, double laenge) const
{
    return GetDouble(Grundpreis) + GetDouble(ElementPreis) * calcFactor(aufbaukennzahl, laenge, true);
}

double cModell::calcWeightPrice(const cHKDataRecord& record) const
{
    return WeightPrice(record, Group(GetQK97Cache()));
}

double cModell::WeightPrice(const cHKDataRecord& record, const cProdukteGruppe* group)
{
    if (!group || group->GetGewichtsGrenze() == 0 || !(record.Mass > group->GetGewichtsGrenze()))
        return 0.0;
    const cDiscount& surcharge = group->GetGewichtsMehrpreis();
    if (!surcharge.IsActive())
        return 0.0;
    switch (surcharge.GetType()) {
    case 1: return surcharge.GetValue();
    case 2: return surcharge.GetDelta(record.PriceRadiator);
    default: return 0.0;
    }
}

bool cModell::dispatchFitsLength(const cConstructionDispatch& dispatch, const cHKDataRecord& record)
{
    return record.Len > 0 && (dispatch.getMinLaenge() == 0 || record.Len >= dispatch.getMinLaenge())
        && (dispatch.getMaxLaenge() == 0 || record.Len <= dispatch.getMaxLaenge());
}

double cModell::calcSpecialDimPrice(const cHKDataRecord& record, double laenge) const
{
    cQK97Cache& cache = GetQK97Cache();
    CandidateLookUps(cache);
    // Most models have neither special dimensions nor special lengths: they get their 0 without
    // the work below.
    if (!m_specialPrices)
        return 0.0;
    return SpecialDimPriceOf(record, laenge, cache);
}

double cModell::SpecialDimPriceOf(const cHKDataRecord& record, double laenge, cQK97Cache& cache) const
{
    double result = 0.0;
    // The filtered copy is made only for a product group that has special dimensions at all.
    if (HasSpecialDimensions(cache)) {
        const cConstructionDispatchList dispatches = cache.getConstructionDispatchList(nullptr, nullptr)->getForModel(m_key, 6);
        for (int i = 0; i < dispatches.size(); ++i) {
            const cConstructionDispatch& dispatch = dispatches.get(i);
            if (!dispatchFitsLength(dispatch, record))
                continue;
            result = dispatch.getGrundpreis();
            const cDiscount surcharge = dispatch.getMehrpreis();
            switch (surcharge.GetType()) {
            case 1: result += surcharge.GetValue(); break;
            case 2: result += surcharge.GetDelta(record.PriceRadiator); break;
            default:
                // A calculation error like every other, so a search skips the candidate and
                // reports the failure once instead of ending on an error of another kind.
                throw eHKProgCalcError(2000, QStringLiteral("unspecified definition for special dim calculation"),
                                       QStringLiteral("unspecified definition for special dim calculation"),
                                       QStringLiteral("fatal"));
            }
        }
    }
    // A model without a length list (its product group is missing) has no special lengths.
    const cLaengenListe* lengths = GetLaengenListe();
    if (lengths && m_hasSonderlaengen) {
        int index = lengths->IndexOfLaengeNr(record.LenNo);
        if (index < 0)
            index = lengths->IndexOfLaenge(laenge);
        if (index >= 0 && lengths->GetAt(index).IsSonderlaenge())
            result += GetSurcharge(MPSonderlaenge).GetDelta(record.PriceRadiator);
    }
    return result;
}

namespace {

// True when the fields at the offsets `at`, each `size` bytes long, stand one after the other.
template <std::size_t N>
constexpr bool StandInOrder(const std::size_t (&at)[N], std::size_t size)
{
    for (std::size_t i = 0; i < N; ++i)
        if (at[i] != at[0] + i * size)
            return false;
    return true;
}

// The record's prices stand one after the other, in this order.
constexpr bool PricesInOrder()
{
    constexpr std::size_t at[] = {offsetof(cHKDataRecord, PriceFix),
                                  offsetof(cHKDataRecord, PricePerUnit),
                                  offsetof(cHKDataRecord, PriceRadiator),
                                  offsetof(cHKDataRecord, PriceAccession),
                                  offsetof(cHKDataRecord, PriceAccessionSystem),
                                  offsetof(cHKDataRecord, PriceDimension),
                                  offsetof(cHKDataRecord, PriceWeight),
                                  offsetof(cHKDataRecord, PriceSpecialLen),
                                  offsetof(cHKDataRecord, PriceInBetweenHeight),
                                  offsetof(cHKDataRecord, PriceInBetweenLen),
                                  offsetof(cHKDataRecord, PriceElectroPart),
                                  offsetof(cHKDataRecord, PriceControlType),
                                  offsetof(cHKDataRecord, PriceVentilation),
                                  offsetof(cHKDataRecord, PriceDraining),
                                  offsetof(cHKDataRecord, PriceSpecialAxisDistance),
                                  offsetof(cHKDataRecord, PriceValve),
                                  offsetof(cHKDataRecord, PriceColor)};
    return StandInOrder(at, sizeof(double));
}
static_assert(PricesInOrder());

// Sets the prices from the one at offset `first` to the one at `last`, both included, to 0: one
// block instead of a store for each, since the search writes every candidate's prices.
template <std::size_t first, std::size_t last>
[[gnu::always_inline]] inline void ZeroPrices(cHKDataRecord& record)
{
    std::memset(reinterpret_cast<char*>(&record) + first, 0, last + sizeof(double) - first);
}

} // namespace

// Inlined into the output calculation, which a search runs for every candidate. The prices are
// written in two runs around the special-dimension price, which may raise: a failed candidate
// leaves the same prices written as before.
[[gnu::always_inline]] inline void cModell::FillPrices(cHKDataRecord& record, double factorPlain, double laenge, bool electric,
                                                       cQK97Cache& cache) const
{
    record.PriceFix = 0.0;
    record.PricePerUnit = 0.0;
    record.PriceRadiator = GetDouble(Grundpreis) + GetDouble(ElementPreis) * factorPlain;
    ZeroPrices<offsetof(cHKDataRecord, PriceAccession), offsetof(cHKDataRecord, PriceWeight)>(record);
    record.PriceColor = 0.0;
    // Most candidates weigh less than the group's limit, or the group has none.
    if (record.Mass > m_groupWeightLimit)
        record.PriceWeight = WeightPrice(record, m_group);
    // Without special prices PriceSpecialLen is 0 like the ones behind it: one run for all.
    if (!m_specialPrices) {
        ZeroPrices<offsetof(cHKDataRecord, PriceSpecialLen), offsetof(cHKDataRecord, PriceValve)>(record);
    } else {
        record.PriceSpecialLen = SpecialDimPriceOf(record, laenge, cache);
        ZeroPrices<offsetof(cHKDataRecord, PriceInBetweenHeight), offsetof(cHKDataRecord, PriceValve)>(record);
    }
    if (electric)
        record.PriceElectroPart = GetSurcharge(MPNurElektro).GetDelta(record.PriceRadiator);
}

void cModell::fillPriceParts(cHKDataRecord& record, int aufbaukennzahl, double laenge, bool electric) const
{
    cQK97Cache& cache = GetQK97Cache();
    CandidateLookUps(cache);
    FillPrices(record, calcFactor(aufbaukennzahl, laenge, true), laenge, electric, cache);
}

// ---- output calculation ------------------------------------------------------------------------

namespace {

// A text of kHead bytes or more, rare in the catalogue: kept out of the calculation's own code.
// The record text fields are named by their member, so that the calculation keeps no pointer of
// its own to them.
template <auto field, class Text>
[[gnu::noinline]] void StoreLongModelText(cHKDataRecord& record, const Text& text)
{
    auto& chars = record.*field;
    constexpr std::size_t N = sizeof chars;
    const std::size_t n = std::min(N - 1, std::size_t(text.text.size()));
    const std::size_t old = strnlen(chars, N);
    std::memcpy(chars, text.text.constData(), n);
    std::memset(chars + n, 0, old > n ? std::min(N, old + 1) - n : 1);
}

// The rest of the field from `from` on zero, where an old text reached beyond it.
template <auto field, std::size_t from>
[[gnu::noinline]] void ClearModelTextTail(cHKDataRecord& record)
{
    auto& chars = record.*field;
    std::memset(chars + from, 0, strnlen(chars + from, sizeof chars - from));
}

// The first `size` bytes of the text's head, the text and zeros; a zero after them means the old
// text ended there too.
template <auto field, std::size_t size, class Text>
[[gnu::always_inline]] inline void StoreModelTextHead(cHKDataRecord& record, const Text& text)
{
    auto& chars = record.*field;
    std::memcpy(chars, text.head.data(), size);
    if (chars[size] != 0) [[unlikely]]
        ClearModelTextTail<field, size>(record);
}

// Stores a model text, already in the record's code page, in a record text field, cut to leave the
// terminating zero, the rest of the field zero. Record texts are zero behind their end, so only
// what the old text held behind the new one is cleared: the search stores a text per candidate,
// most of them shorter than kShortHead.
template <auto field, class Text>
[[gnu::always_inline]] inline void StoreModelText(cHKDataRecord& record, const Text& text)
{
    static_assert(sizeof(record.*field) > Text::kHead);
    const qsizetype size = text.text.size();
    if (size < qsizetype(Text::kShortHead)) [[likely]]
        StoreModelTextHead<field, Text::kShortHead>(record, text);
    else if (size < qsizetype(Text::kHead))
        StoreModelTextHead<field, Text::kHead>(record, text);
    else
        StoreLongModelText<field>(record, text);
}

constexpr double kZeroSpread = 0.0001;

// The record's flags from the model stand one after the other, as m_output.flags holds them.
constexpr bool FlagsInOrder()
{
    constexpr std::size_t at[] = {offsetof(cHKDataRecord, Lamellen),
                                  offsetof(cHKDataRecord, DoppeltePlatten),
                                  offsetof(cHKDataRecord, EntschKriterium1),
                                  offsetof(cHKDataRecord, EntschKriterium2),
                                  offsetof(cHKDataRecord, EntschKriterium3),
                                  offsetof(cHKDataRecord, Sondermodell),
                                  offsetof(cHKDataRecord, WaterRadiatorExists),
                                  offsetof(cHKDataRecord, MixedRadiatorExists),
                                  offsetof(cHKDataRecord, ElectroRadiatorExists)};
    return StandInOrder(at, sizeof(bool));
}
static_assert(FlagsInOrder());

// The record's key fields stand one after the other, as m_recordKey holds them.
constexpr bool KeyInOrder()
{
    constexpr std::size_t at[] = {offsetof(cHKDataRecord, Producer), offsetof(cHKDataRecord, ProductGroup),
                                  offsetof(cHKDataRecord, Model)};
    return StandInOrder(at, sizeof(std::uint16_t));
}
static_assert(KeyInOrder());

} // namespace

cModell::FanStepValues cModell::ApplyFanStep(const cFanStepLst& fanSteps, cHKDataRecord& record, double nH) const
{
    const int maker = m_key.GetHerstellerNr();
    const int group = m_key.GetProdukteGruppeNr();
    const int nr = m_key.GetModellNr();
    const int len = record.LenNo;
    const int step = record.VentilatorStep;
    record.PowerEN = std::uint32_t(fanSteps.getHeatOutput(maker, group, nr, len, step, int(record.PowerEN)));
    const FanStepValues values{fanSteps.getExponent(maker, group, nr, len, step, nH),
                               double(fanSteps.getCoolOutput(maker, group, nr, len, step, int(record.PowerEN)))};
    record.qNormSensible = std::uint32_t(fanSteps.getCoolOutputSensible(maker, group, nr, len, step, int(record.qNormSensible)));
    return values;
}

// The cases a search meets less often than heating, kept out of the calculation's own code: the
// outputs of cooling and of an electric radiator.
void cModell::CoolingOutputs(cHKDataRecord& record, double laenge, double room, double sensible) const
{
    // A ceiling panel's cooling outputs scale with its length. The factor is worked out again here
    // rather than handed over: kept alive across the heating code, it cost every heating
    // candidate instructions.
    const double k = m_groupIsPanel ? Factors(record.CompositionCode, laenge).withOffset : 1.0;
    const double flow = record.OutgoingTemperature;
    const double ret = record.ReturnTemperature;
    const double coolNominal = GetDouble(NormleistungCool);
    const double dT = room - 0.5 * (flow + ret);
    // (dT / 10)^n: both outputs scale the same power, so it is taken once. Called by its class,
    // not through the base, so that the formula inlines.
    const double& nC = m_output.coolingExponent;
    const double relative = m_groupIsPanel ? cDSPCalcer().cDSPCalcer::calcCoolOutput(1.0, dT, nC)
                                           : cHKCalcer().cHKCalcer::calcCoolOutput(1.0, dT, nC);
    if (coolNominal > 0)
        record.PowerReal = std::uint32_t(RoundToInt(k * (coolNominal * relative)));
    if (sensible > 0) {
        record.qIstSensible = RoundToInt(k * (sensible * relative));
        if (record.PowerReal == 0)
            record.PowerReal = std::uint32_t(record.qIstSensible);
    }
    // At the standard cooling conditions the catalogue's rated values stand as they are.
    if (record.qNormTotal != 0 && RoundToInt(flow) == 7 && RoundToInt(ret) == 12 && RoundToInt(room) == 27) {
        record.PowerReal = record.qNormTotal;
        record.qIstSensible = GetDouble(NormleistungCoolS);
        record.qIstLatent = double(record.PowerReal) - record.qIstSensible;
    }
    record.WaterQuantity = cHKCalcer().calcMassFlow(record.PowerReal, ret - flow);
}

void cModell::ElectricOutputs(cHKDataRecord& record) const
{
    StoreModelText<&cHKDataRecord::ModelText>(record, m_recordCodeOnlyElektro);
    StoreModelText<&cHKDataRecord::ArticleNo>(record, m_recordCodeOnlyElektro);
    record.PowerReal = std::uint32_t(GetDouble(QElektro));
    record.qIstSensible = 0;
    record.qIstLatent = 0;
    record.WaterQuantity = 0;
    record.Height = std::int16_t(record.Height + GetInt(HoeheEPatrone));
}

double cModell::FanStepNormFlow(const cFanStepLst& fanSteps, const cHKDataRecord& record) const
{
    return fanSteps.getNormWaterFlow(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr(), m_key.GetModellNr(), record.LenNo,
                                     record.VentilatorStep, record.NormMassFlow);
}

void cModell::calcRadData(cHKDataRecord& record, double laenge, double room) const
{
    const int aufbau = record.CompositionCode;

    char* const fields = reinterpret_cast<char*>(&record);
    // Worked out before the first field is written, stored in the record's order below.
    const auto [factorPlain, factor] = Factors(aufbau, laenge);
    const double surface = factorPlain * GetDouble(ElementFlaeche);
    const double mass = factorPlain * GetDouble(ElementLeergewicht);
    const auto powerEN = std::uint32_t(RoundToInt(factor * GetDouble(NormleistungEN)));

    std::memcpy(&record.Producer, m_recordKey.data(), sizeof m_recordKey);
    StoreModelText<&cHKDataRecord::ModelText>(record, *m_recordTextOf[unsigned(cDialogSprache::Current())]);
    record.ArticleNo[0] = 0;

    // Height, Depth and ElementDistance, and the first bytes of Surface, written next.
    std::memcpy(fields + kDimensionsAt, m_output.dimensions.data(), m_output.dimensions.size());
    record.Surface = surface;
    record.Mass = mass;

    record.PowerEN = powerEN;
    std::memcpy(fields + kNormsAt, m_output.norms.data(), m_output.norms.size());

    double nH = GetDouble(Exponent);
    double sensible = m_output.sensible;
    bool heatingExponentTaken = m_output.heatingExponentTaken;

    const cFanStepLst* fanSteps = record.VentilatorStep > 0 ? GetQK97Cache().getFanStepLst(nullptr, nullptr) : nullptr;
    if (fanSteps) {
        const FanStepValues values = ApplyFanStep(*fanSteps, record, nH);
        nH = values.exponent;
        sensible = values.sensible;
        heatingExponentTaken = cHKCalcer::takesExponent(nH);
    }

    std::memcpy(fields + kFlagsAt, m_output.flags.data(), m_output.flags.size());

    // One look-up of the cache for the whole record: the output and the prices ask it.
    cQK97Cache& cache = *m_cache;
    CandidateLookUps(cache);
    const bool panel = m_groupIsPanel;
    const bool plainHeating = !panel && heatingExponentTaken;
    const cHKCalcer radiatorCalcer;
    const cDSPCalcer panelCalcer;
    // Called by their class, not through the base, so that the formulas inline.
    const auto heatOutput = [&](double qn, double lmtd, double n) {
        return panel ? panelCalcer.cDSPCalcer::calcHeatOutput(qn, lmtd, n)
                     : radiatorCalcer.cHKCalcer::calcHeatOutput(qn, lmtd, n);
    };

    const double flow = record.OutgoingTemperature;
    const double ret = record.ReturnTemperature;
    // Heating first, the case of most candidates: water that leaves colder than it came in is
    // neither cooling (the return above the flow) nor electric (all three equal).
    bool electric = false;
    if (flow - ret > 0) {
        // A radiator whose exponent was tested when its row was read (most candidates) gets an
        // output at or above 0 without the power's tests of the exponent.
        if (plainHeating) {
            const double power = cHKCalcer::calcRadiatorHeatFactor(cHKCalcer::calcHeatingLMTD(flow, ret, room), nH);
            record.PowerReal = std::uint32_t(RoundNonNegativeToInt(record.PowerEN * power));
        } else {
            const double lmtd = cHKCalcer::calcHeatingLMTD(flow, ret, room);
            record.PowerReal = std::uint32_t(RoundToInt(heatOutput(record.PowerEN, lmtd, nH)));
        }
        record.WaterQuantity = cHKCalcer::calcHeatingMassFlow(record.PowerReal, flow - ret);
        record.qIstSensible = 0;
        record.qIstLatent = 0;
    } else if (room > ret && ret > flow && (GetDouble(NormleistungCool) > 0 || sensible > 0)) {
        CoolingOutputs(record, laenge, room, sensible);
    } else if (room == ret && room == flow) {
        electric = true;
        ElectricOutputs(record);
    } else {
        // Water that leaves no warmer than it came in heats nothing: with cooling temperatures on
        // a model without cooling values the mean difference would otherwise read as a heating
        // output, and its mass flow over the reversed spread as a negative one.
        record.PowerReal = 0;
        record.WaterQuantity = 0.0;
        record.qIstSensible = 0;
        record.qIstLatent = 0;
    }

    record.NormMassFlow = radiatorCalcer.calcNominalWaterFlow(record.PowerEN);
    if (fanSteps)
        record.NormMassFlow = FanStepNormFlow(*fanSteps, record);

    // |product| >= kZeroSpread, without the magnitude's mask, which would otherwise be kept across
    // the calls of the formulas.
    const double flowProduct = record.NormMassFlow * record.WaterQuantity;
    if (flowProduct >= kZeroSpread || flowProduct <= -kZeroSpread)
        record.MassFlowDifference = std::int32_t(record.WaterQuantity * (100.0 / record.NormMassFlow));
    else
        record.MassFlowDifference = 0;

    // A shortfall is negative; the products are taken wide so an output of many megawatts does not
    // wrap around.
    if (record.PowerNeeded == 0)
        record.PowerDifference = 9999;
    else
        record.PowerDifference = std::int32_t(std::int64_t(record.PowerReal) * 100 / std::int64_t(record.PowerNeeded) - 100);

    FillPrices(record, factorPlain, laenge, electric, cache);

    record.Exponent = nH;
    record.dP = 0;
    record.vH2O = 0.0;
    record.dPwithMassFlow = false;
    record.Volume = factorPlain * GetDouble(ElementVolumen);
    record.GroupOfAccession = m_output.groupOfAccession;
    record.ExponentCooling = m_output.coolingExponent;
}

int cModell::calcAnzahl(const cBefMatArtikel& artikel, int laenge) const
{
    int axes = GetInt(AchsenGrundanzahl);
    int base = GetInt(MaxLaengeGrundanzAchsen);
    int plus = GetInt(AchsenPlusProAbschnitt);
    int len1 = GetInt(Laenge1Achse);
    int count1 = GetInt(AnzahlLen1) == 0 ? 9999 : GetInt(AnzahlLen1);
    int len2 = GetInt(Laenge2Achse);
    int count2 = GetInt(AnzahlLen2) == 0 ? 9999 : GetInt(AnzahlLen2);
    if (base == 0) {
        base = artikel.getMaxGrundLaenge();
        plus = artikel.getAchsenPlusProAbschnitt();
    }
    if (len1 == 0) {
        len1 = artikel.getLaenge1();
        count1 = artikel.getAnzahlLen1();
    }
    if (len2 == 0) {
        len2 = artikel.getLaenge2();
        count2 = artikel.getAnzahlLen2();
    }
    if (laenge > base) {
        int rest = laenge - base;
        for (; rest > 0 && count1 > 0; --count1) {
            rest -= len1;
            axes += plus;
        }
        for (; rest > 0 && count2 > 0; --count2) {
            rest -= len2;
            axes += plus;
        }
        if (rest > 0)
            throw eHKProgError(1003, QStringLiteral("abnormal axis definition in model ") + GetHerstellerCode(1),
                               QStringLiteral("fatal: cModell::calcAnzahl failed"), QStringLiteral("fatal"));
    }
    return artikel.getGrundMenge() + artikel.getMengeProAchse() * axes
         + artikel.getMengeProBefestigungsPunkt() * (GetInt(AchsenBefestigungen) * axes);
}
