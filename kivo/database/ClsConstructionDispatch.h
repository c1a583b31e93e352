#pragma once
// Execution assignments: which executions (options, finishes, colours with their surcharges) the
// maker offers for the models of an execution model group, from the table
// "Ausfuehrungszuteilung" with its texts. The product-data cache loads the list once per dialog
// language and owns it; rows handed out live as long as that list. A radiator record keeps the
// executions the user chose as cHKProgExecution values.

#include "kivo/database/ClsDatabase.h"
#include "kivo/common/ClsDialogSprache.h"
#include "kivo/common/values/ClsDiscount.h"
#include "kivo/database/ClsModellKey.h"
#include "kivo/database/ClsProdukteGruppeKey.h"

#include <memory>
#include <vector>

class cUrProgressHndl;

// The key of an assignment. A row holds its surcharge number in both ends; a key that asks for
// assignments may hold a range.
class cConstructionDispatchKey {
public:
    cConstructionDispatchKey(int herstellerNr, int produkteGruppeNr, int ausfModellGruppeNr, int zuschlagNrVon,
                             int zuschlagNrBis);
    cConstructionDispatchKey(const cConstructionDispatchKey&) = default;
    cConstructionDispatchKey& operator=(const cConstructionDispatchKey&) = default;
    virtual ~cConstructionDispatchKey() = default;

    int getHerstellerNr() const { return m_herstellerNr; }
    int getProdukteGruppeNr() const { return m_produkteGruppeNr; }
    int getAusfModellGruppeNr() const { return m_ausfModellGruppeNr; }
    // The lower surcharge number, the fourth number the project file keeps.
    int GetKey4() const { return m_zuschlagNrVon; }
    int getZuschlagNrBis() const { return m_zuschlagNrBis; }

    // Same maker, product group and execution model group, and then: a single surcharge number
    // of this key lies within the other's range; a range of this key contains the other's.
    bool matches(const cConstructionDispatchKey& other) const;
    bool isOfProdukteGruppe(const cProdukteGruppeKey& key) const;

private:
    int m_herstellerNr;
    int m_produkteGruppeNr;
    int m_ausfModellGruppeNr;
    int m_zuschlagNrVon;
    int m_zuschlagNrBis;
};

// One row of "Ausfuehrungszuteilung" with its texts in three language slots (1 German, 2 French,
// 3 Italian).
class cConstructionDispatch {
public:
    // The current row of a joined result (texts in the slot of `language`), or of the whole table
    // (texts looked up by key in the text table, which only a database with a table navigator
    // finds). A missing column raises the data set's error. A surcharge that cannot be calculated
    // (type 3) gives the base price 9999.99.
    explicit cConstructionDispatch(const cDataSet& row, int language = cDialogSprache());
    cConstructionDispatch(const cConstructionDispatch&) = default;
    cConstructionDispatch(cConstructionDispatch&&) = default;
    cConstructionDispatch& operator=(const cConstructionDispatch&) = default;
    cConstructionDispatch& operator=(cConstructionDispatch&&) = default;
    virtual ~cConstructionDispatch() = default;

    bool isBeiWasserHK() const { return m_beiWasserHK; }
    bool isBeiElektroWasserHK() const { return m_beiElektroWasserHK; }
    bool isBeiElektroHK() const { return m_beiElektroHK; }
    bool isMussGewaehltWerden() const { return m_mussGewaehltWerden; }
    bool isZusatzInfoNoetig() const { return m_zusatzInfoNoetig; }
    bool isSkizzeNoetig() const { return m_skizzeNoetig; }
    int getAusfGruppenNr() const { return m_ausfGruppenNr; }
    int getAnschlussgruppenNr() const { return m_anschlussgruppenNr; }
    int getBefMatGruppenNr() const { return m_befMatGruppenNr; }
    int getMinimalanzahl() const { return m_minimalanzahl; }
    int getMaximalanzahl() const { return m_maximalanzahl; }
    int getMinLaenge() const { return m_minLaenge; }
    int getMaxLaenge() const { return m_maxLaenge; }
    int getAusschlussnummer() const { return m_ausschlussnummer; }
    double getLeistungsabweichung() const { return m_leistungsabweichung; }
    double getGrundpreis() const { return m_grundpreis; }
    double getPauschalMinimalPreis() const { return m_pauschalMinimalPreis; }
    int getAusfuehrungsTyp() const { return m_ausfuehrungsTyp; }
    cDiscount getMehrpreis() const { return m_mehrpreis; }
    const cConstructionDispatchKey& getKey() const { return m_key; }

    // Texts by language index 0, 1, 2 (German, French, Italian); any other index, and a slot the
    // load did not fill, gives an empty text.
    QString getText(int languageIndex) const { return m_dialogText.get(languageIndex + 1); }
    QString getHerstellerCode(int languageIndex) const { return m_herstellerCode.get(languageIndex + 1); }
    QString getBeschreibung(int languageIndex) const { return m_beschreibung.get(languageIndex + 1); }

private:
    friend class cConstructionDispatchList;
    struct Columns;
    cConstructionDispatch(Columns& columns, int language);

    bool m_beiWasserHK;
    bool m_beiElektroWasserHK;
    bool m_beiElektroHK;
    bool m_mussGewaehltWerden;
    bool m_zusatzInfoNoetig;
    bool m_skizzeNoetig;
    int m_ausfGruppenNr;
    int m_anschlussgruppenNr;
    int m_befMatGruppenNr;
    int m_minimalanzahl;
    int m_maximalanzahl;
    int m_minLaenge;
    int m_maxLaenge;
    int m_ausschlussnummer;
    double m_leistungsabweichung;
    double m_grundpreis;
    double m_pauschalMinimalPreis;
    int m_ausfuehrungsTyp;
    cDiscount m_mehrpreis;
    cLanguageTexts m_herstellerCode;
    cLanguageTexts m_dialogText;
    cLanguageTexts m_beschreibung;
    cConstructionDispatchKey m_key;
};

// The assignments in the order the database returns them. Filled once by load and not changed
// afterwards.
class cConstructionDispatchList {
public:
    cConstructionDispatchList() = default;
    cConstructionDispatchList(const cConstructionDispatchList&) = default;
    cConstructionDispatchList(cConstructionDispatchList&&) = default;
    cConstructionDispatchList& operator=(const cConstructionDispatchList&) = default;
    virtual ~cConstructionDispatchList() = default;

    // Appends the rows of the table joined with their texts in the dialog language. A given
    // display is advanced once per row (position = rows read so far) and never started or ended.
    // Database errors pass to the caller.
    void load(cHKDatabase& database, cUrProgressHndl* display);

    int size() const { return int(m_rows.size()); }
    // 0 <= index < size().
    const cConstructionDispatch& get(int index) const { return m_rows[size_t(index)]; }
    // The first row whose key matches `key` and whose execution type is `ausfuehrungsTyp`; -1
    // without one.
    int indexOf(const cConstructionDispatchKey& key, int ausfuehrungsTyp) const;
    // The first row whose key matches `key`, or null.
    const cConstructionDispatch* find(const cConstructionDispatchKey& key) const;
    // Copies of the rows of the execution type for the model's product group (the maker is not
    // compared) whose execution model group contains the model; a model in no execution model
    // group gets every row of the type and product group.
    cConstructionDispatchList getForModel(const cModellKey& model, int ausfuehrungsTyp) const;

    void append(const cConstructionDispatch& row) { m_rows.push_back(row); }

private:
    std::vector<cConstructionDispatch> m_rows;
};

// An execution the user chose for a radiator record, with the prices it had then.
class cHKProgExecution {
public:
    // From an assignment: fixing group, output deviation, fixed price and price per unit from the
    // row's mounting-material group, output deviation, base price and flat minimum price; the
    // caption of the dialog language (empty for a language without a text slot).
    cHKProgExecution(const cConstructionDispatch& row, const QString& comment);
    // From the values a project file keeps.
    cHKProgExecution(const cConstructionDispatchKey& key, const QString& caption, const cDiscount& surcharge,
                     const QString& comment, double priceFix, double pricePerUnit, double qAbw, int fixingGroup);
    cHKProgExecution(const cHKProgExecution&) = default;
    cHKProgExecution& operator=(const cHKProgExecution&) = default;
    virtual ~cHKProgExecution() = default;

    const cConstructionDispatchKey& getKey() const { return m_key; }
    int getFixingGroup() const { return m_fixingGroup; }
    double getQAbw() const { return m_qAbw; }
    double getPriceFix() const { return m_priceFix; }
    double getPricePerUnit() const { return m_pricePerUnit; }
    const QString& getCaption() const { return m_caption; }
    const QString& getComment() const { return m_comment; }
    const cDiscount& getAddPrice() const { return m_surcharge; }

    // A new copy of the list, element by element, owned by the caller.
    static std::unique_ptr<std::vector<cHKProgExecution>> cloneList(const std::vector<cHKProgExecution>& list);

private:
    int m_fixingGroup;
    double m_qAbw;
    double m_priceFix;
    double m_pricePerUnit;
    QString m_caption;
    QString m_comment;
    cDiscount m_surcharge;
    cConstructionDispatchKey m_key;
};

using cHKProgExecutionList = std::vector<cHKProgExecution>;
