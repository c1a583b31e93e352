#pragma once
// The catalogue's connection position codes (table "Anschlusspositionscode"): each names the
// outline positions of the flow and the return connection of one way of connecting a radiator,
// with the maker's code and name of the layout per dialog language; the other connection tables
// refer to a code by its number "Position". And the picture file of each code
// ("Anschlusspositionscodebild"), the icon of a layout in the arrangement menu.

#include "kivo/connections/ClsAnschlussDef.h"
#include "kivo/database/ClsDatabase.h"

#include <map>
#include <vector>

class cConnectionCode {
public:
    // Reads the current row: the joined query's texts fill the dialog language's slot; a row of
    // the whole table takes its texts per language from the text table by key.
    explicit cConnectionCode(const cDataSet& row);
    // The columns of a code result, found once for all its rows.
    struct Columns {
        explicit Columns(const cDataSet& rows);
        const platform::db::Field& herstellerNr;
        const platform::db::Field& position;
        const platform::db::Field& positionsart;
        const platform::db::Field& vlPosition;
        const platform::db::Field& rlPosition;
        const platform::db::Field& posCombiCode;
        // The joined query's texts; null in a row of the whole table.
        const platform::db::Field* herstellerCode;
        const platform::db::Field* herstellerBezeichnung;
    };
    // The current row of the result the columns belong to.
    explicit cConnectionCode(const Columns& columns);
    cConnectionCode(const cConnectionCode&) = default;
    cConnectionCode& operator=(const cConnectionCode&) = default;
    virtual ~cConnectionCode() = default;

    void load(const cDataSet& row);
    void load(const Columns& columns);

    int GetHerstellerNr() const { return HerstellerNr; }
    int GetPosition() const { return Position; }
    int GetPositionsart() const { return Positionsart; }
    int GetVLPosition() const { return VLPosition; }
    int GetRLPosition() const { return RLPosition; }
    int GetPosCombiCode() const { return PosCombiCode; }
    // The texts of a dialog language; empty for a language without a slot or a text.
    QString GetHerstellerCode(int language) const { return HerstellerCode.get(language); }
    QString GetHerstellerBezeichnung(int language) const { return HerstellerBezeichnung.get(language); }

private:
    int HerstellerNr = 0;
    int Position = 0;
    int Positionsart = 0;
    int VLPosition = 0;
    int RLPosition = 0;
    cLanguageTexts HerstellerCode;
    cLanguageTexts HerstellerBezeichnung;
    int PosCombiCode = 0;
};

class cConnectionCodeListe {
public:
    cConnectionCodeListe() = default;
    virtual ~cConnectionCodeListe() = default;

    // Appends the codes of the catalogue in the order read: with SQL those that have texts in the
    // dialog language, else every code of the table.
    void load(cHKDatabase& database, cUrProgressHndl* progress);

    int Count() const { return int(m_codes.size()); }
    // The index must lie in 0..Count() - 1.
    const cConnectionCode& get(int index) const { return m_codes[size_t(index)]; }
    // The first code of the maker with that number and, unless `positionsart` is -1, that kind;
    // -1 when none.
    int find(int herstellerNr, int position, int positionsart) const;
    // The same, as the code itself or null.
    const cConnectionCode* findCode(int herstellerNr, int position, int positionsart) const;

private:
    std::vector<cConnectionCode> m_codes;
};

class cConnectionCodeImages {
public:
    cConnectionCodeImages() = default;
    virtual ~cConnectionCodeImages() = default;

    // Reads the whole picture table; of two rows of one coded position the first stays.
    void load(cHKDatabase& database, cUrProgressHndl* progress);
    // The file name of the code, empty when it has none.
    QString find(int position, int positionsart) const;

private:
    std::map<cAnschlussPos, QString> m_files;
};
