#include "kivo/productgroups/ClsProdukteGruppe.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <cstring>

using catalogue::Column;

namespace {

const char* const kTextColumns[cProdukteGruppe::TextCount] = {
    "ProduktName", "Kurztext",      "Langtext",      "Dialogtext",        "TabFabrikat",       "TabTyp",
    "TabLackierung", "TabPruefdruck", "Entscheidung1Krit", "Entscheidung2Krit", "Entscheidung3Krit",
};

QString KritColumn(int number)
{
    return QStringLiteral("Krit") + QString::number(number);
}

} // namespace

cProdukteGruppe::cProdukteGruppe(const cDataSet& row)
    : m_key(Column(row, QStringLiteral("HerstellerNr")).AsInteger(), Column(row, QStringLiteral("ProdukteGruppeNr")).AsInteger())
{
    ReadData(row);
}

cProdukteGruppe::cProdukteGruppe(const cProdukteGruppeKey& key, const QString& text) : m_key(key)
{
    for (auto& places : m_texts)
        places.fill(text);
}

int cProdukteGruppe::TextSlot(int language)
{
    return language >= 1 && language <= Languages ? language - 1 : 0;
}

void cProdukteGruppe::ReadData(const cDataSet& row)
{
    m_heizkoerpertyp = Column(row, QStringLiteral("Heizkoerpertyp")).AsInteger();
    m_aufbaukennzahl = Column(row, QStringLiteral("Aufbaukennzahl")).AsInteger();
    m_minElementzahl = Column(row, QStringLiteral("MinElementzahl")).AsInteger();
    m_maxElementzahl = Column(row, QStringLiteral("MaxElementzahl")).AsInteger();
    m_elementabstufung = Column(row, QStringLiteral("Elementabstufung")).AsInteger();

    m_kritLamellen = cHKDatabase::fieldAsBool(row, QStringLiteral("KritLamellen"));
    m_inVorbereitung = cHKDatabase::fieldAsBool(row, QStringLiteral("InVorbereitung"));
    m_kritDoppeltePlatten = cHKDatabase::fieldAsBool(row, QStringLiteral("KritDoppeltePlatten"));

    // The limit only counts together with a surcharge that exists.
    const double mehrpreis = Column(row, QStringLiteral("GewichtsMehrpreis")).AsFloat();
    const int mode = Column(row, QStringLiteral("MehrpreisMode")).AsInteger();
    if (mode > 0 && mehrpreis > 0.005) {
        m_gewichtsGrenze = Column(row, QStringLiteral("GewichtsGrenze")).AsInteger();
        if (m_gewichtsGrenze > 0)
            m_gewichtsMehrpreis = cDiscount(mehrpreis, std::int16_t(mode), 0);
    }

    if (row.FindField(QStringLiteral("ProduktName"))) {
        ReadTexts(row, TextSlot(cDialogSprache().GetValue()));
        return;
    }
    cHKDatabase& database = catalogue::RegisteredDatabase();
    cHKTable table = database.getTable(QStringLiteral("produktegruppetext"), true);
    for (int language = 1; language <= Languages; ++language) {
        if (!table.findKey({m_key.getHerstellerNr(), m_key.getProdukteGruppeNr(), language}))
            continue;
        ReadTexts(*table.getDataSet(), language - 1);
        m_krit[size_t(language - 1)] = cHKDatabase::fieldAsBool(row, KritColumn(language));
    }
}

void cProdukteGruppe::ReadTexts(const cDataSet& row, int slot)
{
    if (slot < 0 || slot >= Languages)
        return;
    for (int i = 0; i < TextCount; ++i)
        m_texts[size_t(i)][size_t(slot)] = catalogue::Text(Column(row, QString::fromLatin1(kTextColumns[i])));
    if (row.FindField(KritColumn(slot + 1))) {
        for (int n = 1; n <= 3; ++n)
            m_krit[size_t(n - 1)] = cHKDatabase::fieldAsBool(row, KritColumn(n));
    }
}

QString cProdukteGruppe::GetText(Text text, int language) const
{
    if (text < 0 || text >= TextCount)
        return QString();
    return m_texts[size_t(text)][size_t(TextSlot(language))];
}

QString cProdukteGruppe::GetText(Text text) const
{
    return GetText(text, cDialogSprache().GetValue());
}

QString cProdukteGruppe::GetEntscheidungKrit(int index) const
{
    switch (index) {
    case 1:
        return GetText(Entscheidung2Krit);
    case 2:
        return GetText(Entscheidung3Krit);
    default:
        return GetText(Entscheidung1Krit);
    }
}

void cProdukteGruppe::FillRadData(cHKDataRecord& record) const
{
    record.Producer = std::uint16_t(m_key.getHerstellerNr());
    record.CompositionCode = std::uint16_t(m_aufbaukennzahl);
    SetRecordText(record.MakeText, GetTabTyp());
    std::memset(record.ModelText, 0, 255);
}

bool IsDSPProdukteGruppe(const cProdukteGruppeKey& key)
{
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(key) : nullptr;
    return group && group->GetHeizkoerpertyp() == cProdukteGruppe::HeizkoerpertypDSP;
}
