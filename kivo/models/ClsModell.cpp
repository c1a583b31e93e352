#include "kivo/models/ClsModell.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsHKProgFilter.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"

using catalogue::Column;
using catalogue::OptionalColumn;

namespace {

const char* const kIntColumns[cModell::IntCount] = {
    "MinAbschnitt", "MaxAbschnitt", "LaengengruppeNr", "Max1RohrStufen", "Zeta", "Bautiefe", "Strahlung",
    "MaxUnterschMS", "ModellGruppeNr", "HerstellerGruppeNr", "VerkaufsGruppeNr", "AchsenBefestigungen",
    "AchsenGrundanzahl", "BefMatGruppeNr", "MaxLaengeGrundanzAchsen", "AchsenPlusProAbschnitt", "Laenge1Achse",
    "AnzahlLen1", "Laenge2Achse", "AnzahlLen2", "Betriebsdruck", "AnschlGrNrNormal", "AnschlGrNrKupplung",
    "NPKKapitel", "NPKTarif", "Steuerart", "HoeheEPatrone", "NPKNr1", "NPKNr2", "HKKleinereHoehe",
    "HKGroessereHoehe", "HKKleinereTiefe", "HKGroessereTiefe",
};

const char* const kDoubleColumns[cModell::DoubleCount] = {
    "ElementAbstand", "Laengenabweichung", "NormleistungSIA", "NormleistungCool", "NormleistungCoolS",
    "NormleistungEN", "Hoehe", "ElementFlaeche", "ElementLeergewicht", "ElementVolumen", "Grundpreis",
    "ElementPreis", "QElektro", "Exponent", "ExponentC",
};

const char* const kBoolColumns[cModell::BoolCount] = {
    "Sondermodell", "EntschKriterium1", "EntschKriterium2", "EntschKriterium3", "Lamellen", "DoppeltePlatten",
    "DruckverlustVonMassenstr", "MixedHK", "OnlyElektro", "NotOnlyWaterHK",
};

const char* const kSurchargeColumns[cModell::SurchargeCount][2] = {
    {"MPSonderlaenge", "MPMSonderlaenge"}, {"MPZwischenbauHoehe", "MPMZwischenbauHoehe"},
    {"MPZwischenbaulaenge", "MPMZwischenbaulaenge"}, {"MPSteuerart", "MPMSteuerart"},
    {"MPMixed", "MPMMixed"}, {"MPNurElektro", "MPMNurElektro"},
};

const QString kModelSql = QStringLiteral(
    "SELECT * FROM Modell INNER JOIN ModellText ON Modell.HerstellerNr=ModellText.HerstellerNr AND "
    "Modell.ProdukteGruppeNr=ModellText.ProdukteGruppeNr AND Modell.ModellNr=ModellText.ModellNr "
    "WHERE Modell.HerstellerNr= ? AND Modell.ProdukteGruppeNr= ? AND Modell.ModellNr = ? AND ModellText.Sprache = ?");

QString Name(const char* column)
{
    return QString::fromLatin1(column);
}

cModellKey KeyOfRow(const cDataSet& row)
{
    return cModellKey(Column(row, QStringLiteral("HerstellerNr")).AsInteger(),
                      Column(row, QStringLiteral("ProdukteGruppeNr")).AsInteger(),
                      Column(row, QStringLiteral("ModellNr")).AsInteger());
}

} // namespace

cModell::cModell(cHKDatabase& database, const cModellKey& key) : m_key(key)
{
    const int language = cDialogSprache().GetValue();
    if (database.supportsSQL()) {
        cHKQuery query = database.getQuery(true);
        cDataSet& rows = *query.open(kModelSql, {key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr(), language});
        rows.First();
        if (rows.Eof())
            m_valid = false;
        else
            ReadRow(rows, nullptr);
    } else {
        cHKTable table = database.getTable(QStringLiteral("Modell"), true);
        cHKTable texts = database.getTable(QStringLiteral("ModellText"), true);
        if (!table.findKey({key.GetHerstellerNr(), key.GetProdukteGruppeNr(), key.GetModellNr()}))
            m_valid = false;
        else
            ReadRow(*table.getDataSet(), &texts);
    }
    BuildLaengenListe();
}

cModell::cModell(const cDataSet& row) : m_key(KeyOfRow(row))
{
    if (row.FindField(QStringLiteral("HerstellerCode"))) {
        ReadRow(row, nullptr);
    } else {
        cHKTable texts = catalogue::RegisteredDatabase().getTable(QStringLiteral("ModellText"), true);
        ReadRow(row, &texts);
    }
    BuildLaengenListe();
}

cModell::cModell(const cDataSet& row, cHKTable& textTable) : m_key(KeyOfRow(row))
{
    ReadRow(row, &textTable);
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
    case -3:
        nr = GetInt(HKKleinereHoehe);
        break;
    case -1:
        nr = GetInt(HKKleinereTiefe);
        break;
    case 1:
        nr = GetInt(HKGroessereTiefe);
        break;
    case 3:
        nr = GetInt(HKGroessereHoehe);
        break;
    default:
        break;
    }
    if (nr == 0)
        return m_key;
    return cModellKey(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr(), nr);
}

void cModell::ReadRow(const cDataSet& row, cHKTable* textTable)
{
    ReadTexts(row, textTable);
    ReadColumns(row);
}

void cModell::ReadTexts(const cDataSet& row, cHKTable* textTable)
{
    if (row.FindField(QStringLiteral("HerstellerCode"))) {
        m_herstellerCode.fill(catalogue::Text(Column(row, QStringLiteral("HerstellerCode"))));
        m_bezeichnung.fill(catalogue::Text(Column(row, QStringLiteral("Bezeichnung"))));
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

void cModell::ReadColumns(const cDataSet& row)
{
    for (int i = 0; i < BoolCount; ++i)
        m_bools[size_t(i)] = cHKDatabase::fieldAsBool(row, Name(kBoolColumns[i]));

    for (int i = 0; i < IntCount; ++i) {
        const QString name = Name(kIntColumns[i]);
        if (i == HoeheEPatrone) {
            const catalogue::Field* field = OptionalColumn(row, name);
            m_ints[size_t(i)] = field ? field->AsInteger() : 0;
        } else if (i == NPKNr2) {
            // Catalogues without a column of its own repeat the first number, as they always did.
            const catalogue::Field* field = OptionalColumn(row, name);
            m_ints[size_t(i)] = (field ? *field : Column(row, Name(kIntColumns[NPKNr1]))).AsInteger();
        } else {
            m_ints[size_t(i)] = Column(row, name).AsInteger();
        }
    }

    const catalogue::Field* cool = OptionalColumn(row, QStringLiteral("NormleistungCool"));
    for (int i = 0; i < DoubleCount; ++i) {
        const QString name = Name(kDoubleColumns[i]);
        double value = 0.0;
        switch (i) {
        case NormleistungCool:
            value = (cool ? *cool : Column(row, QStringLiteral("NormleistungCRB"))).AsFloat();
            break;
        case NormleistungCoolS:
            value = cool ? Column(row, name).AsFloat() : 0.0;
            break;
        case Exponent:
            value = Column(row, name).AsFloat() / 100.0;
            break;
        case ExponentC: {
            const catalogue::Field* field = OptionalColumn(row, name);
            value = field ? field->AsFloat() / 100.0 : 0.0;
            break;
        }
        default:
            value = Column(row, name).AsFloat();
            break;
        }
        m_doubles[size_t(i)] = value;
    }

    m_codeOnlyElektro = catalogue::Text(Column(row, QStringLiteral("CodeOnlyElektro")));
    m_codeMixedHK = catalogue::Text(Column(row, QStringLiteral("CodeMixedHK")));

    for (int i = 0; i < SurchargeCount; ++i) {
        m_surcharges[size_t(i)] = catalogue::Surcharge(row, Column(row, Name(kSurchargeColumns[i][0])),
                                                       Column(row, Name(kSurchargeColumns[i][1])));
    }
}

void cModell::BuildLaengenListe()
{
    m_laengenListe.reset();
    cQK97Cache& cache = GetQK97Cache();
    const cProdukteGruppenListe* groups = cache.getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group =
        groups ? groups->find(cProdukteGruppeKey(m_key.GetHerstellerNr(), m_key.GetProdukteGruppeNr())) : nullptr;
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
                             .getLaengenGruppe(nullptr, cLaengenGruppeKey(m_key.GetHerstellerNr(), group->getKey().getProdukteGruppeNr(),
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
}
