#pragma once
// Inside the model readers: the columns of a model result, found once for all its rows.

#include "kivo/models/ClsModell.h"

#include <array>
#include <utility>

struct cModell::Columns {
    using Field = platform::db::Field;
    explicit Columns(const cDataSet& rows);

    const cDataSet& rows;
    const Field& herstellerNr;
    const Field& produkteGruppeNr;
    const Field& modellNr;
    // The joined text columns; null in a row of "Modell" alone.
    const Field* herstellerCode;
    const Field* bezeichnung;
    std::array<const Field*, BoolCount> bools;
    // Null where the catalogue has no such column and the value is 0.
    std::array<const Field*, IntCount> ints;
    std::array<const Field*, DoubleCount> doubles;
    const Field& codeOnlyElektro;
    const Field& codeMixedHK;
    std::array<std::pair<const Field*, const Field*>, SurchargeCount> surcharges; // value, mode
};
