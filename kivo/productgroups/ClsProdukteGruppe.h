#pragma once
// One product group of the catalogue: a line of products of one maker, with the columns of its
// row in "Produktegruppe" and eleven texts of "ProduktegruppeText" in the three catalogue
// languages. Built by the product-group list from the database, or as a synthetic group with one
// text everywhere; never changed afterwards.
//
// Texts: one place per catalogue language (1 German, 2 French, 3 Italian). The dialog languages
// 4 and 5 have no place of their own and use the German one, both when a row of their language
// is read and when a text is asked for, so a group always answers a text and never reaches
// beyond its three places.

#include "kivo/database/ClsDatabase.h"
#include "kivo/database/ClsLaengenListe.h"
#include "kivo/database/ClsProdukteGruppeKey.h"
#include "kivo/common/values/ClsDiscount.h"

#include <QString>

#include <array>

struct cHKDataRecord;

class cProdukteGruppe : public cHKProgFilterEle {
public:
    enum Text {
        ProduktName,
        Kurztext,
        Langtext,
        Dialogtext,
        TabFabrikat,
        TabTyp,
        TabLackierung,
        TabPruefdruck,
        Entscheidung1Krit,
        Entscheidung2Krit,
        Entscheidung3Krit,
        TextCount
    };
    static constexpr int Languages = 3;
    static constexpr int HeizkoerpertypDSP = 7;

    // From a row of "Produktegruppe" or of its join with "ProduktegruppeText". A missing column
    // raises the data set's error.
    explicit cProdukteGruppe(const cDataSet& row);
    // The columns of a product-group result, found once for all its rows
    // (ClsProdukteGruppe.cpp).
    struct Columns;
    // The current row of the result the columns belong to.
    explicit cProdukteGruppe(const Columns& columns);
    // A synthetic group: everything 0 or false, a neutral weight surcharge, `text` in every place.
    cProdukteGruppe(const cProdukteGruppeKey& key, const QString& text);
    cProdukteGruppe(const cProdukteGruppe&) = default;
    cProdukteGruppe& operator=(const cProdukteGruppe&) = default;
    ~cProdukteGruppe() override = default;

    // The place of a dialog language: its own for 1 to 3, the German one otherwise.
    static int TextSlot(int language);

    void ReadData(const cDataSet& row);
    void ReadData(const Columns& columns);
    // Reads the eleven texts of the row into place `slot` (0..2), and the three criterion flags
    // when the row has the column "Krit<slot + 1>".
    void ReadTexts(const cDataSet& row, int slot);

    const cProdukteGruppeKey& getKey() const { return m_key; }

    // In the current dialog language.
    QString GetProduktName() const { return GetText(ProduktName); }
    QString GetLangtext() const { return GetText(Langtext); }
    QString GetTabLackierung() const { return GetText(TabLackierung); }
    QString GetTabTyp() const { return GetText(TabTyp); }
    // 1 and 2 give the second and third criterion caption, every other index the first.
    QString GetEntscheidungKrit(int index) const;
    QString GetText(Text text) const;
    // The text in the place of `language`.
    QString GetText(Text text, int language) const;

    // Criterion index + 1 (index 0..2); false outside.
    bool HasKrit(int index) const { return index >= 0 && index < 3 && m_krit[size_t(index)]; }
    bool IsKritLamellen() const { return m_kritLamellen; }
    bool IsKritDoppeltePlatten() const { return m_kritDoppeltePlatten; }
    bool IsInVorbereitung() const { return m_inVorbereitung; }
    int GetHeizkoerpertyp() const { return m_heizkoerpertyp; }
    int GetAufbaukennzahl() const { return m_aufbaukennzahl; }
    int GetMinElementzahl() const { return m_minElementzahl; }
    int GetMaxElementzahl() const { return m_maxElementzahl; }
    int GetElementabstufung() const { return m_elementabstufung; }
    int GetGewichtsGrenze() const { return m_gewichtsGrenze; }
    const cDiscount& GetGewichtsMehrpreis() const { return m_gewichtsMehrpreis; }

    // The group's part of a radiator data record: maker, composition code, the product-type
    // caption (TabTyp) as MakeText, and an empty ModelText.
    void FillRadData(cHKDataRecord& record) const;

private:
    cProdukteGruppeKey m_key;
    std::array<bool, 3> m_krit{};
    bool m_kritLamellen = false;
    bool m_kritDoppeltePlatten = false;
    bool m_inVorbereitung = false;
    int m_heizkoerpertyp = 0;
    int m_aufbaukennzahl = 0;
    int m_minElementzahl = 0;
    int m_maxElementzahl = 0;
    int m_elementabstufung = 0;
    int m_gewichtsGrenze = 0;
    std::array<std::array<QString, Languages>, TextCount> m_texts;
    cDiscount m_gewichtsMehrpreis{1.0, 2, 0};
};

// True when the product-data cache's product-group list holds the group of the key and it is a
// ceiling-panel group (Heizkoerpertyp 7).
bool IsDSPProdukteGruppe(const cProdukteGruppeKey& key);
