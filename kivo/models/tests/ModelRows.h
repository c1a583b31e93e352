/*
 * Builds catalogue SQL as plain strings; nothing runs until a test hands the text to a database.
 * One list of column names feeds both the table definition and the model inserts, so a test that
 * renames columns must give the same map to both, or the insert names a column the table lacks.
 * The statements end with a semicolon, which lets tests join them with + in the order they must
 * run.
 */
#pragma once
// Catalogue rows of models, their texts and product groups for the model tests: every column of
// "Modell" 0 (the codes empty) unless a test gives it.

#include <QString>
#include <QStringList>

#include <map>

namespace modelrows {

// The literals are joined and later split at single blanks, so the blank ending each line but the
// last matters: without it "Lamellen" and "DoppeltePlatten" would become one column.
inline const char* const kModelColumns =
    "HerstellerNr ProdukteGruppeNr ModellNr Sondermodell EntschKriterium1 EntschKriterium2 EntschKriterium3 Lamellen "
    "DoppeltePlatten DruckverlustVonMassenstr MixedHK OnlyElektro NotOnlyWaterHK MinAbschnitt MaxAbschnitt "
    "LaengengruppeNr Max1RohrStufen Zeta Bautiefe Strahlung MaxUnterschMS ModellGruppeNr HerstellerGruppeNr "
    "VerkaufsGruppeNr AchsenBefestigungen AchsenGrundanzahl BefMatGruppeNr MaxLaengeGrundanzAchsen "
    "AchsenPlusProAbschnitt Laenge1Achse AnzahlLen1 Laenge2Achse AnzahlLen2 Betriebsdruck AnschlGrNrNormal "
    "AnschlGrNrKupplung NPKKapitel NPKTarif Steuerart HoeheEPatrone NPKNr1 HKKleinereHoehe HKGroessereHoehe "
    "HKKleinereTiefe HKGroessereTiefe ElementAbstand Laengenabweichung NormleistungSIA NormleistungCool "
    "NormleistungCoolS NormleistungEN Hoehe ElementFlaeche ElementLeergewicht ElementVolumen Grundpreis ElementPreis "
    "QElektro Exponent ExponentC CodeOnlyElektro CodeMixedHK MPSonderlaenge MPMSonderlaenge MPZwischenbauHoehe "
    "MPMZwischenbauHoehe MPZwischenbaulaenge MPMZwischenbaulaenge MPSteuerart MPMSteuerart MPMixed MPMMixed "
    "MPNurElektro MPMNurElektro";

using cRenames = std::map<QString, QString>;

inline QStringList ModelColumns(const cRenames& renames)
{
    QStringList columns = QString::fromLatin1(kModelColumns).split(u' ');
    for (QString& column : columns) {
        if (const auto it = renames.find(column); it != renames.end())
            column = it->second;
    }
    return columns;
}

// The table "Modell" of an older or broken catalogue, with columns under other names.
inline QString ModelTable(const cRenames& renames)
{
    // DROP takes the rows along, so this has to stand before the model rows in the joined script.
    return QStringLiteral("DROP TABLE Modell; CREATE TABLE Modell (%1);").arg(ModelColumns(renames).join(u','));
}

// A model row: every column 0 (the codes empty) but the key and the values given.
inline QString ModelRow(int maker, int group, int nr, const std::map<QString, QString>& values = {}, const cRenames& renames = {})
{
    const QStringList columns = ModelColumns(renames);
    QStringList cells;
    for (const QString& column : columns) {
        // Asked first, and by the name after renaming: once "NormleistungCool" is renamed, a value
        // given under the old name is dropped silently. Text values must bring their own SQL
        // quotes.
        if (const auto it = values.find(column); it != values.end())
            cells << it->second;
        else if (column == QStringLiteral("HerstellerNr"))
            cells << QString::number(maker);
        else if (column == QStringLiteral("ProdukteGruppeNr"))
            cells << QString::number(group);
        else if (column == QStringLiteral("ModellNr"))
            cells << QString::number(nr);
        else if (column.startsWith(QStringLiteral("Code")))
            cells << QStringLiteral("''");
        else
            cells << QStringLiteral("0");
    }
    return QStringLiteral("INSERT INTO Modell (%1) VALUES (%2);").arg(columns.join(u','), cells.join(u','));
}

inline QString ModelText(int maker, int group, int nr, int language, const QString& code, const QString& name)
{
    // Code and name go in through one arg call, so a "%6" inside the code is not taken for a place
    // to fill. The quotes are added here, and neither text may hold an apostrophe.
    return QStringLiteral("INSERT INTO ModellText VALUES (%1, %2, %3, %4, '%5', '%6');")
        .arg(maker)
        .arg(group)
        .arg(nr)
        .arg(language)
        .arg(code, name);
}

// A product group with its composition code and section step.
inline QString ModelGroup(int group, int aufbau, int step = 0)
{
    // The maker is fixed at 1, and arg fills every %1 in both statements at once. The group has a
    // text in languages 1 to 4, so tests can switch among these without adding one.
    return QStringLiteral("INSERT INTO Produktegruppe VALUES (1, %1, 0, 0, 0, 0, 0, 0, 1, %2, 0, 0, %3, 0, 0, 0);"
                          "INSERT INTO ProduktegruppeText (HerstellerNr, ProdukteGruppeNr, Sprache, ProduktName) "
                          "VALUES (1, %1, 1, 'G'), (1, %1, 2, 'G'), (1, %1, 3, 'G'), (1, %1, 4, 'G');")
        .arg(group)
        .arg(aufbau)
        .arg(step);
}

} // namespace modelrows
