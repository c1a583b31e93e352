#pragma once
// One model of the catalogue: a row of "Modell" with its texts of "ModellText", its key, the
// lengths or section counts it is ordered in, and six surcharges. Read by the product-data cache
// (one model by key) or by a model list (row by row); never changed afterwards.
//
// Texts: one place per catalogue language (1 German, 2 French, 3 Italian); the dialog languages 4
// and 5 use the German place. A model read through SQL holds the texts of the language it was
// read in, in every place.

#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/common/values/ClsDiscount.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

class cBefMatArtikel;
class cFanStepLst;
class cConstructionDispatch;
class cProdukteGruppe;
class cQK97Cache;
struct cHKDataRecord;

class cModell : public cHKProgFilterEle {
public:
    // The integer columns, in the order of the record.
    enum IntField {
        MinAbschnitt,
        MaxAbschnitt,
        LaengengruppeNr,
        Max1RohrStufen,
        Zeta,
        Bautiefe,
        Strahlung,
        MaxUnterschMS,
        ModellGruppeNr,
        HerstellerGruppeNr,
        VerkaufsGruppeNr,
        AchsenBefestigungen,
        AchsenGrundanzahl,
        BefMatGruppeNr,
        MaxLaengeGrundanzAchsen,
        AchsenPlusProAbschnitt,
        Laenge1Achse,
        AnzahlLen1,
        Laenge2Achse,
        AnzahlLen2,
        Betriebsdruck,
        AnschlGrNrNormal,
        AnschlGrNrKupplung,
        NPKKapitel,
        NPKTarif,
        Steuerart,
        HoeheEPatrone,
        NPKNr1,
        NPKNr2,
        HKKleinereHoehe,
        HKGroessereHoehe,
        HKKleinereTiefe,
        HKGroessereTiefe,
        IntCount
    };
    enum DoubleField {
        ElementAbstand,
        Laengenabweichung,
        NormleistungSIA,
        NormleistungCool,
        NormleistungCoolS,
        NormleistungEN,
        Hoehe,
        ElementFlaeche,
        ElementLeergewicht,
        ElementVolumen,
        Grundpreis,
        ElementPreis,
        QElektro,
        Exponent,  // the column / 100
        ExponentC, // the column / 100
        DoubleCount
    };
    enum BoolField {
        Sondermodell,
        EntschKriterium1,
        EntschKriterium2,
        EntschKriterium3,
        Lamellen,
        DoppeltePlatten,
        DruckverlustVonMassenstr,
        MixedHK,
        OnlyElektro,
        NotOnlyWaterHK,
        BoolCount
    };
    enum SurchargeField {
        MPSonderlaenge,
        MPZwischenbauHoehe,
        MPZwischenbaulaenge,
        MPSteuerart,
        MPMixed,
        MPNurElektro,
        SurchargeCount
    };
    static constexpr int Languages = 3;

    // The model of the key in the dialog language; a key without a row gives a model that is not
    // valid, with every number 0. Database errors pass.
    cModell(cHKDatabase& database, const cModellKey& key);
    // From a row (of "Modell", or of its join with "ModellText"); without the text columns the
    // texts come from the registered database's table "ModellText".
    explicit cModell(const cDataSet& row);
    // The same with the texts from the opened text table.
    cModell(const cDataSet& row, cHKTable& textTable);
    // The columns of a model result, found once for all its rows (kivo/models/ModellColumns.h);
    // a missing column raises the data set's error.
    struct Columns;
    // The current row of the result the columns belong to, as the constructors above.
    explicit cModell(const Columns& columns);
    cModell(const Columns& columns, cHKTable& textTable);
    ~cModell() override;
    cModell(const cModell&) = delete;
    cModell& operator=(const cModell&) = delete;

    // The place of a dialog language: its own for 1 to 3, the German one otherwise.
    static int TextSlot(int language);

    const cModellKey& GetModellKey() const { return m_key; }
    bool IsValid() const { return m_valid; }
    // Null when the product group is not in the product-group list; the model keeps it.
    const cLaengenListe* GetLaengenListe() const { return m_laengenListe.get(); }

    // In the current dialog language.
    QString GetModellText() const;
    QString GetModellText(int language) const { return m_bezeichnung[size_t(TextSlot(language))]; }
    QString GetHerstellerCode() const;
    QString GetHerstellerCode(int language) const { return m_herstellerCode[size_t(TextSlot(language))]; }
    const QString& GetCodeOnlyElektro() const { return m_codeOnlyElektro; }
    const QString& GetCodeMixedHK() const { return m_codeMixedHK; }

    int GetInt(IntField field) const { return m_ints[size_t(field)]; }
    double GetDouble(DoubleField field) const { return m_doubles[size_t(field)]; }
    bool GetBool(BoolField field) const { return m_bools[size_t(field)]; }
    const cDiscount& GetSurcharge(SurchargeField field) const { return m_surcharges[size_t(field)]; }

    double GetElementAbstand() const { return GetDouble(ElementAbstand); }
    double GetLaengenabweichung() const { return GetDouble(Laengenabweichung); }
    int GetMinAbschnitt() const { return GetInt(MinAbschnitt); }
    int GetMaxAbschnitt() const { return GetInt(MaxAbschnitt); }
    int GetLaengengruppeNr() const { return GetInt(LaengengruppeNr); }
    bool IsOnlyElektro() const { return GetBool(OnlyElektro); }
    bool IsOnlyWaterHK() const { return !GetBool(NotOnlyWaterHK); }
    bool IsMixedHK() const { return GetBool(MixedHK); }
    bool HasLamellen() const { return GetBool(Lamellen); }
    // Index 0 to 2; false outside.
    bool GetEntschKriterium(int index) const { return index >= 0 && index < 3 && m_bools[size_t(EntschKriterium1 + index)]; }

    // The key of the neighbour model: -3 next smaller height, -1 next smaller depth, 1 next larger
    // depth, 3 next larger height. Another direction, or no neighbour stored, gives the own key.
    cModellKey GetNeighbourKey(int direction) const;

    // The factor that scales the per-element values to a length value in the unit of the
    // composition code: 1 the element count, 2 metres, 3 element spacings (metres without a
    // spacing), any other code 1.0. The offset is the length deviation cut to whole millimetres,
    // none when `withoutOffset`.
    double calcFactor(int aufbaukennzahl, double laenge, bool withoutOffset) const;

    // Fills the record for this model at the length value (in the unit of the record's
    // CompositionCode) and the room temperature, with the design temperatures, PowerNeeded,
    // VentilatorStep, LenNo, Len and CompositionCode the caller has set and PowerReal, qIstSensible
    // and qIstLatent reset to 0. The case follows the temperatures: cooling when room > return >
    // flow and the model (or its fan step) has cooling values, electric when all three are equal,
    // heating otherwise. Reads only lists the product-data cache already holds and allocates
    // nothing, since a search runs it for every candidate. A formula or price error passes to the
    // caller once; the fields written before it keep their new values.
    void calcRadData(cHKDataRecord& record, double laenge, double room) const;
    // The quantity of a mounting article for a radiator of the length in mm: the base quantity,
    // per axis and per fixing point. Axis data the model leaves at 0 come from the article. Raises
    // eHKProgError (1003) when the axis ranges cannot cover the length.
    int calcAnzahl(const cBefMatArtikel& artikel, int laenge) const;

    // Price parts. The base price plus the element price at the length, without the deviation.
    double calcPriceRadiator(int aufbaukennzahl, double laenge) const;
    // The product group's weight surcharge when the record's mass is above its weight limit:
    // an amount as it stands, a factor applied to the record's PriceRadiator.
    double calcWeightPrice(const cHKDataRecord& record) const;
    // The special-dimension executions (type 6) that fit the record's length, the last fitting one
    // counting, plus the special-length surcharge when the record's length is a special length of
    // the model. A dimension surcharge that is neither an amount nor a factor raises
    // eHKProgCalcError; a surcharge that cannot be calculated raises its price error.
    double calcSpecialDimPrice(const cHKDataRecord& record, double laenge) const;
    // Len above 0 and within the assignment's window (0 = open).
    static bool dispatchFitsLength(const cConstructionDispatch& dispatch, const cHKDataRecord& record);
    // Writes the price fields of the record in their order: the radiator, weight, special-dimension
    // and (in the electric case) electric-only parts, every other price 0. The record's Mass, Len
    // and LenNo must be set. A failure leaves the fields from PriceSpecialLen on as they were.
    void fillPriceParts(cHKDataRecord& record, int aufbaukennzahl, double laenge, bool electric) const;

private:
    // Reads the row: texts (from the row or the text table), columns, surcharges.
    void ReadRow(const Columns& columns, cHKTable* textTable);
    void ReadTexts(const Columns& columns, cHKTable* textTable);
    void ReadColumns(const Columns& columns);
    void BuildLaengenListe();
    // Both factors of calcFactor at once, without and with the deviation.
    struct LengthFactors {
        double plain;
        double withOffset;
    };
    LengthFactors Factors(int aufbaukennzahl, double laenge) const;
    // The model's product group in the cache, or null; looked up again after a cache clear.
    const cProdukteGruppe* Group(cQK97Cache& cache) const;
    // Whether the catalogue assigns special dimensions (execution type 6) to the product group.
    bool HasSpecialDimensions(cQK97Cache& cache) const;
    bool LookUpSpecialDimensions(cQK97Cache& cache) const;
    // The product group (Group) and whether it has special dimensions (HasSpecialDimensions), as
    // every candidate of a search asks them: one test while the cache's generation stands.
    void CandidateLookUps(cQK97Cache& cache) const;
    void LookUpForCandidates(cQK97Cache& cache) const;
    // The price parts with what the output calculation has already looked up: the factor of the
    // length without the deviation and the cache, for which CandidateLookUps has just run.
    void FillPrices(cHKDataRecord& record, double factorPlain, double laenge, bool electric, cQK97Cache& cache) const;
    // The record's PowerEN and qNormSensible of the record's fan step, and its heating exponent (nH
    // where it has none) and sensible cooling output; rare in a search, so kept out of the
    // calculation's own code.
    struct FanStepValues {
        double exponent;
        double sensible;
    };
    [[gnu::noinline]] FanStepValues ApplyFanStep(const cFanStepLst& fanSteps, cHKDataRecord& record, double nH) const;
    // The fan step's nominal mass flow, the record's NormMassFlow where it has none.
    [[gnu::noinline]] double FanStepNormFlow(const cFanStepLst& fanSteps, const cHKDataRecord& record) const;
    // The record's outputs and mass flow of the cooling case at the length value, with the model's
    // or its fan step's sensible cooling output, and of an electric radiator: less common in a
    // search than heating, so kept out of its code.
    [[gnu::noinline]] void CoolingOutputs(cHKDataRecord& record, double laenge, double room, double sensible) const;
    [[gnu::noinline]] void ElectricOutputs(cHKDataRecord& record) const;
    static double WeightPrice(const cHKDataRecord& record, const cProdukteGruppe* group);
    // The special-dimension price, for which CandidateLookUps has just run.
    double SpecialDimPriceOf(const cHKDataRecord& record, double laenge, cQK97Cache& cache) const;

    cModellKey m_key;
    // The key as the record's Producer, ProductGroup and Model hold it.
    std::array<std::uint16_t, 3> m_recordKey{std::uint16_t(m_key.GetHerstellerNr()), std::uint16_t(m_key.GetProdukteGruppeNr()),
                                             std::uint16_t(m_key.GetModellNr())};
    std::array<double, DoubleCount> m_doubles{};

    // What the output calculation takes of the model beside the columns, worked out once when the
    // row is read, already in the form the record holds, and kept next to the columns it reads, the
    // cache's answers and the record texts, so that a candidate of a search converts none of it
    // and reads few cache lines.
    // Some of it as images of record fields that stand together, stored with one copy each.
    struct Output {
        // The record's Height (Hoehe cut to whole millimetres), Depth (Bautiefe) and
        // ElementDistance as the record holds them, then zeros for the first bytes of Surface.
        std::array<char, 16> dimensions{};
        // The record's qNormTotal (NormleistungSIA cut to whole watts), qNormLatent (0) and
        // qNormSensible (NormleistungCoolS rounded to watts), then zeros for the record's padding.
        std::array<char, 16> norms{};
        double sensible = 0;           // qNormSensible as the cooling formula takes it
        double offset = 0;             // the length deviation cut to whole millimetres
        double coolingExponent = 0;    // ExponentC, or Exponent for a model without it
        bool heatingExponentTaken = false; // Exponent passes the power's tests of the exponent
        std::uint16_t groupOfAccession = 0; // AnschlGrNrNormal
        // The flags the record copies from the model, in the record's order from Lamellen to
        // ElectroRadiatorExists, then zeros for the record's padding up to OutgoingTemperature.
        std::array<bool, 16> flags{};
    };
    Output m_output;
    bool m_hasSonderlaengen = false;
    // The product-data cache (GetQK97Cache), which every model is made under and which outlives
    // it, kept for the output calculation.
    cQK97Cache* m_cache = nullptr;
    // What a search asks of the cache for every candidate, looked up once per cache generation.
    mutable bool m_groupIsPanel = false; // m_group is a product group of ceiling radiant panels
    // Its weight limit, above which its weight surcharge applies; infinite without one.
    mutable double m_groupWeightLimit = std::numeric_limits<double>::infinity();
    mutable bool m_hasSpecialDimensions = false;
    // m_hasSonderlaengen or m_hasSpecialDimensions: whether a candidate's special-dimension price
    // needs any work.
    mutable bool m_specialPrices = false;
    mutable const cProdukteGruppe* m_group = nullptr;
    mutable quint64 m_groupGeneration = ~quint64(0);
    mutable quint64 m_specialDimensionsGeneration = ~quint64(0);
    mutable quint64 m_candidateLookUpsGeneration = ~quint64(0);
    // A text in Windows-1252, as the data record holds it. A short one also as the first bytes of
    // a record text field, zero-padded, so that a search stores it with one fixed copy.
    struct RecordText {
        static constexpr std::size_t kHead = 64;
        // Most texts are shorter than this, and take only this much of the head.
        static constexpr std::size_t kShortHead = 32;
        QByteArray text;
        std::array<char, kHead> head{};
        bool Short() const { return text.size() < qsizetype(kHead); }
        void Set(const QByteArray& ansi);
    };
    // The place in m_recordText of each dialog language by its number (and of 0, which is none),
    // as TextSlot gives it; set when the model is made, so that one that read no row stores an
    // empty text.
    static constexpr std::size_t kDialogLanguages = 6;
    std::array<const RecordText*, kDialogLanguages> TextPlaces() const;
    std::array<const RecordText*, kDialogLanguages> m_recordTextOf = TextPlaces();
    // The model texts and CodeOnlyElektro; the text of each dialog language (1 to 5), which the
    // output calculation stores, without working out its place.
    std::array<RecordText, Languages> m_recordText;
    // The rest of the model, which the output calculation does not read for every candidate.
    std::unique_ptr<cLaengenListe> m_laengenListe;
    std::array<bool, BoolCount> m_bools{};
    bool m_valid = true;
    std::array<int, IntCount> m_ints{};
    std::array<QString, Languages> m_herstellerCode;
    std::array<QString, Languages> m_bezeichnung;
    QString m_codeOnlyElektro;
    QString m_codeMixedHK;
    RecordText m_recordCodeOnlyElektro;
    std::array<cDiscount, SurchargeCount> m_surcharges;
};
