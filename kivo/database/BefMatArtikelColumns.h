/*
 * Finds the columns of a mounting-material result by name once, so that many rows can be read
 * without repeating the searches. cBefMatArtikel::readRow takes its values through the stored
 * references, and each read returns the data set's current row. A loader therefore only moves the
 * cursor between articles and keeps using the same object. Nothing is copied here, so the data set
 * must outlive the object.
 */
#pragma once
// Inside the catalogue: the columns of a mounting-material result, found once for all its rows.

#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsBefMatArtikel.h"

struct cBefMatArtikel::Columns {
    explicit Columns(const cDataSet& row)
        : rows(row), auszugDispositiv(catalogue::Column(row, QStringLiteral("AuszugDispositiv"))),
          keinArtikel(catalogue::Column(row, QStringLiteral("KeinArtikel"))),
          integers{&catalogue::Column(row, QStringLiteral("BefestigungNr")),
                   &catalogue::Column(row, QStringLiteral("BefestigungsTyp")),
                   &catalogue::Column(row, QStringLiteral("GrundMenge")),
                   &catalogue::Column(row, QStringLiteral("MengeProAchse")),
                   &catalogue::Column(row, QStringLiteral("MengeProBefestigungsPunkt")),
                   &catalogue::Column(row, QStringLiteral("Ausschlussnummer")),
                   &catalogue::Column(row, QStringLiteral("MinHeizkoerperHoehe")),
                   &catalogue::Column(row, QStringLiteral("MaxHeizkoerperHoehe")),
                   &catalogue::Column(row, QStringLiteral("MinimalLaenge")),
                   &catalogue::Column(row, QStringLiteral("MaximalLaenge")),
                   &catalogue::Column(row, QStringLiteral("MinimalGewicht")),
                   &catalogue::Column(row, QStringLiteral("MaximalGewicht")),
                   &catalogue::Column(row, QStringLiteral("MaxGrundLaenge")),
                   &catalogue::Column(row, QStringLiteral("Laenge1")),
                   &catalogue::Column(row, QStringLiteral("Laenge2")),
                   &catalogue::Column(row, QStringLiteral("AchsenPlusProAbschnitt")),
                   &catalogue::Column(row, QStringLiteral("AnzahlLen1")),
                   &catalogue::Column(row, QStringLiteral("AnzahlLen2"))},
          preis(catalogue::Column(row, QStringLiteral("Preis"))),
          preisProMeter(catalogue::Column(row, QStringLiteral("PreisProMeter"))),
          mehrpreis(catalogue::Column(row, QStringLiteral("Mehrpreis"))),
          mehrpreisBerechnung(catalogue::Column(row, QStringLiteral("MehrpreisBerechnung"))),
          kommentarID(catalogue::OptionalColumn(row, QStringLiteral("KommentarID"))),
          farbCodierung(catalogue::OptionalColumn(row, QStringLiteral("FarbCodierung")))
    {
        // KommentarID decides for all five text numbers: once it is present, a result lacking one
        // of the other four raises the data set's error. If it is absent, those four stay null,
        // and readRow tests kommentarID alone before it dereferences them.
        if (kommentarID) {
            verpackungID = &catalogue::Column(row, QStringLiteral("VerpackungID"));
            ausfuehrungID = &catalogue::Column(row, QStringLiteral("AusfuehrungID"));
            verwendungID = &catalogue::Column(row, QStringLiteral("VerwendungID"));
            passendZuID = &catalogue::Column(row, QStringLiteral("PassendZuID"));
        }
    }

    // Kept because catalogue::Surcharge needs the row itself for values above 100000, which it
    // hands to cDiscount's row constructor.
    const cDataSet& rows;
    const catalogue::Field& auszugDispositiv;
    const catalogue::Field& keinArtikel;
    // Linked to the article's fields by position only: entry 2, GrundMenge, lands in m_grundMenge
    // because readRow lists its targets in the same order. A new column has to go into both lists
    // at the same place, and both counts must grow.
    const catalogue::Field* integers[18];
    const catalogue::Field& preis;
    const catalogue::Field& preisProMeter;
    const catalogue::Field& mehrpreis;
    const catalogue::Field& mehrpreisBerechnung;
    // Null when the result lacks the column; farbCodierung is looked up independently, so either
    // can be present without the other.
    const catalogue::Field* kommentarID;
    const catalogue::Field* farbCodierung;
    const catalogue::Field* verpackungID = nullptr;
    const catalogue::Field* ausfuehrungID = nullptr;
    const catalogue::Field* verwendungID = nullptr;
    const catalogue::Field* passendZuID = nullptr;
};
