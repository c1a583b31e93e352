#pragma once
// Inside the product groups: the columns of a product-group result, found once for all its rows.

#include "kivo/productgroups/ClsProdukteGruppe.h"
#include "kivo/database/CatalogueColumns.h"

#include <array>

struct cProdukteGruppe::Columns {
    explicit Columns(const cDataSet& rows);
    // A column found missing is asked for by name when a row needs it, for the data set's error.
    const catalogue::Field& Required(const catalogue::Field* field, const QString& name) const
    {
        return field ? *field : catalogue::Column(rows, name);
    }

    const cDataSet& rows;
    const catalogue::Field& herstellerNr;
    const catalogue::Field& produkteGruppeNr;
    const catalogue::Field& heizkoerpertyp;
    const catalogue::Field& aufbaukennzahl;
    const catalogue::Field& minElementzahl;
    const catalogue::Field& maxElementzahl;
    const catalogue::Field& elementabstufung;
    const catalogue::Field& kritLamellen;
    const catalogue::Field& inVorbereitung;
    const catalogue::Field& kritDoppeltePlatten;
    const catalogue::Field& gewichtsMehrpreis;
    const catalogue::Field& mehrpreisMode;
    // Needed only by a row with a weight surcharge.
    const catalogue::Field* gewichtsGrenze;
    // Krit1 to Krit3; null where the result has no such column.
    std::array<const catalogue::Field*, 3> krit{};
    // The join with the text table: its texts are in the row.
    bool joinedTexts;
    std::array<const catalogue::Field*, TextCount> texts{};
};
