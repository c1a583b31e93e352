/*
 * Builds product groups from catalogue rows and answers their texts in the dialog language. A
 * Columns object finds the fields of a result once, and ReadData takes the numbers, flags and
 * weight surcharge of the current row through it. Texts arrive by one of two paths: a joined row
 * fills the place of the current dialog language, otherwise the text table is searched for each of
 * the three languages. TextSlot maps a language to its place for the joined path and for GetText
 * alike, so the two must keep sharing it.
 */
#include "kivo/productgroups/ClsProdukteGruppe.h"

#include "kivo/productgroups/ClsProdukteGruppenListe.h"
#include "kivo/productgroups/ProdukteGruppeColumns.h"
#include "kivo/database/CatalogueColumns.h"
#include "kivo/database/ClsQK97Cache.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/database/ClsHKDataRecord.h"

#include <cstring>

using catalogue::Column;

namespace {

// The order must follow the enum Text: index i chooses both the column read and the place in
// m_texts that GetText answers, so a swapped pair would exchange two texts without an error.
const char* const kTextColumns[cProdukteGruppe::TextCount] = {
    "ProduktName",   "Kurztext",      "Langtext",          "Dialogtext",        "TabFabrikat",       "TabTyp",
    "TabLackierung", "TabPruefdruck", "Entscheidung1Krit", "Entscheidung2Krit", "Entscheidung3Krit",
};

QString KritColumn(int number)
{
    return QStringLiteral("Krit") + QString::number(number);
}

} // namespace

cProdukteGruppe::Columns::Columns(const cDataSet& rows)
    : rows(rows), herstellerNr(Column(rows, QStringLiteral("HerstellerNr"))),
      produkteGruppeNr(Column(rows, QStringLiteral("ProdukteGruppeNr"))),
      heizkoerpertyp(Column(rows, QStringLiteral("Heizkoerpertyp"))),
      aufbaukennzahl(Column(rows, QStringLiteral("Aufbaukennzahl"))),
      minElementzahl(Column(rows, QStringLiteral("MinElementzahl"))),
      maxElementzahl(Column(rows, QStringLiteral("MaxElementzahl"))),
      elementabstufung(Column(rows, QStringLiteral("Elementabstufung"))),
      kritLamellen(Column(rows, QStringLiteral("KritLamellen"))), inVorbereitung(Column(rows, QStringLiteral("InVorbereitung"))),
      kritDoppeltePlatten(Column(rows, QStringLiteral("KritDoppeltePlatten"))),
      gewichtsMehrpreis(Column(rows, QStringLiteral("GewichtsMehrpreis"))),
      mehrpreisMode(Column(rows, QStringLiteral("MehrpreisMode"))),
      gewichtsGrenze(catalogue::OptionalColumn(rows, QStringLiteral("GewichtsGrenze"))),
      joinedTexts(rows.FindField(QStringLiteral("ProduktName")) != nullptr)
{
    for (int n = 1; n <= 3; ++n)
        krit[size_t(n - 1)] = catalogue::OptionalColumn(rows, KritColumn(n));
    // The column ProduktName marks the result as the join; only then are the eleven text columns
    // looked up and required.
    if (joinedTexts) {
        for (int i = 0; i < TextCount; ++i)
            texts[size_t(i)] = &Column(rows, QString::fromLatin1(kTextColumns[i]));
    }
}

cProdukteGruppe::cProdukteGruppe(const cDataSet& row) : cProdukteGruppe(Columns(row)) {}

// The key is set before ReadData runs, because the text table is searched with it. ReadData leaves
// the key alone, so a later call needs a row of the same group.
cProdukteGruppe::cProdukteGruppe(const Columns& c) : m_key(c.herstellerNr.AsInteger(), c.produkteGruppeNr.AsInteger())
{
    ReadData(c);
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
    ReadData(Columns(row));
}

void cProdukteGruppe::ReadData(const Columns& c)
{
    m_heizkoerpertyp = c.heizkoerpertyp.AsInteger();
    m_aufbaukennzahl = c.aufbaukennzahl.AsInteger();
    m_minElementzahl = c.minElementzahl.AsInteger();
    m_maxElementzahl = c.maxElementzahl.AsInteger();
    m_elementabstufung = c.elementabstufung.AsInteger();

    m_kritLamellen = cHKDatabase::fieldAsBool(c.kritLamellen);
    m_inVorbereitung = cHKDatabase::fieldAsBool(c.inVorbereitung);
    m_kritDoppeltePlatten = cHKDatabase::fieldAsBool(c.kritDoppeltePlatten);

    // The limit only counts together with a surcharge that exists.
    const double mehrpreis = c.gewichtsMehrpreis.AsFloat();
    const int mode = c.mehrpreisMode.AsInteger();
    // With mode 0 or a surcharge of 0.005 or less the limit column is not asked for, so it may be
    // missing. On a new group, mode 2 with surcharge 1.1 and limit 0 stores the limit 0 and keeps
    // the neutral surcharge 1.0.
    if (mode > 0 && mehrpreis > 0.005) {
        m_gewichtsGrenze = c.Required(c.gewichtsGrenze, QStringLiteral("GewichtsGrenze")).AsInteger();
        if (m_gewichtsGrenze > 0)
            m_gewichtsMehrpreis = cDiscount(mehrpreis, std::int16_t(mode), 0);
    }

    if (c.joinedTexts) {
        // The joined row fills one place, so the other two stay empty in a new group; for dialog
        // language 5 the texts go to place 0.
        const int slot = TextSlot(cDialogSprache().GetValue());
        for (int i = 0; i < TextCount; ++i)
            m_texts[size_t(i)][size_t(slot)] = catalogue::Text(*c.texts[size_t(i)]);
        if (c.krit[size_t(slot)]) {
            for (int n = 1; n <= 3; ++n)
                m_krit[size_t(n - 1)] = cHKDatabase::fieldAsBool(c.Required(c.krit[size_t(n - 1)], KritColumn(n)));
        }
        return;
    }
    cHKDatabase& database = catalogue::RegisteredDatabase();
    cHKTable table = database.getTable(QStringLiteral("produktegruppetext"), true);
    for (int language = 1; language <= Languages; ++language) {
        // A missing language row leaves the texts of its place as they were, empty in a new group,
        // and the remaining languages are still read.
        if (!table.findKey({m_key.getHerstellerNr(), m_key.getProdukteGruppeNr(), language}))
            continue;
        ReadTexts(*table.getDataSet(), language - 1);
        m_krit[size_t(language - 1)] = cHKDatabase::fieldAsBool(c.Required(c.krit[size_t(language - 1)], KritColumn(language)));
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
    // An unknown text number answers the empty text, whereas an unknown language falls back:
    // language 5 reads place 0.
    if (text < 0 || text >= TextCount)
        return QString();
    return m_texts[size_t(text)][size_t(TextSlot(language))];
}

QString cProdukteGruppe::GetText(Text text) const
{
    // The language is asked for at each call, so a group with all three places filled follows a
    // change of the dialog language.
    return GetText(text, cDialogSprache().GetValue());
}

QString cProdukteGruppe::GetEntscheidungKrit(int index) const
{
    switch (index) {
    case 1: return GetText(Entscheidung2Krit);
    case 2: return GetText(Entscheidung3Krit);
    default: return GetText(Entscheidung1Krit);
    }
}

void cProdukteGruppe::FillRadData(cHKDataRecord& record) const
{
    // MakeText gets the caption in the dialog language of the moment; fields of the record not
    // named here keep their values.
    record.Producer = std::uint16_t(m_key.getHerstellerNr());
    record.CompositionCode = std::uint16_t(m_aufbaukennzahl);
    SetRecordText(record.MakeText, GetTabTyp());
    std::memset(record.ModelText, 0, 255);
}

bool IsDSPProdukteGruppe(const cProdukteGruppeKey& key)
{
    // A missing list, an absent group and another emitter kind all answer false, so false does not
    // prove that the group is known.
    const cProdukteGruppenListe* groups = GetQK97Cache().getProdukteGruppenListe(nullptr, nullptr);
    const cProdukteGruppe* group = groups ? groups->find(key) : nullptr;
    return group && group->GetHeizkoerpertyp() == cProdukteGruppe::HeizkoerpertypDSP;
}
