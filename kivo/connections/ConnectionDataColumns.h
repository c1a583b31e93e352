/*
 * Looks the columns of a connection result up by name once, so that reading a row needs no further
 * name search. All the work is done in the constructor; afterwards the object is a fixed set of
 * references to the data set and its fields. It holds no row values: a field gives the value of
 * the row the data set currently stands on, so one object serves a whole walk. The data set must
 * therefore outlive it.
 */
#pragma once
// Inside the connection tables: the columns of a connection result, found once for all its rows.

#include "kivo/connections/ClsConnectionData.h"
#include "kivo/database/CatalogueColumns.h"

// The type is nested in cConnectionData but defined outside the class, so only code that reads
// rows has to include this header and the column lookup behind it.
struct cConnectionData::Columns {
    using Field = platform::db::Field;
    // Column raises the data set's error for a missing name, so a result lacking a required column
    // fails here, before a row is read. OptionalColumn lets the same constructor serve both the
    // joined query and the plain table. The entries of `flags` are pointers because C++ has no
    // arrays of references; their order must stay that of the flag bits, as swapping two of them
    // would still compile and exchange two flags.
    explicit Columns(const cDataSet& rows)
        : rows(rows), id(catalogue::Column(rows, QStringLiteral("ID"))),
          herstellerNr(catalogue::Column(rows, QStringLiteral("HerstellerNr"))),
          produkteGruppeNr(catalogue::Column(rows, QStringLiteral("ProdukteGruppeNr"))),
          kupplungsPosNr(catalogue::Column(rows, QStringLiteral("KupplungsPosNr"))),
          kupplungsgruppe(catalogue::Column(rows, QStringLiteral("Kupplungsgruppe"))),
          prioritaetArt(catalogue::Column(rows, QStringLiteral("PrioritaetArt"))),
          anschlussTechnikNr(catalogue::Column(rows, QStringLiteral("AnschlussTechnikNr"))),
          positionVL(catalogue::Column(rows, QStringLiteral("PositionVL"))),
          positionsartVL(catalogue::Column(rows, QStringLiteral("PositionsartVL"))),
          positionRL(catalogue::Column(rows, QStringLiteral("PositionRL"))),
          positionsartRL(catalogue::Column(rows, QStringLiteral("PositionsartRL"))),
          dimensionGruppeNrVL(catalogue::Column(rows, QStringLiteral("DimensionGruppeNrVL"))),
          dimensionGruppeNrRL(catalogue::Column(rows, QStringLiteral("DimensionGruppeNrRL"))),
          achsenDistanzArt(catalogue::Column(rows, QStringLiteral("AchsenDistanzArt"))),
          achsenDistanzAbw(catalogue::Column(rows, QStringLiteral("AchsenDistanzAbw"))),
          minSonderachsAbstand(catalogue::Column(rows, QStringLiteral("MinSonderachsAbstand"))),
          abstufungSonderachsAbst(catalogue::Column(rows, QStringLiteral("AbstufungSonderachsAbst"))),
          entlueftungPosGruppeNr(catalogue::Column(rows, QStringLiteral("EntlueftungPosGruppeNr"))),
          entleerungPosGruppeNr(catalogue::Column(rows, QStringLiteral("EntleerungPosGruppeNr"))),
          mPAnschlussAnordnung(catalogue::Column(rows, QStringLiteral("MPAnschlussAnordnung"))),
          mPMAnschlussAnordnung(catalogue::Column(rows, QStringLiteral("MPMAnschlussAnordnung"))),
          mPAnschlusstechnik(catalogue::Column(rows, QStringLiteral("MPAnschlusstechnik"))),
          mPMAnschlusstechnik(catalogue::Column(rows, QStringLiteral("MPMAnschlusstechnik"))),
          herstellerCode(catalogue::OptionalColumn(rows, QStringLiteral("HerstellerCode"))),
          flags{&catalogue::Column(rows, QStringLiteral("SonderachsDistanzOk")),
                &catalogue::Column(rows, QStringLiteral("EntlueftungObligatorisch")),
                &catalogue::Column(rows, QStringLiteral("EntleerungObligatorisch")),
                &catalogue::Column(rows, QStringLiteral("VLVentilObligatorisch")),
                &catalogue::Column(rows, QStringLiteral("RLVentilObligatorisch"))}
    {
    }
    // Being a reference, it ties the object to one result: the object can't be assigned, and
    // another result needs a new one.
    const cDataSet& rows;
    // This and the references below are set in the order of their declaration, whatever the order
    // in the constructor's list, so a new column belongs at the same place in both.
    const Field& id;
    const Field& herstellerNr;
    const Field& produkteGruppeNr;
    const Field& kupplungsPosNr;
    const Field& kupplungsgruppe;
    const Field& prioritaetArt;
    const Field& anschlussTechnikNr;
    const Field& positionVL;
    const Field& positionsartVL;
    const Field& positionRL;
    const Field& positionsartRL;
    const Field& dimensionGruppeNrVL;
    const Field& dimensionGruppeNrRL;
    const Field& achsenDistanzArt;
    const Field& achsenDistanzAbw;
    const Field& minSonderachsAbstand;
    const Field& abstufungSonderachsAbst;
    const Field& entlueftungPosGruppeNr;
    const Field& entleerungPosGruppeNr;
    const Field& mPAnschlussAnordnung;
    const Field& mPMAnschlussAnordnung;
    const Field& mPAnschlusstechnik;
    const Field& mPMAnschlusstechnik;
    // The joined query's text; null in a row of the whole table.
    const Field* herstellerCode;
    // SonderachsDistanzOk, EntlueftungObligatorisch, EntleerungObligatorisch, VLVentilObligatorisch,
    // RLVentilObligatorisch: the bits of the flags, in order.
    const Field* flags[5];
};
