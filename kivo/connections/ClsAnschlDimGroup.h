#pragma once
// The thread dimensions a connection of a product group may have (table
// "anschlussdimensionsgruppedef"): rows with equal maker, product group and dimension group number
// form a dimension group; each names one admitted dimension code, whether it is the group's
// standard, and its surcharge.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"

#include <cstdint>
#include <vector>

class cAnschlussDim {
public:
    // The columns of a dimension result, found once for all its rows.
    struct Columns {
        explicit Columns(const cDataSet& rows);
        const cDataSet& rows;
        const platform::db::Field& standarddimension;
        const platform::db::Field& herstellerNr;
        const platform::db::Field& produkteGruppeNr;
        const platform::db::Field& dimensionGruppeNr;
        const platform::db::Field& dimensionNr;
        const platform::db::Field& mpDimension;
        const platform::db::Field& mpArtDimension;
    };
    // The current row of the result the columns belong to.
    explicit cAnschlussDim(const Columns& columns);
    explicit cAnschlussDim(const cDataSet& row) : cAnschlussDim(Columns(row)) {}
    cAnschlussDim(const cAnschlussDim&) = default;
    cAnschlussDim& operator=(const cAnschlussDim&) = default;
    virtual ~cAnschlussDim() = default;

    std::int16_t GetDimensionNr() const { return DimensionNr; }
    bool IsStandard() const { return Standarddimension; }
    int GetHerstellerNr() const { return HerstellerNr; }
    int GetProdukteGruppeNr() const { return ProdukteGruppeNr; }
    int GetDimensionGruppeNr() const { return DimensionGruppeNr; }
    const cDiscount& GetSurcharge() const { return Surcharge; }

private:
    bool Standarddimension = false;
    int HerstellerNr = 0;
    int ProdukteGruppeNr = 0;
    int DimensionGruppeNr = 0;
    std::int16_t DimensionNr = 0;
    cDiscount Surcharge{1.0, 2, 0};
};

class cAnschlDimGroup {
public:
    // The numbers of the current row; no dimensions.
    explicit cAnschlDimGroup(const cDataSet& row);
    // A group of these numbers without dimensions.
    cAnschlDimGroup(int herstellerNr, int produkteGruppeNr, int dimensionGruppeNr)
        : HerstellerNr(herstellerNr), ProdukteGruppeNr(produkteGruppeNr), DimensionGruppeNr(dimensionGruppeNr)
    {
    }
    cAnschlDimGroup(const cAnschlDimGroup&) = default;
    cAnschlDimGroup& operator=(const cAnschlDimGroup&) = default;
    virtual ~cAnschlDimGroup() = default;

    int GetHerstellerNr() const { return HerstellerNr; }
    int GetProdukteGruppeNr() const { return ProdukteGruppeNr; }
    int GetDimensionGruppeNr() const { return DimensionGruppeNr; }

    int Count() const { return int(Dimensions.size()); }
    // The index must lie in 0..Count() - 1.
    const cAnschlussDim& Get(int index) const { return Dimensions[size_t(index)]; }
    void Add(const cAnschlussDim& dimension) { Dimensions.push_back(dimension); }
    // The first dimension of exactly that code (not of the same size), -1 when none.
    int FindDim(std::int16_t dimensionNr) const;
    // The first dimension marked standard, else the first one; a group without dimensions raises
    // eHKProgError.
    const cAnschlussDim& GetStd() const;

private:
    int HerstellerNr = 0;
    int ProdukteGruppeNr = 0;
    int DimensionGruppeNr = 0;
    std::vector<cAnschlussDim> Dimensions;
};

class cAnschlDimGroupList {
public:
    cAnschlDimGroupList() = default;
    virtual ~cAnschlDimGroupList() = default;

    // Adds the rows of the table to their groups, groups in the order of their first row. A given
    // display gets the row count and a position per row.
    void load(cHKDatabase& database, cUrProgressHndl* progress);

    int Count() const { return int(m_groups.size()); }
    const cAnschlDimGroup& Get(int index) const { return m_groups[size_t(index)]; }
    // The first group with the three numbers, -1 when none.
    int find(int herstellerNr, int produkteGruppeNr, int dimensionGruppeNr) const;

private:
    std::vector<cAnschlDimGroup> m_groups;
};
