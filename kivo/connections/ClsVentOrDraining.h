#pragma once
// Where a radiator of a product group may carry its venting connection (table
// "entlueftungspositionsgruppe") and its draining connection ("entleerungspositionsgruppe"): rows
// with equal maker, product group and position group number form a position group; each names one
// admitted place by a connection position code, whose flow position is the place on the outline,
// with the dimension group of a connection there and a surcharge.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"

#include <vector>

class cVentOrDrainingDef {
public:
    // The columns of a place result, found once for all its rows.
    struct Columns {
        explicit Columns(const cDataSet& rows);
        const cDataSet& rows;
        const platform::db::Field& herstellerNr;
        const platform::db::Field& prodGruppeNr;
        const platform::db::Field& posGruppeNr;
        const platform::db::Field& typ;
        const platform::db::Field& position;
        const platform::db::Field& positionsart;
        const platform::db::Field& dimensionsGruppeNr;
        const platform::db::Field& posCombiCode;
        const platform::db::Field& mehrpreis;
        const platform::db::Field& mehrpreisMode;
    };
    // The current row of the result the columns belong to.
    explicit cVentOrDrainingDef(const Columns& columns);
    explicit cVentOrDrainingDef(const cDataSet& row) : cVentOrDrainingDef(Columns(row)) {}
    cVentOrDrainingDef(const cVentOrDrainingDef&) = default;
    cVentOrDrainingDef& operator=(const cVentOrDrainingDef&) = default;
    virtual ~cVentOrDrainingDef() = default;

    int GetHerstellerNr() const { return HerstellerNr; }
    int GetProdGruppeNr() const { return ProdGruppeNr; }
    int GetPosGruppeNr() const { return PosGruppeNr; }
    int GetTyp() const { return Typ; }
    // The number of the connection position code of the place.
    int GetPosition() const { return Position; }
    int GetPositionsart() const { return Positionsart; }
    // The dimension group of a connection at this place; 0 when none.
    int GetDimensionGruppeNr() const { return DimensionsGruppeNr; }
    int GetPosCombiCode() const { return PosCombiCode; }
    // The place's text in a dialog language; the catalogue gives none, so it is empty.
    QString GetText(int language) const { return Texts.get(language); }
    const cDiscount& GetSurcharge() const { return Surcharge; }

private:
    int HerstellerNr = 0;
    int ProdGruppeNr = 0;
    int PosGruppeNr = 0;
    int Typ = 0;
    int Position = 0;
    int Positionsart = 0;
    int DimensionsGruppeNr = 0;
    int PosCombiCode = 0;
    cLanguageTexts Texts;
    cDiscount Surcharge{1.0, 2, 0};
};

class cVentOrDrainingGroup {
public:
    // A group without places.
    cVentOrDrainingGroup(int herstellerNr, int prodGruppeNr, int posGruppeNr);
    // The numbers of the current row; no places.
    explicit cVentOrDrainingGroup(const cDataSet& row);
    cVentOrDrainingGroup(const cVentOrDrainingGroup&) = default;
    cVentOrDrainingGroup& operator=(const cVentOrDrainingGroup&) = default;
    virtual ~cVentOrDrainingGroup() = default;

    int GetHerstellerNr() const { return HerstellerNr; }
    int GetProdGruppeNr() const { return ProdGruppeNr; }
    int GetPosGruppeNr() const { return PosGruppeNr; }

    int Count() const { return int(Defs.size()); }
    // The index must lie in 0..Count() - 1.
    const cVentOrDrainingDef& Get(int index) const { return Defs[size_t(index)]; }
    void Add(const cVentOrDrainingDef& place) { Defs.push_back(place); }
    // The first place whose code's flow position lies in the group of the outline position (with
    // `exact`, whose group representative is the position itself); -1 when none. A place whose
    // code the catalogue lacks never matches.
    int FindPosition(int position, bool exact) const;

private:
    int HerstellerNr = 0;
    int ProdGruppeNr = 0;
    int PosGruppeNr = 0;
    std::vector<cVentOrDrainingDef> Defs;
};

class cVentilationGroupList {
public:
    cVentilationGroupList() = default;
    virtual ~cVentilationGroupList() = default;

    virtual QString GetTableName() const;

    // Adds the rows of the whole table to their groups, groups in the order of their first row. A
    // given display gets the row count and a position per row.
    void load(cHKDatabase& database, cUrProgressHndl* progress);

    int Count() const { return int(m_groups.size()); }
    const cVentOrDrainingGroup& Get(int index) const { return m_groups[size_t(index)]; }
    // The first group with the three numbers, -1 when none.
    int find(int herstellerNr, int prodGruppeNr, int posGruppeNr) const;

private:
    std::vector<cVentOrDrainingGroup> m_groups;
};

class cDrainingGroupListe : public cVentilationGroupList {
public:
    QString GetTableName() const override;
};
