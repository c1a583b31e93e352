#pragma once
// Mounting-material articles (table "Befestigungsmaterial" with its texts in the dialog
// language) and the accessory text file "language/accessory.txt" that gives an article extra
// columns by its maker code. Articles are values: the catalogue and every mounting-material group
// own their copies.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/values/ClsDiscount.h"

#include <QString>

#include <array>
#include <map>

class cBefMatArtikel {
public:
    // Every number from the row, the four texts as given. The columns KommentarID (with the four
    // other text numbers) and FarbCodierung may be missing (older catalogues): 0 and empty then;
    // any other missing column raises the data set's error.
    cBefMatArtikel(const cDataSet& row, const QString& bezeichnungKurz, const QString& bezeichnungLang,
                   const QString& herstellerCode, const QString& linkText);
    // The article of the key, read from the whole table with a keyed search. Without a table
    // navigator (the SQLite catalogue) nothing is found and the article keeps its defaults: every
    // number 0, empty texts, the surcharge neutral (1.0 of kind 2).
    cBefMatArtikel(int herstellerNr, int befestigungNr);
    cBefMatArtikel(const cBefMatArtikel&) = default;
    cBefMatArtikel& operator=(const cBefMatArtikel&) = default;
    virtual ~cBefMatArtikel() = default;

    // Whether the article fits a radiator: each limit above 0 takes part, bounds inclusive.
    bool fitsRadiator(int length, int height, double weight) const;

    bool isAuszugDispositiv() const { return m_auszugDispositiv; }
    bool isKeinArtikel() const { return m_keinArtikel; }
    int getBefestigungNr() const { return m_befestigungNr; }
    int getBefestigungsTyp() const { return m_befestigungsTyp; }
    int getGrundMenge() const { return m_grundMenge; }
    int getMengeProAchse() const { return m_mengeProAchse; }
    int getMengeProBefestigungsPunkt() const { return m_mengeProBefestigungsPunkt; }
    int getAusschlussnummer() const { return m_ausschlussnummer; }
    int getMinHeizkoerperHoehe() const { return m_minHeizkoerperHoehe; }
    int getMaxHeizkoerperHoehe() const { return m_maxHeizkoerperHoehe; }
    int getMinimalLaenge() const { return m_minimalLaenge; }
    int getMaximalLaenge() const { return m_maximalLaenge; }
    int getMinimalGewicht() const { return m_minimalGewicht; }
    int getMaximalGewicht() const { return m_maximalGewicht; }
    int getMaxGrundLaenge() const { return m_maxGrundLaenge; }
    int getLaenge1() const { return m_laenge1; }
    int getLaenge2() const { return m_laenge2; }
    int getAchsenPlusProAbschnitt() const { return m_achsenPlusProAbschnitt; }
    int getAnzahlLen1() const { return m_anzahlLen1; }
    int getAnzahlLen2() const { return m_anzahlLen2; }
    int getKommentarID() const { return m_kommentarID; }
    int getVerpackungID() const { return m_verpackungID; }
    int getAusfuehrungID() const { return m_ausfuehrungID; }
    int getVerwendungID() const { return m_verwendungID; }
    int getPassendZuID() const { return m_passendZuID; }
    double GetPrice() const { return m_preis; }
    double getPreisProMeter() const { return m_preisProMeter; }
    const QString& getBezeichnungKurz() const { return m_bezeichnungKurz; }
    const QString& getBezeichnungLang() const { return m_bezeichnungLang; }
    const QString& getHerstellerCode() const { return m_herstellerCode; }
    const QString& getLinkText() const { return m_linkText; }
    const QString& getFarbCodierung() const { return m_farbCodierung; }
    const cDiscount& GetAddPrice() const { return m_mehrpreis; }

    // The columns of one result, found once for all its rows.
    struct Columns;

    cBefMatArtikel(const Columns& columns, const QString& bezeichnungKurz, const QString& bezeichnungLang,
                   const QString& herstellerCode, const QString& linkText);

private:
    void readRow(const Columns& columns);

    bool m_auszugDispositiv = false;
    bool m_keinArtikel = false;
    int m_befestigungNr = 0;
    int m_befestigungsTyp = 0;
    int m_grundMenge = 0;
    int m_mengeProAchse = 0;
    int m_mengeProBefestigungsPunkt = 0;
    int m_ausschlussnummer = 0;
    int m_minHeizkoerperHoehe = 0;
    int m_maxHeizkoerperHoehe = 0;
    int m_minimalLaenge = 0;
    int m_maximalLaenge = 0;
    int m_minimalGewicht = 0;
    int m_maximalGewicht = 0;
    int m_maxGrundLaenge = 0;
    int m_laenge1 = 0;
    int m_laenge2 = 0;
    int m_achsenPlusProAbschnitt = 0;
    int m_anzahlLen1 = 0;
    int m_anzahlLen2 = 0;
    int m_kommentarID = 0;
    int m_verpackungID = 0;
    int m_ausfuehrungID = 0;
    int m_verwendungID = 0;
    int m_passendZuID = 0;
    double m_preis = 0.0;
    double m_preisProMeter = 0.0;
    QString m_bezeichnungKurz;
    QString m_bezeichnungLang;
    QString m_herstellerCode;
    QString m_linkText;
    QString m_farbCodierung;
    cDiscount m_mehrpreis{1.0, 2, 0};
};

// The accessory text file: per dialog language 1 to 3 (sections "1" to "3"), a comma text of
// extra article columns by maker article code. A missing or unreadable file gives no texts and no
// message.
class cBefMatLinkListe {
public:
    // Reads the file in the program folder.
    cBefMatLinkListe();
    virtual ~cBefMatLinkListe() = default;

    // The text of `key` (exact) in `section`; empty for an absent key and for a section outside
    // 1 to 3 (the dialog languages 4 and 5 have none).
    QString getText(const QString& key, int section) const;

    static QString FilePath();

private:
    void loadTexts();

    std::array<std::map<QString, QString>, 3> m_texts;
};
