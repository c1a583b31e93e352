#pragma once
// The ratings of fan-assisted models per fan step (table "LuefterStufe"): at each step the fan
// changes the heating output, the cooling outputs, the exponent and the nominal water flow. A
// row may be written for one model length, a whole model, a whole product group or a whole maker
// (0 in the columns it covers); a lookup takes the most specific row there is.

#include "kivo/database/ClsDatabase.h"

#include <map>
#include <memory>
#include <tuple>

class cUrProgressHndl;

class cFanStep {
public:
    // Bits 0-1 of the flag word: how an output value applies to the catalogue value.
    enum OutputMode { Keep = 0, Replace = 1, Percent = 2, Add = 3 };
    static constexpr int ExponentFlag = 4;
    static constexpr int WaterFlowFlag = 8;

    // Reads the current row; a missing column raises the data set's error.
    explicit cFanStep(const cDataSet& row);
    // The columns of a fan-step result, found once for all its rows (ClsFanStep.cpp).
    struct Columns;
    // The current row of the result the columns belong to.
    explicit cFanStep(const Columns& columns);
    virtual ~cFanStep() = default;

    int HerstellerNr = 0;
    int ProdukteGruppeNr = 0;
    int ModellNr = 0;
    int LaengeNr = 0;
    int Stufe = 0;
    int Schallleistung = 0;
    int Leistungsaufnahme = 0;
    int Waermeabgabe = 0;
    int Kaelteabgabe = 0;
    int Kaelteabgabe_s = 0;
    int Exponent = 0; // hundredths
    int Flags = 0;
    double Normwasserstrom = 0.0; // kg/h
};

// Maker, product group, model, length number, step; ordered field by field.
struct FanStepKey {
    int herstellerNr;
    int produkteGruppeNr;
    int modellNr;
    int laengeNr;
    int stufe;

    auto tie() const { return std::tie(herstellerNr, produkteGruppeNr, modellNr, laengeNr, stufe); }
    bool operator<(const FanStepKey& other) const { return tie() < other.tie(); }
    bool operator==(const FanStepKey& other) const { return tie() == other.tie(); }
};

class cFanStepLst {
public:
    cFanStepLst() = default;
    virtual ~cFanStepLst() = default;
    cFanStepLst(const cFanStepLst&) = delete;
    cFanStepLst& operator=(const cFanStepLst&) = delete;

    // Reads the whole table; of two rows with one key the first stays. The display is not used.
    void load(cHKDatabase& database, cUrProgressHndl* progress);

    // The row of exactly that key, else the most specific one of the step: of the model (every
    // length), of the product group (every model), of the maker (every product group).
    const cFanStep* find(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe) const;
    // The row's flag word, 0 without a row.
    int getFlags(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe) const;
    // The catalogue value `d` changed by the row's value as bits 0-1 of its flag word say; `d`
    // itself without a row.
    int getHeatOutput(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe, int d) const;
    int getCoolOutput(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe, int d) const;
    int getCoolOutputSensible(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe, int d) const;
    // The row's exponent / 100 when its flag word has bit 2, else `x`.
    double getExponent(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe, double x) const;
    // The row's nominal water flow when its flag word has bit 3, else `x`.
    double getNormWaterFlow(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe, double x) const;

    int size() const { return int(m_steps.size()); }

private:
    // The found row when it belongs to the maker, else null.
    const cFanStep* rowOf(int herstellerNr, int produkteGruppeNr, int modellNr, int laengeNr, int stufe) const;

    std::map<FanStepKey, std::unique_ptr<cFanStep>> m_steps;
};
